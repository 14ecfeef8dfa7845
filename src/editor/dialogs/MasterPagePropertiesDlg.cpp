/*
 * Edits a master page's background. Tile and colour travel through the settings copy, while the
 * two image buttons act directly on the page through handlers shared with the page dialog. The
 * constructor makes the controls before connecting those handlers, because they are looked up by
 * id.
 */
#include "editor/dialogs/MasterPagePropertiesDlg.h"

#include "editor/dialogs/PageBackgroundCommands.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

constexpr DialogControl kControls[] = {
    groupBox("Background", 7, 7, 161, 54),
    ltext("Color", 14, 33, 22, 8),
    custom(IDC_BACKGROUND_COLOUR, "Back", 36, 30, 40, 14),
    groupBox("Image", 82, 20, 80, 37),
    imageButton(IDC_LOAD_IMAGE, 87, 33, 20, 19),
    imageButton(IDC_ERASE_BACKGROUND, 109, 33, 20, 19),
    checkBox("Tile", IDC_TILE, 132, 38, 28, 10),
    ltext("To use this background in the pages go to the\npage properties and check \"From Master Page\".", 7,
          65, 161, 17),
    ltext("By default pages will use\ntheir own background \nsettings.", 7, 85, 100, 27),
    imageButton(IDC_HELP, 96, 97, 16, 14),
    defPushButton("OK", IDOK, 118, 83, 50, 14),
    pushButton("Cancel", IDCANCEL, 118, 99, 50, 14),
};

} // namespace

CMasterPagePropertiesDlg::CMasterPagePropertiesDlg()
    : app::Dialog(IDD_MASTER_PAGE_PROPERTIES, QStringLiteral("Master Page Properties"), 175, 116)
{
    adopt(IDC_BACKGROUND_COLOUR, m_colourPicker);
    createControls(kControls);
    // The two pointers are still null here. They are passed by reference, so the handlers see
    // whatever the opener stores in them later; passing their values would leave both buttons
    // without effect.
    pagebackground::Connect(*this, m_pPage, m_pView);
}

void CMasterPagePropertiesDlg::DoDataExchange(app::DataExchange& dx)
{
    DDX_Check(dx, IDC_TILE, m_settings.m_bTile);
    DDX_ColourPicker(dx, IDC_BACKGROUND_COLOUR, m_settings.m_crBackground);
}

bool CMasterPagePropertiesDlg::OnInitDialog()
{
    app::Dialog::OnInitDialog();
    pagebackground::SetUpButtons(*this);
    return true;
}

} // namespace editor
