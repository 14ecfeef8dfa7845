// The layers of the current page.

#include "model/PageManager.h"

void CPageManager::Draw(gdi::DeviceContext* dc, int mode, int withMasters)
{
    CPage* current = m_pCurrentPage;
    if (!current)
        return;
    CPage* first = m_pPages.empty() ? nullptr : m_pPages.front().get();
    for (CPage* page : {current, m_masterPage.get(), m_masterLayer.get(), first}) {
        if (page) {
            page->m_nPageWidth = m_nPageWidth;
            page->m_nPageHeight = m_nPageHeight;
        }
    }
    if (current->m_bFromMasterPage)
        m_masterPage->DrawBackground(dc, nullptr);
    else
        current->DrawBackground(dc, first);

    const bool masters = withMasters && !IsMasterPage(current);
    if (masters)
        m_masterPage->DrawObjects(dc, 0);
    current->DrawObjects(dc, mode);
    if (masters)
        m_masterLayer->DrawObjects(dc, 0);
}
