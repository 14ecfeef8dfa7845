/*
 * Builds the property dialog of a clone from one table of controls and leaves all data exchange
 * but the source label to ActionPropertiesDlg. The constructor makes the controls first and
 * connects the action handlers after, so the buttons of the table exist by then.
 */
#include "editor/dialogs/CloneDlg.h"

#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 26, 8),
    edit(IDC_LABEL, 34, 7, 160, 13),
    checkBox("Hide", IDC_HIDE, 34, 25, 40, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 80, 25, 70, 10),
    ltext("Inherite all graphics properties from:", 7, 43, 187, 8),
    edit(IDC_CLONE_SOURCE, 7, 53, 187, 13, CS_READONLY),
    groupBox("Actions", 7, 73, 187, 38),
    checkBox("Enable Actions", IDC_ENABLE_ACTIONS, 14, 89, 70, 10),
    imageButton(IDC_EXTERNAL_COMMANDS, 100, 84, 25, 23),
    imageButton(IDC_INTERACTIONS, 129, 84, 25, 23),
    imageButton(IDC_SOUND_ACTIONS, 158, 84, 25, 23),
    defPushButton("OK", IDOK, 203, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 203, 24, 50, 14),
    pushButton("Help", IDC_HELP, 203, 41, 50, 14),
};

} // namespace

CCloneDlg::CCloneDlg()
    : ActionPropertiesDlg(IDD_CLONE, QStringLiteral("Clone graphic"), 260, 118, IDC_LABEL, EnableCheck::Present)
{
    createControls(kControls);
    ConnectActionHandlers();
}

void CCloneDlg::DoDataExchange(app::DataExchange& dx)
{
    ActionPropertiesDlg::DoDataExchange(dx);
    // The edit is read-only in kControls, so the user cannot alter m_strText here, and the field
    // keeps the text it came in with.
    DDX_Text(dx, IDC_CLONE_SOURCE, m_fields.m_strText);
}

} // namespace editor
