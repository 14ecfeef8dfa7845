/*
 * Serializes the page at construction and again at each check, then compares the two byte strings,
 * so an edit that was reversed before the check counts as no change. The watch borrows the page,
 * which must outlive it.
 */
#include "model/PageChangeWatch.h"

#include "core/Archive.h"
#include "model/BrimletDoc.h"
#include "model/Page.h"

namespace model {

PageChangeWatch::PageChangeWatch(CPage* page)
    : m_page(page)
{
    if (m_page)
        m_before = storedForm(*m_page);
}

QByteArray PageChangeWatch::storedForm(CPage& page)
{
    return core::storedBytes([&page](core::Archive& ar) { page.Serialize(ar); });
}

bool PageChangeWatch::Changed() const
{
    return m_page && storedForm(*m_page) != m_before;
}

void PageChangeWatch::MarkDocumentIfChanged() const
{
    if (!Changed())
        return;
    if (CBrimletDoc* doc = CBrimletDoc::DocumentOfPage(m_page))
        doc->setModifiedFlag();
}

} // namespace model
