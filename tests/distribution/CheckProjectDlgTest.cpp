// The check dialog driven through its controls: the log it shows, the
// player choice and the stand-alone box, Locate and OK.

#include "DialogTestSupport.h"
#include "DistributionFixtures.h"
#include "TestSupport.h"

#include "distribution/ProjectCheck.h"
#include "distribution/dialogs/CheckProjectDlg.h"
#include "distribution/dialogs/LogEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace model;
using namespace distribution;

namespace {

using kvtest::control;

// Runs the real dialog against a small project while a recorder stands in for message boxes and
// file dialogs. A test fills the pages, presets dialog members or queues file answers, then calls
// run, whose callback works the controls during DoModal. Afterwards it checks the members the
// dialog left behind and what the recorder collected. Preparation has to come before run, because
// the dialog takes up the project and its preset values when it opens.
class CheckDialog : public testing::Test {
protected:
    void SetUp() override { kvtest::firstPage(pages); }

    // Runs the dialog; `act` works its controls while it is up.
    int run(const std::function<void(CCheckProjectDlg&)>& act)
    {
        // Set on each run rather than in SetUp; DoModal needs it to check the project.
        dlg.m_pPageManager = &pages;
        m_ui.ui().onModal = [&](QDialog& shown) {
            // Makes sure that the modal dialog reported is the fixture's own and not another one
            // opened on the way.
            EXPECT_EQ(&shown, &dlg);
            act(dlg);
        };
        return dlg.DoModal();
    }

    QCheckBox& standAlone() { return control<QCheckBox>(dlg, CCheckProjectDlg::IDC_STANDALONE); }
    QRadioButton& radio(int id) { return control<QRadioButton>(dlg, id); }

