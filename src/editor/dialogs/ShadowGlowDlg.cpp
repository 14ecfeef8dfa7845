/*
 * Builds a fixed form for a new object's label, offsets, colour, opacity and feather, and carries
 * the values between the controls and the public members. The constructor makes the controls,
 * OnInitDialog finishes the help button and the colour picker, and DoDataExchange moves every
 * value in both directions. The dialog creates no object itself; the values stay in the members
 * for its opener.
 */
#include "editor/dialogs/ShadowGlowDlg.h"

#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

// The colour of the picker's "Automatic" box.
constexpr COLORREF kAutomaticColour = RGB(192, 192, 192);

// The order of the "Direction" entries matters: the exchange stores the chosen index, and that
// index has to equal the Direction value, so "Inner" in second place gives 1.
constexpr DialogControl kControls[] = {
    groupBox("New Object", 7, 7, 172, 44),
    ltext("Label", 14, 21, 26, 8),
    edit(IDC_SHADOW_LABEL, 44, 19, 128, 13),
    checkBox("Group with the parrent", IDC_SHADOW_GROUP, 44, 36, 128, 10),
    groupBox("Orientation", 7, 55, 84, 56),
    ltext("Offset X", 14, 70, 32, 8),
    edit(IDC_SHADOW_OFFSET_X, 48, 68, 36, 13),
    ltext("Offset Y", 14, 89, 32, 8),
    edit(IDC_SHADOW_OFFSET_Y, 48, 87, 36, 13),
    groupBox("Color", 95, 55, 84, 56),
    ltext("Opacity", 102, 70, 28, 8),
    edit(IDC_SHADOW_OPACITY, 132, 68, 40, 13),
    ltext("(0..255)", 132, 82, 40, 8),
    custom(IDC_SHADOW_COLOUR, "Color", 102, 92, 44, 14),
    groupBox("Feather", 7, 115, 172, 26),
    ltext("Width", 14, 127, 22, 8),
    edit(IDC_SHADOW_WIDTH, 38, 125, 30, 13),
    ltext("Direction", 78, 127, 32, 8),
    dropList(IDC_SHADOW_DIRECTION, "Average\nInner\nOuter", 112, 125, 60, 13),
    defPushButton("OK", IDOK, 186, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 186, 24, 50, 14),
    imageButton(IDC_HELP, 186, 43, 20, 18),
};

} // namespace

CShadowGlowDlg::CShadowGlowDlg() : app::Dialog(IDD_SHADOW_GLOW, QStringLiteral("DropShadow/Glow"), 243, 145)
{
    // The table's custom entry has the same id as the picker handed over here, so the member is
    // registered before the table is turned into controls.
    adopt(IDC_SHADOW_COLOUR, m_colourPicker);
    createControls(kControls);
}

bool CShadowGlowDlg::OnInitDialog()
{
    app::Dialog::OnInitDialog();
    setUpBitmapButton(IDC_HELP, IDB_HELP, QStringLiteral("Help"));
    m_colourPicker.SetDefaultColour(kAutomaticColour);
    return true;
}

void CShadowGlowDlg::DoDataExchange(app::DataExchange& dx)
{
    DDX_Text(dx, IDC_SHADOW_OFFSET_X, m_nOffsetX);
    DDX_Text(dx, IDC_SHADOW_OFFSET_Y, m_nOffsetY);
    // No range check goes with the opacity: an entry such as 300 reaches m_nOpacity as typed.
    DDX_Text(dx, IDC_SHADOW_OPACITY, m_nOpacity);
    DDX_Text(dx, IDC_SHADOW_WIDTH, m_nWidth);
    // Tests the width just transferred, so it stays directly behind that DDX_Text: 100 passes, 101
    // is refused.
    DDV_MinMaxUInt(dx, IDC_SHADOW_WIDTH, m_nWidth, 0, kMaxWidth);
    DDX_CBIndex(dx, IDC_SHADOW_DIRECTION, m_nType);
    DDX_Text(dx, IDC_SHADOW_LABEL, m_strLabel);
    DDX_Check(dx, IDC_SHADOW_GROUP, m_bGroup);
    DDX_ColourPicker(dx, IDC_SHADOW_COLOUR, m_crColour);
}

} // namespace editor
