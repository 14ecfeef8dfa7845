// What the "Objects" and "Pages" bars' clicks ask of the view.

#include "editor/view/BrimletView.h"

#include "editor/view/CommandScope.h"
#include "editor/view/ViewDialogs.h"
#include "model/BrimletDoc.h"

using namespace model;

namespace editor {

namespace {

// The view's selection stays as it was: the list's lines change, and the
// page's looks.
constexpr ViewUpdate kPropertiesRow{.invalidate = true, .refreshObjectList = true, .saveUndo = true};
constexpr ViewUpdate kHiddenRow{.invalidate = true, .refreshObjectList = true, .setModified = true, .saveUndo = true};

} // namespace

void CBrimletView::openObjectProperties(CGraphicObject& object, QWidget* parent, CPage& page)
{
    const CommandScope scope(*this, kPropertiesRow);
    editObjectProperties(object, parent, page);
}

void CBrimletView::setObjectHidden(CGraphicObject& object, CPage& page, bool hidden)
{
    const CommandScope scope(*this, kHiddenRow);
    page.ShowObject(&object, hidden ? 1 : 0, 1);
}

void CBrimletView::selectListedObject(CGraphicObject& object)
{
    ClearSelection();
    SetTracker(object.m_rect, kTrackerStyle);
    m_pCurrentObject = &object;
    m_pSelection.push_back(&object);
    Invalidate();
    UpdateStatus();
}

void CBrimletView::choosePage(CPage& page)
{
    CPageManager& pages = m_pDocument->m_pageManager;
    // The undo ring holds one page's objects only.
    if (&page != pages.m_pCurrentPage) {
        ClearUndo();
        if (pages.m_pCurrentPage)
            pages.m_pCurrentPage->DeleteBackgroundBitmap();
    }
    const CommandScope scope(*this, {.invalidate = true, .refreshObjectList = true});
    pages.m_pCurrentPage = &page;
    ClearSelection();
    m_pCurrentObject = nullptr;
    DeleteTracker();
}

void CBrimletView::openPageProperties(CPage& page)
{
    CPageManager& pages = m_pDocument->m_pageManager;
    // The dialogs mark the project modified when they changed the page.
    const CommandScope scope(*this, {.invalidate = true, .refreshObjectList = true});
    pages.m_pCurrentPage = &page;
    DeleteTracker();
    page.EditProperties(this, pages.IsFirstPage(&page) != 0);
}

} // namespace editor
