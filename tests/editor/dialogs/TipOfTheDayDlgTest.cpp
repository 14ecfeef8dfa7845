// The Tip of the Day: reading tips.txt in turn across start-ups, what is
// skipped, the missing or tipless file, the profile section "Tip", and the
// picture area's pixels.

#include "TestSupport.h"

#include "editor/controls/Artwork.h"
#include "editor/dialogs/TipOfTheDayDlg.h"
#include "editor/resources/BitmapIds.h"
#include "platform/services/Profile.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using editor::CTipOfTheDayDlg;
using editor::IDB_LIGHTBULB;
using editor::loadBitmapResource;

namespace {

// The two texts appear in different places: this one is shown as the tip itself, the one below in
// a message box.
constexpr const char* kTipsMissing = "Tips file does not exist in the prescribed directory";
constexpr const char* kTipsTrouble = "Trouble reading the tips file";

// The tips path and the profile section outlive each dialog, so every test starts from a reset of
// both; a leftover position or time stamp would change which tip comes first.
class TipOfTheDayTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("tips.txt"));
        CTipOfTheDayDlg::SetTipsFilePath(path);
        // The switch is stored the other way round: 0 shows the tip at start-up, 1 keeps it away.
        app::Profile::writeInt("Tip", "StartUp", 0);
        app::Profile::writeInt("Tip", "FilePos", 0);
        app::Profile::writeString("Tip", "TimeStamp", "");
    }
    void TearDown() override { CTipOfTheDayDlg::SetTipsFilePath(QString()); }

    void writeTips(const QByteArray& bytes) { kvtest::writeFile(path, bytes); }

    // The tip the dialog of one start-up shows; the dialog goes afterwards.
    static std::string nextStartupTip()
    {
        // Each new dialog reads one tip and leaves the position behind it in the profile, so
        // repeated calls walk through the file as repeated start-ups would.
        CTipOfTheDayDlg dialog;
        return dialog.TipText();
    }
    static QString shownTip(const CTipOfTheDayDlg& dialog)
    {
        // Controls are found by object name, which is the control's number as text.
        return dialog.findChild<QLabel*>(QStringLiteral("1004"))->text();
    }

    QTemporaryDir folder;
    QString path;
    kvtest::UiRecorderScope ui;
};

TEST_F(TipOfTheDayTest, ThreeTipsInTurnAtThreeStartUpsThenTheFirstAgain)
{
    writeTips("First tip\nSecond tip\nThird tip\n");
    // TipText keeps the line end, while the label shows the tip without it.
    EXPECT_EQ(nextStartupTip(), "First tip\n");
    EXPECT_EQ(nextStartupTip(), "Second tip\n");
    EXPECT_EQ(nextStartupTip(), "Third tip\n");
    EXPECT_EQ(nextStartupTip(), "First tip\n");
    EXPECT_TRUE(ui.ui().messages.empty());
}

// A line is a tip only when its first character is neither a semicolon, a space, a tab nor a line
// end. Skipping goes on across the end of the file, as the third start-up shows.
TEST_F(TipOfTheDayTest, SkipsCommentsBlankAndIndentedLines)
{
    writeTips("; a comment\n"
              "\n"
              "  indented\n"
              "\tafter a tab\n"
              "Tip A\r\n"
              "\r\n"
              ";x\n"
              "Tip B");
    EXPECT_EQ(nextStartupTip(), "Tip A\r\n");
    // The last line has no line end and is still a full tip.
    EXPECT_EQ(nextStartupTip(), "Tip B");
    EXPECT_EQ(nextStartupTip(), "Tip A\r\n");
}

TEST_F(TipOfTheDayTest, NextTipShowsTheFollowingTipAndWraps)
{
    writeTips("One\nTwo\n");
    CTipOfTheDayDlg dialog;
    EXPECT_EQ(shownTip(dialog), QStringLiteral("One"));
    auto* next = dialog.findChild<QPushButton*>(QStringLiteral("1002"));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->isEnabled());
    // The button moves on within the open dialog and wraps at the end just as a new start-up does.
    next->click();
    EXPECT_EQ(shownTip(dialog), QStringLiteral("Two"));
    next->click();
    EXPECT_EQ(shownTip(dialog), QStringLiteral("One"));
}

