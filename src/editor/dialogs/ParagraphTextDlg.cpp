/*
 * Builds the paragraph object's property dialog. Text, alignment, colour and scroll-bar look pass
 * through the exchange, on top of the shared label and check boxes. The font has no control of its
 * own: its button changes the copied fields directly.
 */
#include "editor/dialogs/ParagraphTextDlg.h"

#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

// The alignment buttons must stay in this order, because their position is the stored value. The
// justify button and its picture are hidden but still hold the fourth place. CS_GROUP on the drop
// list begins the next group.
constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 26, 8),
    edit(IDC_LABEL, 34, 7, 150, 13),
    checkBox("Hide", IDC_HIDE, 34, 25, 40, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 80, 25, 70, 10),
    ltext("Text", 7, 43, 60, 8),
    pushButton("Font...", IDC_FONT, 196, 37, 50, 14),
    edit(IDC_TEXT, 7, 53, 239, 60, CS_MULTILINE),
    groupBox("Aligment", 7, 119, 112, 36),
    radioButton("", IDC_ALIGN_LEFT, 14, 134, 10, 10, CS_GROUP),
    picture(IDB_ALIGN_LEFT, 25, 133, 16, 12),
    radioButton("", IDC_ALIGN_CENTER, 49, 134, 10, 10),
    picture(IDB_ALIGN_CENTER, 60, 133, 16, 12),
    radioButton("", IDC_ALIGN_RIGHT, 84, 134, 10, 10),
    picture(IDB_ALIGN_RIGHT, 95, 133, 16, 12),
    radioButton("", IDC_ALIGN_JUSTIFY, 84, 146, 10, 10, CS_HIDDEN),
    picture(IDB_ALIGN_JUSTIFY, 95, 145, 16, 12, CS_HIDDEN),
    groupBox("Color", 125, 119, 58, 36, kNoId),
    custom(IDC_COLOUR_NORMAL, "Color", 132, 133, 44, 14),
    groupBox("Scroll Bar", 189, 119, 114, 36),
    dropList(IDC_SCROLL_LOOK, "Standard\nFlat", 196, 134, 100, 13, CS_GROUP),
    defPushButton("OK", IDOK, 253, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 253, 24, 50, 14),
    pushButton("Help", IDC_HELP, 253, 41, 50, 14),
};

} // namespace

CParagraphTextDlg::CParagraphTextDlg()
    : ObjectPropertiesDlg(IDD_PARAGRAPH_TEXT, QStringLiteral("Paragraph Text"), 310, 162, IDC_LABEL)
{
    adopt(IDC_COLOUR_NORMAL, m_cpText);
    createControls(kControls);
    // The result is not needed: the font in the copy changes only when the font dialog ends with
    // OK.
    OnClicked(IDC_FONT, [this] { ChooseFont(m_fields.m_logFont); });
}

void CParagraphTextDlg::DoDataExchange(app::DataExchange& dx)
{
    ObjectPropertiesDlg::DoDataExchange(dx);
    DDX_Text(dx, IDC_TEXT, m_fields.m_strText);
    // Left is 0, centre 1 and right 2; a stored 3 selects the hidden button and so reads back as
    // 3.
    DDX_Radio(dx, IDC_ALIGN_LEFT, m_fields.m_nStyle);
    DDX_ColourPicker(dx, IDC_COLOUR_NORMAL, m_fields.m_crColour[0]);
    DDX_CBIndex(dx, IDC_SCROLL_LOOK, m_fields.m_nVariant);
}

} // namespace editor
