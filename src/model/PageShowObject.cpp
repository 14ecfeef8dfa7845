// Showing and hiding objects, groups with all their members: at run time
// and from the editor (Hide/Show, a group's Hide in its properties).

#include "model/Page.h"

#include <unordered_set>

void CPage::ShowObject(CGraphicObject* pObject, std::int32_t bHide, std::int32_t bAlsoInitial)
{
    // Groups met again through their members are not followed twice, so a
    // project whose groups name each other cannot recurse without end.
    std::unordered_set<const CGraphicObject*> seen;
    const auto show = [&](auto& self, CGraphicObject* object) -> void {
        if (object == nullptr)
            return;
        if (object->m_nKind == KIND_GROUP) {
            if (!seen.insert(object).second)
                return;
            for (const std::string& label : object->m_members)
                self(self, FindObjectByLabel(label));
            if (object->m_members.empty())
                return;
        } else if (!bHide && object->m_bFading) {
            object->m_dOpacity = object->m_dSavedOpacity;
            object->m_bFading = 0;
            if (m_nFadeCount > 0)
                --m_nFadeCount;
        }
        object->m_bHidden = bHide;
        if (bAlsoInitial)
            object->m_bHiddenInitial = bHide;
    };
    show(show, pObject);
}
