// The page commands: background, adding, inserting, deleting and stepping
// through pages, page properties, the master page and master top layer,
// the master layers while editing, and the two test runs.

#include "editor/view/BrimletView.h"

#include "editor/view/CommandScope.h"
#include "model/BrimletDoc.h"
#include "platform/services/UiServices.h"

using namespace model;

namespace editor {

namespace {

// Every command that moves between pages resets the view and shows the
// lists again; those that add or delete a page also mark the project.
constexpr ViewUpdate kResetRow{.invalidate = true, .refreshObjectList = true, .refreshPageList = true};
constexpr ViewUpdate kPagesChangedRow{
    .invalidate = true, .refreshObjectList = true, .setModified = true, .refreshPageList = true};
constexpr ViewUpdate kRepaint{.invalidate = true};

} // namespace

void CBrimletView::resetView()
{
    m_pCurrentObject = nullptr;
    DeleteTracker();
    ClearSelection();
}

bool CBrimletView::IsOrdinaryPage() const
{
    const CPage* page = CurrentPage();
    return page && !m_pDocument->m_pageManager.IsMasterPage(page);
}

void CBrimletView::OnLoadBackground()
{
    CommandScope scope(*this, {.invalidate = true, .setModified = true});
    CPage* page = CurrentPage();
    if (!page) {
        scope.endAs(kRepaint);
        return;
    }
    page->m_nPageWidth = m_pDocument->m_nWidth;
    page->m_nPageHeight = m_pDocument->m_nHeight;
    if (!page->LoadBackgroundImage())
        scope.endAs(kRepaint);
}

void CBrimletView::OnAddPage()
{
    const CommandScope scope(*this, kPagesChangedRow);
    m_pDocument->m_pageManager.NewPage();
    resetView();
}

void CBrimletView::OnDeletePage()
{
    CommandScope scope(*this, kPagesChangedRow);
    CPage* page = CurrentPage();
    bool deleted = false;
    if (page) {
        const std::string question = "Are you sure to delete " + page->m_strName + " ?";
        if (app::messageBox(question, app::MB_YESNO) == app::IDYES)
            deleted = m_pDocument->m_pageManager.DeletePage(page) != 0;
    }
    if (!deleted)
        scope.endAs(kResetRow);
    resetView();
}

void CBrimletView::OnInsertPageAfter()
{
    CommandScope scope(*this, kPagesChangedRow);
    // The master page and the master top layer have no place to insert at.
    if (!m_pDocument->m_pageManager.InsertPageAfter(CurrentPage()))
        scope.endAs(kResetRow);
    resetView();
}

void CBrimletView::OnInsertPageBefore()
{
    CommandScope scope(*this, kPagesChangedRow);
    if (!m_pDocument->m_pageManager.InsertPageBefore(CurrentPage()))
        scope.endAs(kResetRow);
    resetView();
}

void CBrimletView::OnNextPage()
{
    const CommandScope scope(*this, kResetRow);
    m_pDocument->m_pageManager.GoToNextPage();
    ClearUndo();
    resetView();
}

void CBrimletView::OnPreviousPage()
{
    const CommandScope scope(*this, kResetRow);
    m_pDocument->m_pageManager.GoToPreviousPage();
    ClearUndo();
    resetView();
}

void CBrimletView::OnPageProperties()
{
    CPage* page = CurrentPage();
    if (!page)
        return;
    // The dialogs mark the project modified when they changed the page.
    const CommandScope scope(*this, kResetRow);
    page->m_nPageWidth = m_pDocument->m_nWidth;
    page->m_nPageHeight = m_pDocument->m_nHeight;
    const bool first = m_pDocument->m_pageManager.IsFirstPage(page) != 0;
    page->EditProperties(this, first);
}

void CBrimletView::OnMasterPage()
{
    const CommandScope scope(*this, kResetRow);
    CPageManager& pm = m_pDocument->m_pageManager;
    if (CurrentPage() == pm.m_masterPage.get())
        pm.GoToFirstPage();
    else
        pm.EditMasterPage();
    resetView();
}

void CBrimletView::OnMasterTopLayer()
{
    const CommandScope scope(*this, kResetRow);
    CPageManager& pm = m_pDocument->m_pageManager;
    if (CurrentPage() == pm.m_masterLayer.get())
        pm.GoToFirstPage();
    else
        pm.EditMasterLayer();
    resetView();
}

void CBrimletView::OnShowMasterPages()
{
    const CommandScope scope(*this, kRepaint);
    m_bShowMasterLayers = !m_bShowMasterLayers;
}

void CBrimletView::runTest(bool wholeProject)
{
    // The tracker comes back after the run, around the same rectangle.
    const CommandScope scope(*this, m_pTracker ? kRepaint : ViewUpdate{});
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
    if (tracked)
        SetTracker(*tracked, kTrackerStyle);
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
    const CommandScope scope(*this, kRepaint);
    m_bShowRulers = !m_bShowRulers;
}

} // namespace editor
