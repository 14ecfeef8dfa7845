// What the "Objects" and "Pages" bars' clicks ask of the view.

#include "editor/view/BrimletView.h"

#include "editor/view/CommandScope.h"
#include "editor/view/ViewDialogs.h"
#include "model/BrimletDoc.h"

namespace editor {

void CBrimletView::saveUndoSnapshot()
{
    const CommandScope snapshot(*this, {.saveUndo = true});
}

void CBrimletView::openObjectProperties(CGraphicObject& object, QWidget* parent, CPage& page)
{
    editObjectProperties(object, parent, page);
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

void CBrimletView::redrawView()
{
    Invalidate();
}

} // namespace editor
