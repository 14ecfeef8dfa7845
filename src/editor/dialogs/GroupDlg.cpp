/*
 * Edits a group's own properties through ObjectPropertiesDlg and lists its members beneath them.
 * The group stores its members as labels, so the list is built by looking each label up on the
 * page. Double-clicking a line edits that member directly, carries a changed label over into the
 * group and rebuilds the list. m_pGroup and m_pPage have to be set before the dialog is
 * initialised, or the list is not filled.
 */
#include "editor/dialogs/GroupDlg.h"

#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "model/Page.h"
#include "platform/services/UiServices.h"

using namespace model;

namespace editor {

namespace {

using namespace app;

constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 26, 8),
    edit(IDC_LABEL_METAFILE_GROUP, 34, 7, 150, 13),
    checkBox("Hide", IDC_HIDE, 34, 25, 40, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 80, 25, 70, 10),
    ltext("Objects in this group (double click to edit)", 7, 43, 186, 8),
    custom(IDC_MEMBERS, "", 7, 53, 186, 104),
    defPushButton("OK", IDOK, 203, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 203, 24, 50, 14),
    imageButton(IDC_HELP, 203, 41, 16, 14, CS_HIDDEN),
};

} // namespace

CGroupDlg::CGroupDlg() : ObjectPropertiesDlg(IDD_GROUP, QStringLiteral("Group"), 260, 164, IDC_LABEL_METAFILE_GROUP)
{
    // The list box is a member of the dialog, registered under the id that the custom entry of
    // kControls carries.
    adopt(IDC_MEMBERS, m_memberList);
    createControls(kControls);
    onDoubleClick(IDC_MEMBERS, [this] { OnMemberDoubleClick(); });
}

bool CGroupDlg::OnInitDialog()
{
    ObjectPropertiesDlg::OnInitDialog();
    setUpBitmapButton(IDC_HELP, IDB_HELP, QStringLiteral("Help"));
    FillMemberList();
    return true;
}

void CGroupDlg::FillMemberList()
{
    if (!m_pGroup || !m_pPage)
        return;
    m_memberList.clear();
    for (const std::string& label : m_pGroup->m_members) {
        // A label that no object of the page bears is skipped here but stays in m_members.
        if (const CGraphicObject* member = m_pPage->FindObjectByLabel(label))
            m_memberList.InsertLine(0, member, CObjectIconListBox::LabelWithText(*member));
    }
}

void CGroupDlg::OnMemberDoubleClick()
{
    const QListWidgetItem* line = m_memberList.currentItem();
    // A line can be current without being selected, so both are checked before its object is
    // edited.
    if (!line || !line->isSelected() || !m_pGroup)
        return;
    CGraphicObject* member = m_memberList.ObjectAt(m_memberList.row(line));
    if (!member)
        return;
    // The label is the group's only link to the member here, so the old one is copied before it
    // can change. If "Box" becomes "Frame", the "Box" entry in m_members is rewritten to "Frame";
    // otherwise the next lookup would no longer find the object.
    const std::string oldLabel = member->m_strLabel;
    member->EditProperties(this, m_pPage);
    if (member->m_strLabel != oldLabel) {
        for (std::string& label : m_pGroup->m_members) {
            if (label == oldLabel)
                label = member->m_strLabel;
        }
    }
    FillMemberList();
}

} // namespace editor