    // Declared before the dialog, which keeps a pointer to it, so the pages are destroyed after
    // the dialog.
    CPageManager pages;
    CCheckProjectDlg dlg;
    kvtest::UiRecorderScope m_ui;
};

TEST_F(CheckDialog, TheLogShowsTheCheckLineByLine)
{
    kvtest::addCommand(*pages.m_pPages.front(), "Setup", CMD_RUNPROGRAM, "C:\\setup.exe");
    kvtest::addVideo(*pages.m_pPages.front(), "Clip", "<SrcDir>\\clip.avi");
    kvtest::addObject(*pages.m_pPages.front(), KIND_HOTSPOT, "Spot").m_strOverSound = "a.wav";
    QStringList expected;
    // The expected lines come from the same check on the same pages, taken after the items were
    // added. The test therefore covers how the log shows them, not their wording.
    for (const std::string& line : CheckProject(pages).lines)
        expected << QString::fromStdString(line);
    dlg.m_strPath = QStringLiteral("/media/usb/show/autorun.exe");
    run([&](CCheckProjectDlg& d) {
        EXPECT_EQ(d.log().lines(), expected);
        EXPECT_TRUE(d.log().isReadOnly());
        d.show();
        d.grab().save(kvtest::outputDir() + QStringLiteral("/check-project-dialog.png"));
        d.OnCancel();
    });
    EXPECT_EQ(m_ui.ui().modalRuns, (std::vector<QString>{QStringLiteral("202")}));
    // The hotspot's a.wav is the one wave and clip.avi the one video; setup.exe counts as neither.
    EXPECT_EQ(dlg.m_nWaveCount, 1);
    EXPECT_EQ(dlg.m_nAviCount, 1);
    // A hotspot sound leaves the choice at Standard, unlike the page's background sound in the
    // next test.
    EXPECT_EQ(dlg.m_nPlayer, PLAYER_STANDARD);
    EXPECT_EQ(dlg.result(), app::IDCANCEL);
}

TEST_F(CheckDialog, ABackgroundSoundSelectsAutoAndTheStandAloneBoxKeepsItsMark)
{
    pages.m_pPages.front()->m_strWave = "<SrcDir>\\loop.wav";
    // Marked before the dialog opens, to show that disabling the box does not clear it.
    dlg.m_bStandAlone = 1;
    run([&](CCheckProjectDlg&) {
        EXPECT_TRUE(radio(CCheckProjectDlg::IDC_PLAYER_AUTO).isChecked());
        EXPECT_FALSE(standAlone().isEnabled());
        EXPECT_TRUE(standAlone().isChecked());
        // Back to Standard: the box is usable again, still marked.
        radio(CCheckProjectDlg::IDC_PLAYER_STANDARD).click();
        EXPECT_TRUE(standAlone().isEnabled());
        EXPECT_TRUE(standAlone().isChecked());
    });
    // The click alone carries the choice into m_nPlayer; the callback ends without OK or Cancel.
    EXPECT_EQ(dlg.m_nPlayer, PLAYER_STANDARD);
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(CheckDialog, DirectSoundOnlyWarnsAndDisablesTheStandAloneBox)
{
    run([&](CCheckProjectDlg&) {
        EXPECT_TRUE(standAlone().isEnabled());
        radio(CCheckProjectDlg::IDC_PLAYER_DIRECTSOUND).click();
        EXPECT_FALSE(standAlone().isEnabled());
    });
    EXPECT_EQ(dlg.m_nPlayer, PLAYER_DIRECTSOUND);
    // ASSERT stops the test here, since indexing an empty list below would be undefined.
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_EQ(m_ui.ui().messages[0].text,
              QStringLiteral("You select DirecSound only player.\nIf your customer doesn't have DirectSound, he will "
                             "be not able to play your multimedia.\nThe best way is to select 'Auto', both players "
                             "will be distributed and autorun will launch the proper one."));
    EXPECT_EQ(m_ui.ui().messages[0].style, unsigned(app::MB_OK));
}

TEST_F(CheckDialog, OkNeedsADestinationThatLocateGives)
{
    // Queued as the answer to the file dialog that Locate opens.
    m_ui.ui().files.push_back(QStringLiteral("/media/cd/autorun.exe"));
    const int result = run([&](CCheckProjectDlg& d) {
        // The path is still empty, so OK shows its message and leaves the dialog running, with the
        // result at -1.
        control<QPushButton>(d, app::IDOK).click();
        EXPECT_EQ(d.result(), -1) << "the dialog stays open";
        control<QPushButton>(d, CCheckProjectDlg::IDC_LOCATE).click();
        EXPECT_EQ(control<QLineEdit>(d, CCheckProjectDlg::IDC_PATH).text(), QStringLiteral("/media/cd/autorun.exe"));
        control<QPushButton>(d, app::IDOK).click();
    });
    EXPECT_EQ(result, app::IDOK);
    EXPECT_EQ(dlg.m_strPath, QStringLiteral("/media/cd/autorun.exe"));
    // Exactly one text: the second OK, with a path set, adds none.
    EXPECT_EQ(m_ui.ui().texts(),
              (std::vector<QString>{QStringLiteral("Please select the location to distribute the files.")}));
    ASSERT_EQ(m_ui.ui().fileRequests.size(), 1u);
    const app::FileDialogRequest& request = m_ui.ui().fileRequests[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, QStringLiteral("Distribute files "));
    // With no path yet, the proposal is the bare file name, without a folder.
    EXPECT_EQ(request.initialPath, QStringLiteral("autorun.exe"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("exe"));
    EXPECT_TRUE(request.filter.startsWith(QStringLiteral("Exe Files (*.EXE)")));
}

TEST_F(CheckDialog, LocateCancelledKeepsThePathAndProposesItsFolder)
{
    dlg.m_strPath = QStringLiteral("/srv/show/start.exe");
    run([&](CCheckProjectDlg& d) {
        // No file was queued, so this request counts as cancelled.
        d.OnLocate();
        EXPECT_EQ(control<QLineEdit>(d, CCheckProjectDlg::IDC_PATH).text(), QStringLiteral("/srv/show/start.exe"));
        d.OnOK();
    });
    ASSERT_EQ(m_ui.ui().fileRequests.size(), 1u);
    // The folder of the current path is kept and its file name replaced: /srv/show/start.exe gives
    // /srv/show/autorun.exe.
    EXPECT_EQ(m_ui.ui().fileRequests[0].initialPath, QStringLiteral("/srv/show/autorun.exe"));
    EXPECT_EQ(dlg.result(), app::IDOK);
}

TEST_F(CheckDialog, TemporaryBitmapsAreMentionedOnOk)
{
    // A processed bitmap that nothing uses is enough to set m_bTempBitmaps. The message is only a
    // notice, and OK still closes the dialog.
    kvtest::addProcessedBitmap(*pages.m_pPages.front(), "Photo", 2, 2, 2, 2);
    dlg.m_strPath = QStringLiteral("/tmp/x/autorun.exe");
    run([&](CCheckProjectDlg& d) { d.OnOK(); });
    EXPECT_EQ(dlg.m_bTempBitmaps, 1);
    EXPECT_EQ(dlg.result(), app::IDOK);
    EXPECT_EQ(m_ui.ui().texts(),
              (std::vector<QString>{QStringLiteral("There are still unused temporary bitmaps in the project.\nTo make "
                                                   "the file smaller chose Reduce size from File menu and then "
                                                   "Distribute the file again.")}));
}

TEST_F(CheckDialog, TheLogNeverKeepsTheFocus)
{
    run([&](CCheckProjectDlg& d) {
        d.show();
        // Qt gives keyboard focus only within the active window, so the dialog has to be shown and
        // activated first.
        QApplication::setActiveWindow(&d);
        QPushButton& locate = control<QPushButton>(d, CCheckProjectDlg::IDC_LOCATE);
        locate.setFocus();
        // A scroll area receives its mouse events on the viewport, so the click goes there and not
        // to the log itself.
        QTest::mouseClick(d.log().viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(d.log().hasFocus());
        d.log().setFocus();
        // Lets queued events run, so a focus change that is put off is finished before the checks.
        QCoreApplication::processEvents();
        EXPECT_FALSE(d.log().hasFocus());
        // Focus goes back to the control that had it before, not merely away from the log.
        EXPECT_TRUE(locate.hasFocus());
        d.OnCancel();
    });
}

TEST_F(CheckDialog, ControlsCarryTheirIds)
{
    // Controls are looked up by object name, which is the id in decimal. The fixture's dialog has
    // them without being run.
    for (int id : {1055, 1056, 1057, 1124, 1125, 1126, 1131, 1142, 1, 2})
        EXPECT_NE(dlg.findChild<QWidget*>(QString::number(id)), nullptr) << id;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Check Project and Distribute FIles"));
}

} // namespace
