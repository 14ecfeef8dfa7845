// The object tools: arming and disarming, and making the object once its
// press, drag or vertex list is complete.

#include "editor/view/BrimletView.h"

#include "editor/resources/CommandIds.h"
#include "editor/view/CommandScope.h"
#include "model/BrimletDoc.h"

using namespace model;

namespace editor {

namespace {

constexpr COLORREF kShapeColour = RGB(255, 0, 0);
constexpr COLORREF kLineColour = RGB(0, 0, 0);

struct Tool {
    int commandId;
    int kind;
};
// A command missing here arms nothing. KIND_POLYGON can be armed, but neither createAtPoint nor
// createInRect makes it; both return null for that kind.
constexpr Tool kTools[] = {
    {editor::ID_TOOL_TEXT, KIND_TEXT},           {editor::ID_TOOL_PARAGRAPH, KIND_PARAGRAPH},
    {editor::ID_TOOL_TEXT_BUTTON, KIND_TEXTBUTTON}, {editor::ID_TOOL_BITMAP, KIND_BITMAP},
    {editor::ID_TOOL_BITMAP_BUTTON, KIND_BITMAPBUTTON}, {editor::ID_TOOL_VIDEO, KIND_VIDEO},
    {editor::ID_TOOL_RECTANGLE, KIND_RECTANGLE}, {editor::ID_TOOL_CIRCLE, KIND_CIRCLE},
    {editor::ID_TOOL_LINE, KIND_LINE},           {editor::ID_TOOL_HOTSPOT, KIND_HOTSPOT},
    {editor::ID_TOOL_POLYGON, KIND_POLYGON},     {editor::ID_TOOL_METAFILE, KIND_METAFILE},
};

// A new object: the snapshot before it is made, then the common ending. When
// nothing was made (a file dialog cancelled, a file that cannot be read) the
// project stays as it was.
constexpr ViewUpdate kCreationRow{.invalidate = true, .refreshObjectList = true, .setModified = true, .saveUndo = true};
// Replaces the creation row through endAs. The undo snapshot was already taken when the scope
// opened, so this row changes only the ending: the lists and view refresh without marking the
// project modified.
constexpr ViewUpdate kNothingMadeRow{.invalidate = true, .refreshObjectList = true};

} // namespace

int CBrimletView::ToolKindOf(int commandId)
{
    for (const Tool& tool : kTools) {
        if (tool.commandId == commandId)
            return tool.kind;
    }
    // Zero means no tool, so no kind in the table may have that value; OnTool would ignore it.
    return 0;
}

void CBrimletView::OnTool(int commandId)
{
    const int kind = ToolKindOf(commandId);
    if (kind == 0)
        return;
    // Opened after the check, so an unknown command does not even repaint.
    const CommandScope scope(*this, {.invalidate = true});
    m_bToolActive = 1;
    m_nToolKind = kind;
    // Arming the line tool again starts a fresh line instead of carrying on one already begun.
    if (kind == KIND_LINE)
        m_bLineStarted = 0;
    DeleteTracker();
}

void CBrimletView::OnPointer()
{
    const CommandScope scope(*this, {.invalidate = true});
    // Only the active flag is cleared; m_nToolKind keeps the last kind, so it does not tell by
    // itself whether a tool is armed.
    m_bToolActive = 0;
    DeleteTracker();
}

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
        // The corners are passed on unsorted as the two ends, so the line runs from left, top to
        // right, bottom and the slant depends on how the caller filled the rectangle.
        return page->AddLine(rect.left, rect.top, rect.right, rect.bottom, kLineColour);
    default:
        return nullptr;
    }
}

// Runs `make` inside a creation scope, so the snapshot precedes the change to the page. With
// trackerFirst the tracker is set before the command's ending runs; otherwise no tracker is set
// here and that is left to the caller.
CGraphicObject* CBrimletView::createObject(const std::function<CGraphicObject*()>& make, bool trackerFirst)
{
    CGraphicObject* object = nullptr;
    {
        CommandScope scope(*this, kCreationRow);
        object = make();
        if (!object)
            scope.endAs(kNothingMadeRow);
        // Done for a null result too: the current object is then cleared and the selection holds a
        // single null entry, which readers of the list must allow for.
        m_pCurrentObject = object;
        ClearSelection();
        m_pSelection.push_back(object);
        if (trackerFirst && object)
            SetTracker(object->m_rect, kTrackerStyle);
    }
    // Must follow the closing brace above: the scope's ending refreshes the object list, and the
    // entry is chosen in the refreshed list.
    SelectInObjectList(object);
    return object;
}

} // namespace editor
