// The page manager's routing of the mouse at run time, entering the current
// page and the page commands' moves.

#include "model/PageManager.h"

#include "model/ObjectKinds.h"

namespace model {

namespace {

// The layers in the order the mouse reaches them; the first that has an
// object there ends the walk.
template <class Handler>
CGraphicObject* routeThroughLayers(CPageManager& manager, Handler handler)
{
    if (manager.m_pCurrentPage == nullptr)
        return nullptr;
    for (CPage* page : manager.LayersTopDown()) {
        if (CGraphicObject* hit = handler(*page))
            return hit;
    }
    return nullptr;
}

} // namespace

CGraphicObject* CPageManager::OnRunMouseDown(RunWindow* pWnd, int x, int y)
{
    return routeThroughLayers(*this, [&](CPage& page) { return page.OnRunMouseDown(pWnd, win::Point{x, y}, this); });
}

CGraphicObject* CPageManager::OnRunMouseMove(RunWindow* pWnd, std::uint32_t nFlags, int x, int y)
{
    return routeThroughLayers(
        *this, [&](CPage& page) { return page.OnRunMouseMove(pWnd, nFlags, win::Point{x, y}, this); });
}

CGraphicObject* CPageManager::OnRunMouseUp(RunWindow* pWnd, win::Point point, RunWindow* pExitWnd,
                                           std::int32_t& nCommand, std::string& strParam)
{
    return routeThroughLayers(*this, [&](CPage& page) {
        nCommand = 0;
        strParam.clear();
        return page.OnRunMouseUp(pWnd, point, pExitWnd, &nCommand, &strParam);
    });
}

void CPageManager::EnterCurrentPage(RunWindow* pWnd)
{
    if (m_pCurrentPage != nullptr)
        m_pCurrentPage->OnRunEnter(pWnd, this);
}

bool CPageManager::GoByPageCommand(RunWindow* pWnd, std::int32_t nCommand, const std::string& strParam)
{
    switch (nCommand) {
    case CMD_FIRSTPAGE:
    case CMD_LASTPAGE:
    case CMD_NEXTPAGE:
    case CMD_PREVPAGE:
    case CMD_GOTOPAGE: break;
    default: return false;
    }
    if (m_pCurrentPage != nullptr)
        m_pCurrentPage->CloseVideos();
    if (nCommand == CMD_FIRSTPAGE)
        GoToFirstPage();
    else if (nCommand == CMD_LASTPAGE)
        GoToLastPage();
    else if (nCommand == CMD_NEXTPAGE)
        GoToNextPage();
    else if (nCommand == CMD_PREVPAGE)
        GoToPreviousPage();
    else
        GoToPage(strParam);
    EnterCurrentPage(pWnd);
    return true;
}

} // namespace model