// A piece holds at most 999 characters, and the rest of the line counts as the next tip: 1500
// characters come out as 999 and then 501 with the line end. Reading then goes on normally with
// the following line.
TEST_F(TipOfTheDayTest, ReadsALongLineNineHundredNinetyNineCharactersAtATime)
{
    const QByteArray longLine(1500, 'x');
    writeTips(longLine + "\nShort\n");
    EXPECT_EQ(nextStartupTip(), std::string(999, 'x'));
    EXPECT_EQ(nextStartupTip(), std::string(501, 'x') + "\n");
    EXPECT_EQ(nextStartupTip(), "Short\n");
}

TEST_F(TipOfTheDayTest, WhereReadingStarts)
{
    struct Row {
        const char* name;
        std::optional<int> filePos;
        std::optional<std::string> stamp; // nothing: the file's own
        const char* tip;
    };
    // "One" and its line end take bytes 0 to 3, so position 4 is the start of "Two". The file is
    // 14 bytes long, so 5000 lies past its end. In the last row 4 would be valid, but the stamp
    // does not match the file and the position is dropped.
    const Row rows[] = {
        {"at the stored position", 4, std::nullopt, "Two\n"},
        {"a position past the end starts at the top", 5000, std::nullopt, "One\n"},
        {"a replaced file starts at the top", 4, std::string("Mon Jan  1 00:00:00 2001"), "One\n"},
    };
    writeTips("One\nTwo\nThree\n");
    // Without a matching stamp the file would count as replaced, and the first row would start at
    // the top instead of at position 4.
    nextStartupTip(); // stores the file's time stamp
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.filePos)
            app::Profile::writeInt("Tip", "FilePos", *row.filePos);
        if (row.stamp)
            app::Profile::writeString("Tip", "TimeStamp", *row.stamp);
        EXPECT_EQ(nextStartupTip(), row.tip);
    }
    // The start-up that noticed the foreign stamp has written the file's own in its place.
    EXPECT_NE(app::Profile::getString("Tip", "TimeStamp", ""), "Mon Jan  1 00:00:00 2001");
    EXPECT_TRUE(ui.ui().messages.empty());
}

TEST_F(TipOfTheDayTest, WithoutAFileTheTextSaysSoAndNothingIsStored)
{
    // An arbitrary value that must still be there at the end; a missing file may not reset the
    // place reached.
    app::Profile::writeInt("Tip", "FilePos", 77);
    CTipOfTheDayDlg::SetTipsFilePath(folder.filePath(QStringLiteral("absent.txt")));
    {
        // The block ends the dialog before the profile is checked, so a write on closing would be
        // noticed as well.
        CTipOfTheDayDlg dialog;
        EXPECT_EQ(dialog.TipText(), kTipsMissing);
        EXPECT_EQ(shownTip(dialog), QString::fromLatin1(kTipsMissing));
        EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("1002"))->isEnabled());
    }
    EXPECT_EQ(app::Profile::getInt("Tip", "FilePos", -1), 77);
    EXPECT_TRUE(ui.ui().messages.empty());
}

