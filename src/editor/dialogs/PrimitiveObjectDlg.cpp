/*
 * Builds the property dialog for filled shapes on top of the action dialog frame. The constructor
 * registers both colour pickers, creates the controls and then connects the action buttons. The
 * exchange lets the base class move its own values before adding the two colours and the border
 * style.
 */
#include "editor/dialogs/PrimitiveObjectDlg.h"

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
    groupBox("Fill", 7, 43, 58, 34),
    custom(IDC_COLOUR_FILL, "Color", 14, 57, 44, 14),
    groupBox("Border", 71, 43, 123, 34),
    custom(IDC_COLOUR_BORDER, "Color", 78, 57, 44, 14),
    dropList(IDC_BORDER_STYLE, "Line\nWindows\nSunken\nNone", 128, 57, 59, 13),
    groupBox("Actions", 7, 83, 187, 38),
    checkBox("Enable Actions", IDC_ENABLE_ACTIONS, 14, 99, 70, 10),
    imageButton(IDC_EXTERNAL_COMMANDS, 100, 94, 25, 23),
    imageButton(IDC_INTERACTIONS, 129, 94, 25, 23),
    imageButton(IDC_SOUND_ACTIONS, 158, 94, 25, 23),
    defPushButton("OK", IDOK, 203, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 203, 24, 50, 14),
    pushButton("Help", IDC_HELP, 203, 41, 50, 14),
};

} // namespace

CPrimitiveObjectDlg::CPrimitiveObjectDlg()
    : ActionPropertiesDlg(IDD_PRIMITIVE_OBJECT, QStringLiteral("Primitive Object"), 260, 128, IDC_LABEL,
                          EnableCheck::Present)
{
    adopt(IDC_COLOUR_FILL, m_cpFill);
    adopt(IDC_COLOUR_BORDER, m_cpBorder);
    createControls(kControls);
    // Comes after createControls, which makes the three action buttons from the table.
    ConnectActionHandlers();
}

void CPrimitiveObjectDlg::DoDataExchange(app::DataExchange& dx)
{
    ActionPropertiesDlg::DoDataExchange(dx);
    // The colour array counts from zero, so slot 0 is the fill and slot 1 the border.
    DDX_ColourPicker(dx, IDC_COLOUR_FILL, m_fields.m_crColour[0]);
    DDX_ColourPicker(dx, IDC_COLOUR_BORDER, m_fields.m_crColour[1]);
    // The stored style is the position in the drop list: choosing "Sunken", the third entry,
    // stores 2. Reordering the entries would change the meaning of styles already stored.
    DDX_CBIndex(dx, IDC_BORDER_STYLE, m_fields.m_nStyle);
}

} // namespace editor
