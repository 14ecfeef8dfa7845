#pragma once
// The labels that draw a selection: an object's own label, and for a group
// the labels of its members found on the page, nested groups followed down
// to their members. A group met again on the way is not followed twice, so
// groups that list each other end.

#include <set>
#include <string>
#include <vector>

namespace model {
class CGraphicObject;
class CPage;
} // namespace model

namespace editor {

void collectLabels(const model::CPage& page, const model::CGraphicObject& object, std::vector<std::string>& labels,
                   std::set<const model::CGraphicObject*>& seen);

} // namespace editor
