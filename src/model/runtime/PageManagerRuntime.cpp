// The page manager's routing of presses and moves at run time, and entering
// the current page.

#include "model/PageManager.h"

namespace {

// The master top layer, the current page and the master page, in the order
// the mouse reaches them; the first that has an object there ends the walk.
template <class Handler>
CGraphicObject* routeThroughLayers(CPageManager& manager, Handler handler)
{
    if (manager.m_pCurrentPage == nullptr)
        return nullptr;
    for (CPage* page : {&manager.MasterLayer(), manager.m_pCurrentPage, &manager.MasterPage()}) {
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

void CPageManager::EnterCurrentPage(RunWindow* pWnd)
{
    if (m_pCurrentPage != nullptr)
        m_pCurrentPage->OnRunEnter(pWnd, this);
}
