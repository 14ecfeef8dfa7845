/*
 * Edits a page's settings in a copy, while the image buttons change the page at once. Clicks on
 * the two background source boxes pull the controls into the copy and then recompute which
 * background controls are usable. The first page gets special treatment at start-up, since it
 * cannot borrow a background from itself.
 */
#include "editor/dialogs/PagePropertiesDlg.h"

#include "editor/dialogs/PageBackgroundCommands.h"
#include "editor/dialogs/ProgramFileChooser.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

namespace editor {

namespace {

using namespace app;

constexpr DialogControl kControls[] = {
    ltext("Label", 7, 9, 26, 8),
    edit(IDC_PAGE_NAME, 34, 7, 156, 13),
    groupBox("Background", 7, 26, 183, 66),
    checkBox("From First Page", IDC_FROM_FIRST_PAGE, 14, 39, 80, 10),
    checkBox("From Master Page", IDC_FROM_MASTER_PAGE, 98, 39, 86, 10),
    ltext("Color", 14, 62, 22, 8),
    custom(IDC_BACKGROUND_COLOUR, "Back", 38, 59, 44, 14),
    groupBox("Image", 92, 51, 92, 36),
    imageButton(IDC_LOAD_IMAGE, 99, 62, 20, 19),
    imageButton(IDC_ERASE_BACKGROUND, 123, 62, 20, 19),
    checkBox("Tile", IDC_TILE, 150, 66, 30, 10),
    groupBox("Background Music (DirectSound [TM])", 7, 98, 183, 52),
    picture(IDB_BACKGROUND_MUSIC, 14, 111, 22, 20),
    ltext("Wave file", 42, 110, 60, 8),
    edit(IDC_WAVE, 42, 120, 124, 13),
    pushButton("...", IDC_BROWSE_WAVE, 168, 120, 16, 13),
    checkBox("Loop", IDC_LOOP_WAVE, 42, 136, 36, 10),
    checkBox("Kill Sounds on page exit", IDC_KILL_SOUNDS, 82, 136, 102, 10),
    groupBox("Play audio track from CDAudio or Mixed-mode CD", 7, 156, 183, 54),
    picture(IDB_CD_AUDIO, 14, 169, 22, 20),
    ltext("Play Track", 42, 171, 40, 8),
    edit(IDC_CD_TRACK, 84, 169, 30, 13),
    ltext("0  - none", 118, 171, 60, 8),
    ltext("In Mixed-mode CD the first audio track will be at track 2.", 42, 187, 142, 17),
    imageButton(IDC_HELP, 7, 217, 16, 14),
    defPushButton("OK", IDOK, 86, 217, 50, 14),
    pushButton("Cancel", IDCANCEL, 140, 217, 50, 14),
};

// Pairs of a name and its patterns, separated by bars and closed by a double bar.
constexpr const char* kWaveFilter = "Wave Files (*.wav)|*.wav|All files (*.*)|*.*||";

} // namespace

CPagePropertiesDlg::CPagePropertiesDlg()
    : app::Dialog(IDD_PAGE_PROPERTIES, QStringLiteral("Page Properties"), 197, 238)
{
    adopt(IDC_BACKGROUND_COLOUR, m_colourPicker);
    createControls(kControls);
    // Must follow createControls, which makes the buttons looked up here. The page and view are
    // handed over by reference because the opener sets them after construction.
    pagebackground::Connect(*this, m_pPage, m_pView);
    OnClicked(IDC_FROM_FIRST_PAGE, [this] { OnFromFirstPage(); });
    OnClicked(IDC_FROM_MASTER_PAGE, [this] { OnFromMasterPage(); });
    OnClicked(IDC_BROWSE_WAVE, [this] { OnBrowseWave(); });
}

void CPagePropertiesDlg::DoDataExchange(app::DataExchange& dx)
{
    DDX_Check(dx, IDC_FROM_FIRST_PAGE, m_settings.m_bFromFirstPage);
    DDX_Text(dx, IDC_PAGE_NAME, m_settings.m_strName);
    DDX_Check(dx, IDC_TILE, m_settings.m_bTile);
    DDX_Text(dx, IDC_WAVE, m_settings.m_strWave);
    DDX_Check(dx, IDC_LOOP_WAVE, m_settings.m_bLoopWave);
    DDX_Check(dx, IDC_KILL_SOUNDS, m_settings.m_bKillSounds);
    DDX_Text(dx, IDC_CD_TRACK, m_settings.m_nCDTrack);
    DDX_Check(dx, IDC_FROM_MASTER_PAGE, m_settings.m_bFromMasterPage);
    DDX_ColourPicker(dx, IDC_BACKGROUND_COLOUR, m_settings.m_crBackground);
}

void CPagePropertiesDlg::EnableBackground()
{
    // The own background counts only while the page takes it neither from
    // the first page nor from the master page; the first-page choice only
    // while the master page's is not taken.
    const bool own = !m_settings.m_bFromFirstPage && !m_settings.m_bFromMasterPage;
    // Works from the settings copy, not the controls, so callers must bring the copy up to date
    // first.
    m_colourPicker.setEnabled(own);
    enableItem(IDC_ERASE_BACKGROUND, own);
    enableItem(IDC_LOAD_IMAGE, own);
    enableItem(IDC_TILE, own);
    // Disabling leaves the tick alone. With both boxes ticked, the first-page box is greyed;
    // unticking the master page enables it again, still ticked, so the own background stays
    // disabled.
    enableItem(IDC_FROM_FIRST_PAGE, !m_settings.m_bFromMasterPage);
}

bool CPagePropertiesDlg::OnInitDialog()
{
    app::Dialog::OnInitDialog();
    pagebackground::SetUpButtons(*this);
    // Clearing the flag is not enough: the hidden box could still be ticked, and the next read of
    // the controls would bring the flag back. Writing the settings out unticks it as well.
    if (m_bFirstPage) {
        showItem(IDC_FROM_FIRST_PAGE, false);
        m_settings.m_bFromFirstPage = 0;
        updateData(false);
    }
    // Comes after the first-page correction, because a flag cleared there can make the page's own
    // background editable.
    EnableBackground();
    return true;
}

void CPagePropertiesDlg::OnFromFirstPage()
{
    // The click has changed only the control; without this read the enabling below would follow
    // the previous choice.
    updateData(true);
    EnableBackground();
}

void CPagePropertiesDlg::OnFromMasterPage()
{
    updateData(true);
    EnableBackground();
}

void CPagePropertiesDlg::OnBrowseWave()
{
    // Takes the other edits first, so that the refresh after the choice does not put older values
    // over them.
    updateData(true);
    m_settings.m_strWave = ChooseProgramFile("Open Wave file", kWaveFilter, "*.wav");
    updateData(false);
}

} // namespace editor
