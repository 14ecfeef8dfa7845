// The page commands: background, adding, inserting, deleting and stepping
// through pages, page properties, the master page and master top layer,
// the master layers while editing, and the two test runs.

#include "editor/view/BrimletView.h"

#include "model/BrimletDoc.h"
#include "platform/services/UiServices.h"

namespace editor {

void CBrimletView::resetView(bool pagesChanged)
{
    m_pCurrentObject = nullptr;
    DeleteTracker();
    ClearSelection();
    finishCommand(
        {.invalidate = true, .refreshObjectList = true, .setModified = pagesChanged, .refreshPageList = true});
}

bool CBrimletView::IsOrdinaryPage() const
{
    const CPage* page = CurrentPage();
    return page && !m_pDocument->m_pageManager.IsMasterPage(page);
}

void CBrimletView::OnLoadBackground()
{
    bool loaded = false;
    if (CPage* page = CurrentPage()) {
        page->m_nPageWidth = m_pDocument->m_nWidth;
        page->m_nPageHeight = m_pDocument->m_nHeight;
        loaded = page->LoadBackgroundImage() != 0;
    }
    finishCommand({.invalidate = true, .setModified = loaded});
}

void CBrimletView::OnAddPage()
{
    m_pDocument->m_pageManager.NewPage();
    resetView(true);
}

void CBrimletView::OnDeletePage()
{
    CPage* page = CurrentPage();
    bool deleted = false;
    if (page) {
        const std::string question = "Are you sure to delete " + page->m_strName + " ?";
        if (app::messageBox(question, app::MB_YESNO) == app::IDYES)
            deleted = m_pDocument->m_pageManager.DeletePage(page) != 0;
    }
    resetView(deleted);
}

void CBrimletView::OnInsertPageAfter()
{
    resetView(m_pDocument->m_pageManager.InsertPageAfter(CurrentPage()) != nullptr);
}

void CBrimletView::OnInsertPageBefore()
{
    resetView(m_pDocument->m_pageManager.InsertPageBefore(CurrentPage()) != nullptr);
}

void CBrimletView::OnNextPage()
{
    m_pDocument->m_pageManager.GoToNextPage();
    ClearUndo();
    resetView();
}

void CBrimletView::OnPreviousPage()
{
    m_pDocument->m_pageManager.GoToPreviousPage();
    ClearUndo();
    resetView();
}

void CBrimletView::OnPageProperties()
{
    CPage* page = CurrentPage();
    if (!page)
        return;
    page->m_nPageWidth = m_pDocument->m_nWidth;
    page->m_nPageHeight = m_pDocument->m_nHeight;
    const bool first = m_pDocument->m_pageManager.IsFirstPage(page) != 0;
    page->EditProperties(this, first);
    finishCommand({.invalidate = true, .refreshObjectList = true, .refreshPageList = true});
}

void CBrimletView::OnMasterPage()
{
    CPageManager& pm = m_pDocument->m_pageManager;
    if (CurrentPage() == pm.m_masterPage.get())
        pm.GoToFirstPage();
    else
        pm.EditMasterPage();
    resetView();
}

void CBrimletView::OnMasterTopLayer()
{
    CPageManager& pm = m_pDocument->m_pageManager;
    if (CurrentPage() == pm.m_masterLayer.get())
        pm.GoToFirstPage();
    else
        pm.EditMasterLayer();
    resetView();
}

void CBrimletView::OnShowMasterPages()
{
    m_bShowMasterLayers = !m_bShowMasterLayers;
    finishCommand({.invalidate = true});
}

void CBrimletView::runTest(bool wholeProject)
{
    std::optional<win::Rect> tracked;
    if (m_pTracker) {
        tracked = ClientRectToPage(m_pTracker->m_rect);
        DeleteTracker();
        Invalidate();
    }
    if (wholeProject)
        m_pDocument->RunProject();
    else
        m_pDocument->TestCurrentPage();
    if (tracked) {
        SetTracker(*tracked, kTrackerStyle);
        finishCommand({.invalidate = true});
    }
}

void CBrimletView::OnTestCurrentPage()
{
    runTest(false);
}

void CBrimletView::OnRun()
{
    runTest(true);
}

void CBrimletView::OnRulers()
{
    m_bShowRulers = !m_bShowRulers;
    finishCommand({.invalidate = true});
}

} // namespace editor
