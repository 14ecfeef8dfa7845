/*
 * Edits two sound names, each as free text or through a file chooser. Both browse buttons end in
 * Browse, which differs only in the member it is given, and DoDataExchange moves both texts
 * unchanged, so a "CD:" entry passes like a file name.
 */
#include "editor/dialogs/SoundActionsDlg.h"

#include "editor/dialogs/PathLegend.h"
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
    groupBox("Play Sound", 7, 7, 162, 104),
    picture(IDB_MOUSE_OVER, 14, 21, 22, 20),
    ltext("Mouse over the object:", 42, 20, 120, 8),
    edit(IDC_OVER_SOUND, 42, 30, 102, 13),
    pushButton("...", IDC_BROWSE_OVER_SOUND, 146, 30, 16, 13),
    picture(IDB_MOUSE_CLICK, 14, 52, 22, 20),
    ltext("Mouse click on object:", 42, 52, 120, 8),
    edit(IDC_CLICK_SOUND, 42, 62, 102, 13),
    pushButton("...", IDC_BROWSE_CLICK_SOUND, 146, 62, 16, 13),
    picture(IDB_CD_AUDIO, 14, 84, 22, 20),
    ltext("for CD Audio use \"CD:num\"", 42, 90, 120, 8),
};

// Kept apart from kControls so that the path legend can be created between the two tables. The
// buttons' top at 221 leaves the legend the space from 116 down.
constexpr DialogControl kButtons[] = {
    imageButton(IDC_ACTION_HELP, 7, 221, 16, 14),
    defPushButton("OK", IDOK, 65, 221, 50, 14),
    pushButton("Cancel", IDCANCEL, 119, 221, 50, 14),
};

// Pairs of caption and pattern separated by "|", with "||" closing the list.
constexpr const char* kWaveFilter = "Wave Files (*.wav)|*.wav|All files (*.*)|*.*||";

} // namespace

CSoundActionsDlg::CSoundActionsDlg()
    : app::Dialog(IDD_SOUND_ACTIONS, QStringLiteral("Sound Actions"), 176, 242)
{
    createControls(kControls);
    // The legend lines up with the group box above it: the same left edge 7 and width 162, and a
    // top of 116, 5 below the box's end at 7 + 104 = 111.
    createControls(PathLegendControls(7, 116, 162, IDB_SOUND_ACTIONS));
    createControls(kButtons);
    OnClicked(IDC_BROWSE_OVER_SOUND, [this] { OnBrowseOverSound(); });
    OnClicked(IDC_BROWSE_CLICK_SOUND, [this] { OnBrowseClickSound(); });
}

void CSoundActionsDlg::DoDataExchange(app::DataExchange& dx)
{
    DDX_Text(dx, IDC_OVER_SOUND, m_strOverSound);
    DDX_Text(dx, IDC_CLICK_SOUND, m_strClickSound);
}

bool CSoundActionsDlg::OnInitDialog()
{
    app::Dialog::OnInitDialog();
    setUpBitmapButton(IDC_ACTION_HELP, IDB_HELP, QStringLiteral("Help"));
    return true;
}

void CSoundActionsDlg::Browse(std::string& sound)
{
    // Both edits are read into the members first. The exchange back rewrites both, so without this
    // step text just typed into the other field would be replaced by its old value.
    updateData(true);
    sound = ChooseProgramFile("Open Wave file", kWaveFilter, "*.wav");
    updateData(false);
}

void CSoundActionsDlg::OnBrowseOverSound()
{
    Browse(m_strOverSound);
}

void CSoundActionsDlg::OnBrowseClickSound()
{
    Browse(m_strClickSound);
}

} // namespace editor