// One full pass without a tip ends in an empty tip and one message. A negative position is
// reported the same way, unlike one past the end, which quietly starts at the top.
TEST_F(TipOfTheDayTest, AFileWithoutTipsOrABadPositionIsTrouble)
{
    struct Row {
        const char* name;
        QByteArray file;
        int filePos;
    };
    const Row rows[] = {
        {"only comments", "; one\n  two\n\n", 0},
        {"empty", "", 0},
        {"a negative position", "Tip\n", -5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui.ui().messages.clear();
        writeTips(row.file);
        // This start-up records the new file's stamp, so the position written below is used and
        // not thrown away as belonging to another file. Its own messages are cleared because the
        // first two files already cause trouble here.
        nextStartupTip(); // the file's stamp
        ui.ui().messages.clear();
        app::Profile::writeInt("Tip", "FilePos", row.filePos);
        EXPECT_EQ(nextStartupTip(), "");
        ASSERT_EQ(ui.ui().messages.size(), 1u);
        EXPECT_EQ(ui.ui().messages[0].text, QString::fromLatin1(kTipsTrouble));
    }
}

TEST_F(TipOfTheDayTest, CloseStoresTheStartUpSwitchEscapeDoesNot)
{
    writeTips("Only tip\n");
    struct Row {
        const char* name;
        bool checked;
        bool close;
        int stored;
    };
    // The stored value is the opposite of the check: unchecked gives 1, checked gives 0. The 7
    // written before each dialog is neither, so finding it again proves that Escape wrote nothing.
    const Row rows[] = {
        {"unchecked and closed", false, true, 1},
        {"checked and closed", true, true, 0},
        {"unchecked and escaped", false, false, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app::Profile::writeInt("Tip", "StartUp", 7);
        CTipOfTheDayDlg dialog;
        // Any value but 0 counts as switched off, so 7 opens with the box clear.
        EXPECT_FALSE(dialog.ShowsAtStartup());
        dialog.findChild<QCheckBox*>(QStringLiteral("1001"))->setChecked(row.checked);
        if (row.close)
            dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_EQ(app::Profile::getInt("Tip", "StartUp", -1), row.stored);
    }
}

TEST_F(TipOfTheDayTest, SwitchedOffAtStartUpItStillMovesOnOneTip)
{
    writeTips("One\nTwo\nThree\n");
    app::Profile::writeInt("Tip", "StartUp", 1);
    // No dialog is run, but "One" is used up all the same, so the next start-up gets "Two".
    CTipOfTheDayDlg::ShowTipAtStartup();
    EXPECT_TRUE(ui.ui().modalRuns.empty());
    EXPECT_EQ(nextStartupTip(), "Two\n");

    app::Profile::writeInt("Tip", "StartUp", 0);
    CTipOfTheDayDlg::ShowTipAtStartup();
    ASSERT_EQ(ui.ui().modalRuns.size(), 1u);
    EXPECT_EQ(ui.ui().modalRuns[0], QStringLiteral("110"));

    // The command shows it whatever the switch says.
    app::Profile::writeInt("Tip", "StartUp", 1);
    CTipOfTheDayDlg::ShowTipOfTheDay(nullptr);
    // The second run comes from the command, with the switch still off.
    EXPECT_EQ(ui.ui().modalRuns.size(), 2u);
}

// Compares real pixels: the bulb at the top left, white in the far corner, and the heading's dark
// pixels beside the bulb.
TEST_F(TipOfTheDayTest, PaintsTheBulbAndTheHeadingOnWhite)
{
    writeTips("One\n");
    CTipOfTheDayDlg dialog;
    QWidget* area = dialog.findChild<QWidget*>(QStringLiteral("1000"));
    ASSERT_NE(area, nullptr);
    dialog.show();
    // The area can be grabbed with its proper layout only once the window is really up.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The tip text lies over the area: hide it to see the area's own pixels.
    dialog.findChild<QLabel*>(QStringLiteral("1004"))->hide();
    // Both images are brought to the same format, since the comparison below is between whole
    // images and not just their look.
    const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bulb = loadBitmapResource(IDB_LIGHTBULB).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(0, 0, bulb.width(), bulb.height()), bulb);
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1), 0xFFFFFFFFu);

    // "Did you know..." right of the bulb, centred on the bulb's height.
    QRect ink;
    // Collects every dark pixel right of the bulb into one bounding rectangle. The limit of 128
    // leaves out the pale edges of smoothed letters.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = bulb.width(); x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    // An empty rectangle has no meaningful edges, so the position checks below need at least one
    // dark pixel.
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), bulb.width());
    EXPECT_LE(ink.left(), bulb.width() + 2);
    EXPECT_LT(ink.bottom(), bulb.height());
    // Three pixels of play allow for fonts whose letters do not sit exactly in the middle of their
    // line.
    EXPECT_LE(std::abs(ink.center().y() - bulb.height() / 2), 3);
}

} // namespace
