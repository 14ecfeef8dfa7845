// "Page Properties" and "Master Page Properties" through the page's entry:
// the background commands that act at once, the enabling by the background
// choices, the wave file choice and the order of the data exchange.

#include "editor/DialogTestSupport.h"

#include "editor/dialogs/PagePropertiesDlg.h"
#include "editor/resources/ControlIds.h"
#include "platform/framework/DataExchange.h"
#include "platform/win/WinPath.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;

// Each test opens the dialog through the page's EditProperties while a scripted act stands in for
// the user. The page starts with values that differ from what the tests type, so a field that is
// not taken back shows up.
class PageDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        // At 40 by 30 the picture fits the 400 by 300 page both ways, so a load keeps its full
        // size and leaves tiling alone.
        QImage picture(40, 30, QImage::Format_RGB888);
        picture.fill(qRgb(10, 200, 30));
        picturePath = dir.filePath(QStringLiteral("ground.bmp"));
        ASSERT_TRUE(picture.save(picturePath, "BMP"));
        page.m_nPageWidth = 400;
        page.m_nPageHeight = 300;
        page.m_strName = "Intro";
        page.m_bTile = 1;
        page.m_nCDTrack = 2;
        page.m_crBackground = RGB(1, 1, 1);
    }

    // The act has to be queued before EditProperties, because it runs while that call is still
    // inside the dialog. The allRan check afterwards fails when the dialog never opened, which
    // would otherwise skip every expectation inside the act.
    int edit(Act act, bool firstPage = false)
    {
        f.expect("159", std::move(act));
        const int answer = page.EditProperties(nullptr, firstPage);
        EXPECT_TRUE(f.allRan());
        return answer;
    }

    Fixture f;
    QTemporaryDir dir;
    QString picturePath;
    CPage page;
};

// Covers the whole copy from controls to page: text, numbers, checks and colour, each changed from
// its preset.
TEST_F(PageDialogs, OkTakesEveryFieldBack)
{
    EXPECT_EQ(edit([](QDialog& d) {
                  EXPECT_EQ(text(d, IDC_PAGE_NAME), "Intro");
                  EXPECT_EQ(text(d, IDC_CD_TRACK), "2");
                  setText(d, IDC_PAGE_NAME, "Outro");
                  setChecked(d, IDC_FROM_FIRST_PAGE, true);
                  // Checked and cleared again, so 0 must come back after two changes. This has to
                  // come before "From Master Page" is checked, which disables the box.
                  setChecked(d, IDC_FROM_FIRST_PAGE, false);
                  setChecked(d, IDC_TILE, false);
                  setText(d, IDC_WAVE, "music.wav");
                  setChecked(d, IDC_LOOP_WAVE, true);
                  setChecked(d, IDC_KILL_SOUNDS, false);
                  // A negative track is a valid number for the exchange and is stored as it is.
                  setText(d, IDC_CD_TRACK, "-1");
                  setColour(d, IDC_BACKGROUND_COLOUR, RGB(9, 8, 7));
                  // Checked last because it disables the background controls. The colour and the
                  // cleared tile check set above are still taken by OK, although their controls
                  // are disabled by then.
                  setChecked(d, IDC_FROM_MASTER_PAGE, true);
                  ok(d);
              }),
              app::IDOK);
    EXPECT_EQ(page.m_strName, "Outro");
    EXPECT_EQ(page.m_bFromFirstPage, 0);
    EXPECT_EQ(page.m_bTile, 0);
    EXPECT_EQ(page.m_strWave, "music.wav");
    EXPECT_EQ(page.m_bLoopWave, 1);
    EXPECT_EQ(page.m_bKillSounds, 0);
    EXPECT_EQ(page.m_nCDTrack, -1);
    EXPECT_EQ(page.m_crBackground, RGB(9, 8, 7));
    EXPECT_EQ(page.m_bFromMasterPage, 1);
}

