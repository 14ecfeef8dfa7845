// Showing and hiding objects, groups with all their members: at run time
// and from the editor (Hide/Show, a group's Hide in its properties).

#include "model/Page.h"

#include <unordered_set>
#include <vector>

namespace model {

void CPage::ShowObject(CGraphicObject* pObject, std::int32_t bHide, std::int32_t bAlsoInitial)
{
    // Groups met again through their members are not followed twice, so a
    // project whose groups name each other cannot go round without end; the
    // objects still to do are kept here, not on the stack, however deep the
    // groups are nested.
    std::unordered_set<const CGraphicObject*> seen;
    std::vector<CGraphicObject*> pending{pObject};
    while (!pending.empty()) {
        CGraphicObject* object = pending.back();
        pending.pop_back();
        if (object == nullptr)
            continue;
        if (object->m_nKind == KIND_GROUP) {
            if (!seen.insert(object).second || object->m_members.empty())
                continue;
            for (auto it = object->m_members.rbegin(); it != object->m_members.rend(); ++it)
                pending.push_back(FindObjectByLabel(*it));
        } else if (!bHide && object->m_bFading) {
            object->m_dOpacity = object->m_dSavedOpacity;
            object->m_bFading = 0;
            if (m_nFadeCount > 0)
                --m_nFadeCount;
        }
        object->m_bHidden = bHide;
        if (bAlsoInitial)
            object->m_bHiddenInitial = bHide;
    }
}

} // namespace model
