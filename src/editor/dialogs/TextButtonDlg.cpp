/*
 * Adds a text button's caption, two colours and look to the shared action properties form. The
 * base class is told that there is no enable check box and which control holds the label; this
 * class supplies the control table, and its exchange runs the base's exchange before its own
 * fields. All values live in the base's m_fields.
 */
#include "editor/dialogs/TextButtonDlg.h"

#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

// CS_GROUP on "Button" starts the radio group and CS_GROUP on the first action button starts the
// next one, so "Button" and "Menu Item" exclude each other and nothing else.
constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 26, 8),
    edit(IDC_LABEL, 34, 7, 160, 13),
    checkBox("Hide", IDC_HIDE, 34, 25, 40, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 80, 25, 70, 10),
    ltext("Text", 7, 45, 26, 8),
    edit(IDC_BUTTON_TEXT, 34, 43, 160, 13),
    groupBox("Fill", 7, 62, 58, 34),
    custom(IDC_COLOUR_FILL, "Color", 14, 76, 44, 14),
    groupBox("Text Color", 71, 62, 58, 34),
    custom(IDC_COLOUR_TEXT, "Color", 78, 76, 44, 14),
    groupBox("Style", 135, 62, 59, 34),
    radioButton("Button", IDC_LOOK_BUTTON, 142, 73, 48, 10, CS_GROUP),
    radioButton("Menu Item", IDC_LOOK_MENU_ITEM, 142, 83, 48, 10),
    groupBox("Actions", 7, 102, 187, 38, kNoId),
    imageButton(IDC_EXTERNAL_COMMANDS, 14, 113, 25, 23, CS_GROUP),
    imageButton(IDC_INTERACTIONS, 43, 113, 25, 23),
    imageButton(IDC_SOUND_ACTIONS, 72, 113, 25, 23),
    defPushButton("OK", IDOK, 203, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 203, 24, 50, 14),
    pushButton("Help", IDC_HELP, 203, 41, 50, 14),
};

} // namespace

CTextButtonDlg::CTextButtonDlg()
    : ActionPropertiesDlg(IDD_TEXT_BUTTON, QStringLiteral("Text Button"), 260, 147, IDC_LABEL, EnableCheck::Absent)
{
    // Both pickers are registered under the ids of the table's custom entries before
    // createControls works through that table.
    adopt(IDC_COLOUR_FILL, m_cpFill);
    adopt(IDC_COLOUR_TEXT, m_cpText);
    createControls(kControls);
    // Comes after createControls, which makes the three action buttons.
    ConnectActionHandlers();
}

void CTextButtonDlg::DoDataExchange(app::DataExchange& dx)
{
    ActionPropertiesDlg::DoDataExchange(dx);
    DDX_Text(dx, IDC_BUTTON_TEXT, m_fields.m_strText);
    DDX_ColourPicker(dx, IDC_COLOUR_FILL, m_fields.m_crColour[0]);
    DDX_ColourPicker(dx, IDC_COLOUR_TEXT, m_fields.m_crColour[1]);
    // Names the first button of the group and stores the position within it, so the order of the
    // radio buttons in the table fixes the meaning of m_nVariant.
    DDX_Radio(dx, IDC_LOOK_BUTTON, m_fields.m_nVariant);
}

} // namespace editor
