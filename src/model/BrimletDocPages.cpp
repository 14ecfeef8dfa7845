// Which open document holds a page, so that edits made through a page alone
// (the property dialogs) can mark their project modified.

#include "model/BrimletDoc.h"

namespace model {

std::vector<CBrimletDoc*>& CBrimletDoc::OpenDocuments()
{
    static std::vector<CBrimletDoc*> documents;
    return documents;
}

CBrimletDoc* CBrimletDoc::DocumentOfPage(const CPage* page)
{
    if (!page)
        return nullptr;
    for (CBrimletDoc* doc : OpenDocuments()) {
        if (doc->m_pageManager.IsKnownPage(page))
            return doc;
    }
    return nullptr;
}

} // namespace model
