// The object tools: arming and disarming, and making the object once its
// press, drag or vertex list is complete.

#include "editor/BrimletView.h"

#include "editor/ViewCommandIds.h"
#include "model/BrimletDoc.h"

namespace {

constexpr COLORREF kShapeColour = RGB(255, 0, 0);
constexpr COLORREF kLineColour = RGB(0, 0, 0);

// Pairs a menu command with the object kind it creates; registerCommands and OnTool both look it
// up through ToolKindOf.
struct Tool {
    int commandId;
    int kind;
};
constexpr Tool kTools[] = {
    {ids::ID_OBJECT_TEXT, KIND_TEXT},           {ids::ID_OBJECT_PARAGRAPH, KIND_PARAGRAPH},
    {ids::ID_OBJECT_TEXTBUTTON, KIND_TEXTBUTTON}, {ids::ID_OBJECT_BITMAP, KIND_BITMAP},
    {ids::ID_OBJECT_BITMAPBUTTON, KIND_BITMAPBUTTON}, {ids::ID_OBJECT_VIDEO, KIND_VIDEO},
    {ids::ID_OBJECT_RECTANGLE, KIND_RECTANGLE}, {ids::ID_OBJECT_CIRCLE, KIND_CIRCLE},
    {ids::ID_OBJECT_LINE, KIND_LINE},           {ids::ID_OBJECT_HOTSPOT, KIND_HOTSPOT},
    {ids::ID_OBJECT_POLYGON, KIND_POLYGON},     {ids::ID_OBJECT_METAFILE, KIND_METAFILE},
};

} // namespace

// Returns 0 for a command that is no tool, so an object kind with the value 0 could not be armed.
int CBrimletView::ToolKindOf(int commandId)
{
    for (const Tool& tool : kTools) {
        if (tool.commandId == commandId)
            return tool.kind;
    }
    return 0;
}

// Arms a tool; nothing is created until the mouse supplies a position. An unknown command leaves
// the present tool and tracker untouched.
void CBrimletView::OnTool(int commandId)
{
    const int kind = ToolKindOf(commandId);
    if (kind == 0)
        return;
    m_bToolActive = 1;
    m_nToolKind = kind;
    // A line left half drawn must not lend its start to the next one.
    if (kind == KIND_LINE)
        m_bLineStarted = 0;
    DeleteTracker();
    Invalidate();
}

void CBrimletView::OnPointer()
{
    // m_nToolKind keeps its old value, so code must test m_bToolActive before relying on the kind.
    m_bToolActive = 0;
    DeleteTracker();
    Invalidate();
}

// Makes the kinds that need only a position. Null means that there is no page or that the armed
// kind is not made from a point.
CGraphicObject* CBrimletView::createAtPoint(win::Point point)
{
    CPage* page = CurrentPage();
    if (!page)
        return nullptr;
    switch (m_nToolKind) {
    case KIND_TEXT:
        return page->AddText(point.x, point.y);
    case KIND_TEXTBUTTON:
        return page->AddTextButton(point.x, point.y, "Button");
    case KIND_BITMAP:
        return page->AddBitmap(point.x, point.y);
    case KIND_BITMAPBUTTON:
        return page->AddBitmapButton(point.x, point.y);
    case KIND_VIDEO:
        return page->AddVideo(point.x, point.y);
    default:
        return nullptr;
    }
}

// The counterpart of createAtPoint for kinds drawn by dragging; a polygon is made by neither.
CGraphicObject* CBrimletView::createInRect(const win::Rect& rect)
{
    CPage* page = CurrentPage();
    if (!page)
        return nullptr;
    switch (m_nToolKind) {
    case KIND_RECTANGLE:
        return page->AddRectangle(rect, kShapeColour);
    case KIND_CIRCLE:
        return page->AddCircle(rect, kShapeColour);
    case KIND_HOTSPOT:
        return page->AddHotSpot(rect);
    case KIND_METAFILE:
        return page->AddMetafile(rect);
    case KIND_PARAGRAPH:
        return page->AddParagraph(rect);
    case KIND_LINE:
        // The corners serve as end points, passed on without sorting: left 50 and right 20 give a
        // line running leftwards.
        return page->AddLine(rect.left, rect.top, rect.right, rect.bottom, kLineColour);
    default:
        return nullptr;
    }
}

void CBrimletView::finishCreation(CGraphicObject* object, bool trackerFirst)
{
    m_pCurrentObject = object;
    // Clearing before adding leaves the new object as the sole selection.
    ClearSelection();
    m_pSelection.push_back(object);
    if (trackerFirst && object)
        SetTracker(object->m_rect, kTrackerStyle);
    Invalidate();
    m_pDocument->SetModifiedFlag();
    // The list is rebuilt first, so that the new object has an entry to select.
    RefreshObjectList();
    SelectInObjectList(object);
}
