/*
 * Flattens an object into labels, walking group members depth first in their listed order.
 */
#include "editor/view/SelectionLabels.h"

#include "model/Page.h"

using namespace model;

namespace editor {

void collectLabels(const CPage& page, const CGraphicObject& object, std::vector<std::string>& labels,
                   std::set<const CGraphicObject*>& seen)
{
    if (object.m_nKind != KIND_GROUP) {
        labels.push_back(object.m_strLabel);
        return;
    }
    // Only groups enter the set, so a plain object listed by two groups gives its label twice.
    if (!seen.insert(&object).second)
        return;
    for (const std::string& label : object.m_members) {
        if (const CGraphicObject* member = page.FindObjectByLabel(label))
            collectLabels(page, *member, labels, seen);
    }
}

} // namespace editor
