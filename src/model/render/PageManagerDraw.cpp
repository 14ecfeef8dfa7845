// The layers of the current page.

#include "model/PageManager.h"

namespace model {

void CPageManager::SizeLayers()
{
    CPage* first = m_pPages.empty() ? nullptr : m_pPages.front().get();
    for (CPage* page : {m_pCurrentPage, m_masterPage.get(), m_masterLayer.get(), first}) {
        if (page) {
            page->m_nPageWidth = m_nPageWidth;
            page->m_nPageHeight = m_nPageHeight;
        }
    }
}

CPage* CPageManager::BackgroundPage() const
{
    CPage* current = m_pCurrentPage;
    if (!current)
        return nullptr;
    if (current->m_bFromMasterPage)
        return m_masterPage.get();
    return current->BackgroundSource(m_pPages.empty() ? nullptr : m_pPages.front().get());
}

void CPageManager::DrawBackground(gdi::DeviceContext* dc)
{
    CPage* source = BackgroundPage();
    if (!source)
        return;
    // The first page then already has the current page's size.
    SizeLayers();
    source->DrawBackground(dc, nullptr);
}

void CPageManager::Draw(gdi::DeviceContext* dc, int mode, int withMasters)
{
    CPage* current = m_pCurrentPage;
    if (!current)
        return;
    DrawBackground(dc);
    if (!withMasters || IsMasterPage(current)) {
        current->DrawObjects(dc, mode);
        return;
    }
    // The master layers as they look when running.
    for (CPage* page : LayersBottomUp())
        page->DrawObjects(dc, page == current ? mode : 0);
}

} // namespace model