// Each row is a pair of stored flags plus the first page argument. The act checks the state at
// opening, then after "From Master Page" is switched on and off again.
TEST_F(PageDialogs, TheBackgroundChoicesEnableTheOwnBackground)
{
    const int background[] = {IDC_BACKGROUND_COLOUR, IDC_LOAD_IMAGE, IDC_ERASE_BACKGROUND, IDC_TILE};
    struct Row {
        const char* name;
        bool firstPage;
        std::int32_t fromFirst;
        std::int32_t fromMaster;
        bool firstShown;
        bool firstOn;
        bool backgroundOn;
    };
    // The master flag wins over the first page flag: with both set, even the "From First Page" box
    // is off. On the first page itself the stored 1 is ignored, so its own background stays
    // enabled and the box is hidden, though not disabled.
    const Row rows[] = {
        {"own background", false, 0, 0, true, true, true},
        {"from the first page", false, 1, 0, true, true, false},
        {"from the master page", false, 0, 1, true, false, false},
        {"the first page itself", true, 1, 0, false, true, true},
        {"from both", false, 1, 1, true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        page.m_bFromFirstPage = row.fromFirst;
        page.m_bFromMasterPage = row.fromMaster;
        edit(
            [&](QDialog& d) {
                // isVisibleTo asks whether the box would show with the dialog, so the answer does
                // not depend on the dialog being on screen.
                EXPECT_EQ(control(d, IDC_FROM_FIRST_PAGE)->isVisibleTo(&d), row.firstShown);
                EXPECT_EQ(enabled(d, IDC_FROM_FIRST_PAGE), row.firstOn);
                for (int id : background)
                    EXPECT_EQ(enabled(d, id), row.backgroundOn) << id;
                // The flag is cleared in the dialog's own settings, not just hidden, so the
                // enabling that reads it treats the first page as having its own background.
                if (row.firstPage) {
                    EXPECT_EQ(static_cast<CPagePropertiesDlg&>(d).m_settings.m_bFromFirstPage, 0);
                }
                // Checking "From Master Page" switches them all off;
                // clearing it again gives the own background back only
                // when "From First Page" is clear.
                setChecked(d, IDC_FROM_MASTER_PAGE, true);
                EXPECT_FALSE(enabled(d, IDC_FROM_FIRST_PAGE));
                for (int id : background)
                    EXPECT_FALSE(enabled(d, id)) << id;
                setChecked(d, IDC_FROM_MASTER_PAGE, false);
                EXPECT_TRUE(enabled(d, IDC_FROM_FIRST_PAGE));
                // In the "from both" row the first page box is still checked here, so the four
                // controls stay off; in the "own background" row it is clear and they come back
                // on.
                for (int id : background)
                    EXPECT_EQ(enabled(d, id), !checked(d, IDC_FROM_FIRST_PAGE)) << id;
                cancel(d);
            },
            row.firstPage);
    }
}

// Load and erase write to the page inside the click, so the act can look at the page while the
// dialog is still open, and Cancel has nothing to undo them with.
TEST_F(PageDialogs, LoadingAndErasingTheBackgroundActAtOnce)
{
    f.ui().files = {picturePath};
    EXPECT_EQ(edit([&](QDialog& d) {
                  click(d, IDC_LOAD_IMAGE);
                  EXPECT_EQ(page.m_bHasImage, 1);
                  EXPECT_EQ(page.m_nBackgroundWidth, 40);
                  // Three bytes a pixel and no padding between rows: 40 * 30 * 3 = 3600 bytes.
                  EXPECT_EQ(page.m_pBackground.size(), 40u * 30u * 3u);
                  click(d, IDC_ERASE_BACKGROUND);
                  EXPECT_EQ(page.m_bHasImage, 0);
                  cancel(d);
              }),
              app::IDCANCEL);
    EXPECT_EQ(page.m_bHasImage, 0);
    EXPECT_EQ(f.ui().fileRequests.at(0).title, "Load Background bitmap");

    // The first dialog left the page without an image, so the 1 found after this Cancel can only
    // come from the second load. The typed name is dropped by the same Cancel.
    f.ui().files = {picturePath};
    edit([](QDialog& d) {
        click(d, IDC_LOAD_IMAGE);
        setText(d, IDC_PAGE_NAME, "Discarded");
        cancel(d);
    });
    EXPECT_EQ(page.m_bHasImage, 1) << "the loaded image stays after Cancel";
    EXPECT_EQ(page.m_strName, "Intro");
}

TEST_F(PageDialogs, OkTakesTheTileFlagFromTheDialogAfterALoadSwitchedItOff)
{
    // A picture larger than the page both ways is cut and switches tiling
    // off on the page; the dialog's check still says tile.
    page.m_nPageWidth = 20;
    // With the page at 20 by 10 the 40 by 30 picture is too large in both directions, and the
    // stored width comes out as 20.
    page.m_nPageHeight = 10;
    f.ui().files = {picturePath};
    edit([&](QDialog& d) {
        click(d, IDC_LOAD_IMAGE);
        // The load clears the flag on the page only. The dialog still holds the 1 it copied at
        // opening, and OK writes that 1 back over the 0.
        EXPECT_EQ(page.m_bTile, 0);
        EXPECT_TRUE(checked(d, IDC_TILE));
        ok(d);
    });
    EXPECT_EQ(page.m_bTile, 1);
    EXPECT_EQ(page.m_nBackgroundWidth, 20);
}

TEST_F(PageDialogs, AWaveBelowTheProgramFolderIsStoredRelativeToIt)
{
    // The module path is shared by the whole test program, so it is kept here and put back at the
    // end; otherwise later tests would see this folder.
    const std::string savedModule = win::modulePath();
    win::setModulePath("\\apps\\Player\\korvantis");
    struct Row {
        const char* name;
        std::optional<QString> chosen;
        const char* stored;
    };
    // The program folder is \apps\Player. It is matched without regard to case, and the rest of
    // the path keeps its own spelling: /APPS/player/Music/Theme.wav becomes
    // <SrcDir>\Music\Theme.wav. PlayerData begins with the same letters but the folder name does
    // not end there, so that path stays whole. A cancelled choice stores an empty name.
    const Row rows[] = {
        {"in a subfolder, any case", QStringLiteral("/APPS/player/Music/Theme.wav"), "<SrcDir>\\Music\\Theme.wav"},
        {"in a sibling folder with the same beginning", QStringLiteral("/apps/PlayerData/a.wav"),
         "\\apps\\PlayerData\\a.wav"},
        {"elsewhere", QStringLiteral("/media/b.wav"), "\\media\\b.wav"},
        {"cancelled", std::nullopt, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set afresh for each row, so the cancelled row proves that the old name is really
        // cleared.
        page.m_strWave = "old.wav";
        f.ui().files = {row.chosen};
        edit([](QDialog& d) {
            click(d, IDC_BROWSE_WAVE);
            ok(d);
        });
        EXPECT_EQ(page.m_strWave, row.stored);
        EXPECT_EQ(f.ui().fileRequests.back().title, "Open Wave file");
    }
    win::setModulePath(savedModule);
}

// The exchange runs in a fixed order and stops at the first value it cannot read: the name comes
// before the track number, the master flag and the colour after it. Moving a field in that order
// changes what a failed exchange leaves behind.
TEST_F(PageDialogs, ABadTrackNumberStopsTheExchangeBeforeTheMasterFlagAndTheColour)
{
    page.m_bFromMasterPage = 0;
    edit([&](QDialog& d) {
        auto& dlg = static_cast<CPagePropertiesDlg&>(d);
        setText(d, IDC_PAGE_NAME, "Taken first");
        setText(d, IDC_CD_TRACK, "two");
        setColour(d, IDC_BACKGROUND_COLOUR, RGB(50, 50, 50));
        // The check handler takes the control values first: it shows the
        // message and goes on with the members as far as they were taken.
        click(d, IDC_FROM_MASTER_PAGE);
        EXPECT_EQ(f.ui().texts(), std::vector<QString>{app::integerParseMessage()});
        EXPECT_EQ(dlg.m_settings.m_strName, "Taken first");
        // The click has already checked the box, but the exchange stopped before reaching it, so
        // member and control disagree until the track is corrected.
        EXPECT_EQ(dlg.m_settings.m_bFromMasterPage, 0);
        EXPECT_EQ(dlg.m_settings.m_crBackground, RGB(1, 1, 1));
        EXPECT_TRUE(enabled(d, IDC_TILE)) << "enabled by the member, which kept 0";
        // The track still reads "two", so OK fails on the same field and the dialog stays open for
        // the correction below.
        ok(d);
        EXPECT_EQ(d.result(), -1) << "OK stays at the message";
        setText(d, IDC_CD_TRACK, "4");
        ok(d);
    });
    EXPECT_EQ(page.m_nCDTrack, 4);
    // The box kept its check from the earlier click, so the first exchange that runs to the end
    // takes it, along with the colour.
    EXPECT_EQ(page.m_bFromMasterPage, 1);
    EXPECT_EQ(page.m_crBackground, RGB(50, 50, 50));
}

TEST_F(PageDialogs, TheMasterPageDialogChangesOnlyColourAndTiling)
{
    // With this name the same EditProperties call opens dialog 218 instead of 159, which is why
    // the act is queued here and not through edit.
    page.m_strName = "Master Page 000";
    page.m_strWave = "keep.wav";
    f.ui().files = {picturePath};
    f.expect("218", [&](QDialog& d) {
        EXPECT_TRUE(checked(d, IDC_TILE));
        setChecked(d, IDC_TILE, false);
        setColour(d, IDC_BACKGROUND_COLOUR, RGB(4, 5, 6));
        click(d, IDC_LOAD_IMAGE);
        // Loading acts at once in this dialog too, before OK is pressed.
        EXPECT_EQ(page.m_bHasImage, 1);
        ok(d);
    });
    EXPECT_EQ(page.EditProperties(nullptr, false), app::IDOK);
    EXPECT_EQ(page.m_bTile, 0);
    EXPECT_EQ(page.m_crBackground, RGB(4, 5, 6));
    EXPECT_EQ(page.m_strName, "Master Page 000");
    EXPECT_EQ(page.m_strWave, "keep.wav");
}

} // namespace
