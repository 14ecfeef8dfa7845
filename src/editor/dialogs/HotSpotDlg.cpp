/*
 * Supplies the hotspot dialog's control table and hands the behaviour to ActionPropertiesDlg. The
 * constructor names the label field for the base class and passes EnableCheck::Absent, matching a
 * table without an enable check box. The controls are created before ConnectActionHandlers, so the
 * three action buttons exist when their handlers are attached.
 */
#include "editor/dialogs/HotSpotDlg.h"

#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 26, 8),
    edit(IDC_LABEL_HOTSPOT_LINE, 34, 7, 120, 13),
    checkBox("Hide", IDC_HIDE, 34, 25, 40, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 80, 25, 70, 10),
    groupBox("Action", 7, 43, 147, 38),
    imageButton(IDC_EXTERNAL_COMMANDS, 14, 54, 25, 23),
    imageButton(IDC_INTERACTIONS, 43, 54, 25, 23),
    imageButton(IDC_SOUND_ACTIONS, 72, 54, 25, 23),
    defPushButton("OK", IDOK, 163, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 163, 24, 50, 14),
    pushButton("Help", IDC_HELP, 163, 41, 50, 14),
};

} // namespace

CHotSpotDlg::CHotSpotDlg()
    : ActionPropertiesDlg(IDD_HOTSPOT, QStringLiteral("HotSpot"), 220, 88, IDC_LABEL_HOTSPOT_LINE, EnableCheck::Absent)
{
    createControls(kControls);
    ConnectActionHandlers();
}

} // namespace editor
