#pragma once
// "Group": a group's label, Hide and lock, and the list of its members; a
// double-click on a member opens the member's own properties, which apply
// to the member at once.

#include "editor/controls/ObjectIconListBox.h"
#include "editor/dialogs/ObjectPropertiesDlg.h"

namespace model {
class CGraphicObject;
class CPage;
} // namespace model

namespace editor {

class CGroupDlg : public ObjectPropertiesDlg {
public:
    CGroupDlg();

    // Each member label of the group that names an object of the page, as
    // "label [text]", the last member at the top. The lines draw as the
    // "Objects" bar's do, indented by the depth the bar last gave each member.
    void FillMemberList();

    model::CGraphicObject* m_pGroup = nullptr;
    model::CPage* m_pPage = nullptr;
    // Control 1005: the members, each with its icons.
    CObjectIconListBox m_memberList;

protected:
    bool OnInitDialog() override;

private:
    void OnMemberDoubleClick();
};

} // namespace editor
