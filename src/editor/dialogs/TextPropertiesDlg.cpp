/*
 * Edits a text object's wording, alignment, colours and font on top of the shared action
 * properties form. Most values pass through DoDataExchange into the base's m_fields, but the font
 * does not: OnFont changes m_fields.m_logFont directly, and ShowTextInFont then applies it to the
 * text box. The same method gives the box its first font through OnInitOwn.
 */
#include "editor/dialogs/TextPropertiesDlg.h"

#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

#include <QPlainTextEdit>

namespace editor {

namespace {

using namespace app;

// The alignment is stored as a position in the radio group, so the order Left, Center, Right must
// stay. "Enable Actions" carries CS_GROUP and so begins a new group after them.
constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 26, 8),
    edit(IDC_LABEL, 34, 7, 150, 13),
    checkBox("Hide", IDC_HIDE, 34, 25, 40, 10),
    checkBox("Lock position", IDC_LOCK_POSITION, 80, 25, 70, 10),
    ltext("Text", 7, 43, 60, 8),
    pushButton("Font...", IDC_FONT, 196, 37, 50, 14),
    edit(IDC_TEXT, 7, 53, 239, 60, CS_MULTILINE),
    groupBox("Align", 7, 119, 56, 60),
    radioButton("Left", IDC_ALIGN_LEFT, 14, 132, 44, 10, CS_GROUP),
    radioButton("Center", IDC_ALIGN_CENTER, 14, 146, 44, 10),
    radioButton("Right", IDC_ALIGN_RIGHT, 14, 160, 44, 10, 0),
    groupBox("Color Interaction", 69, 119, 141, 60),
    ltext("Normal", 76, 133, 40, 8),
    custom(IDC_COLOUR_NORMAL, "Color", 76, 145, 40, 14),
    ltext("Mouse Over", 121, 133, 42, 8),
    custom(IDC_COLOUR_OVER, "Color", 121, 145, 40, 14),
    ltext("Click", 166, 133, 38, 8),
    custom(IDC_COLOUR_CLICK, "Color", 166, 145, 40, 14),
    groupBox("Actions", 216, 119, 87, 60),
    checkBox("Enable Actions", IDC_ENABLE_ACTIONS, 222, 132, 76, 10, CS_GROUP),
    imageButton(IDC_EXTERNAL_COMMANDS, 221, 148, 25, 23),
    imageButton(IDC_INTERACTIONS, 248, 148, 25, 23),
    imageButton(IDC_SOUND_ACTIONS, 275, 148, 25, 23),
    defPushButton("OK", IDOK, 253, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 253, 24, 50, 14),
    pushButton("Help", IDC_HELP, 253, 41, 50, 14),
};

} // namespace

CTextPropertiesDlg::CTextPropertiesDlg()
    : ActionPropertiesDlg(IDD_TEXT_PROPERTIES, QStringLiteral("Text Properties"), 310, 186, IDC_LABEL,
                          EnableCheck::Present)
{
    adopt(IDC_COLOUR_NORMAL, m_cpNormal);
    adopt(IDC_COLOUR_OVER, m_cpOver);
    adopt(IDC_COLOUR_CLICK, m_cpClick);
    createControls(kControls);
    ConnectActionHandlers();
    OnClicked(IDC_FONT, [this] { OnFont(); });
}

// Defined here because the header only forward-declares gdi::Font, and destroying the unique_ptr
// needs the complete type.
CTextPropertiesDlg::~CTextPropertiesDlg() = default;

void CTextPropertiesDlg::DoDataExchange(app::DataExchange& dx)
{
    ActionPropertiesDlg::DoDataExchange(dx);
    DDX_Text(dx, IDC_TEXT, m_fields.m_strText);
    DDX_Radio(dx, IDC_ALIGN_LEFT, m_fields.m_nStyle);
    // The index is the mouse state, and each picker must keep its own slot: 0 normal, 1 mouse
    // over, 2 click.
    DDX_ColourPicker(dx, IDC_COLOUR_NORMAL, m_fields.m_crColour[0]);
    DDX_ColourPicker(dx, IDC_COLOUR_OVER, m_fields.m_crColour[1]);
    DDX_ColourPicker(dx, IDC_COLOUR_CLICK, m_fields.m_crColour[2]);
}

void CTextPropertiesDlg::OnInitOwn()
{
    ShowTextInFont();
}

// Changes only the look of the text box. No exchange takes place, so text typed but not yet saved
// to m_fields survives a change of font.
void CTextPropertiesDlg::ShowTextInFont()
{
    auto* text = item<QPlainTextEdit>(IDC_TEXT);
    // Assigning the new font releases the one made by the previous call.
    m_editFont = gdi::Font::create(m_fields.m_logFont);
    text->setFont(m_editFont->qfont());
    text->update();
}

// Leaves m_cpNormal out on purpose: the normal colour applies whether or not the object has
// actions.
void CTextPropertiesDlg::EnableActionControls(bool enable)
{
    m_cpOver.setEnabled(enable);
    m_cpClick.setEnabled(enable);
    EnableActionButtons(enable);
}

void CTextPropertiesDlg::OnFont()
{
    // The chooser works on m_logFont itself; when it reports false, the text box keeps its present
    // font.
    if (ChooseFont(m_fields.m_logFont))
        ShowTextInFont();
}

} // namespace editor
