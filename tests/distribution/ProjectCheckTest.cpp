// The project check: its log line by line, its counts and its player choice
// for a table of projects.

#include "DistributionFixtures.h"

#include "TestSupport.h"

#include "distribution/ProjectCheck.h"
#include "editor/dialogs/ProgramFileChooser.h"
#include "platform/win/WinPath.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace model;
using namespace distribution;

namespace {

using Lines = std::vector<std::string>;
// Parentheses are needed here. With braces the 36 would be taken as a character, giving a string
// of two characters instead of 36 stars.
const std::string kStars(36, '*');

// The end of the log for a project without fixed paths. Rows put it after the lines specific to
// them.
Lines okTail()
{
    return {kStars, "", "Checking external paths OK"};
}

// The end of the log when fixed paths were found. The count is the number of errors logged above
// it, so a row with two error pairs passes 2.
Lines errorTail(int errors)
{
    return {kStars,
            "",
            "Fixed Paths were detected!",
            "ERRORS: " + std::to_string(errors),
            "",
            "Please go to 'Path Replace' in Project menu and replace",
            "fixed paths with relative paths using <SrcDir> or <SrcDrive>"};
}

// Starts with an empty line that sets it off from the result above it. The log is compared as a
// whole, so each line has to match the checker's text letter for letter.
const Lines kTempBitmapWarning = {"",
                                  "WARNING: The file has unused temporary bitmaps",
                                  "Temporary bitmaps are used for Restoring original bitmaps during designing.",
                                  "They are not necessary in distributed files.",
                                  "Removing temporary bitmaps will make the project file smaller.",
                                  "To remnove temporary bitmaps go to \"Reduce size\" in File menu."};

// Strings the parts together in the given order, so a row can name its own lines and reuse the
// shared endings.
Lines join(std::initializer_list<Lines> parts)
{
    Lines all;
    for (const Lines& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// One project and everything the check should report for it. The build function receives a fresh
// page manager and adds only what the row is about, which keeps the expected counts small enough
// to work out by hand.
struct Row {
    const char* name;
    std::function<void(CPageManager&)> build;
    Lines log;
    std::int32_t player;
    std::int32_t waves;
    std::int32_t videos;
    std::int32_t keptOriginals;
};

TEST(ProjectCheck, LogsCountsAndPlayerForEachProject)
{
    using namespace kvtest;
    // In these rows the player follows the background sound of a page: with one it is Auto, even
    // when the path is relative, and without one it stays Standard, even when objects have sounds.
    // The wave count takes in both sorts, fixed or not.
    const Row rows[] = {
        {"nothing outside", [](CPageManager& pm) { addObject(firstPage(pm), KIND_TEXT, "Text1"); },
         join({{"Checking project..."}, okTail()}), PLAYER_STANDARD, 0, 0, 0},
        {"relative background sound selects Auto",
         [](CPageManager& pm) { firstPage(pm).m_strWave = "<SrcDir>\\intro.wav"; },
         join({{"Checking project..."}, okTail()}), PLAYER_AUTO, 1, 0, 0},
        {"fixed background sound", [](CPageManager& pm) { firstPage(pm).m_strWave = "C:\\music\\bg.wav"; },
         join({{"Checking project...",
                "Error: Background Sound - Fixed path detected:", "   Page 1 : <Background Sound> : C:\\music\\bg.wav"},
               errorTail(1)}),
         PLAYER_AUTO, 1, 0, 0},
        {"run program with fixed command and parameters gives two errors",
         [](CPageManager& pm) {
             addCommand(firstPage(pm), "Setup", CMD_RUNPROGRAM, "D:\\setup.exe", "/dir=E:\\target");
         },
         join({{"Checking project...",
                "Error: External Commands - Fixed path detected:", "   Page 1 : Setup : D:\\setup.exe",
                "Error: External Commands - Fixed path detected:", "   Page 1 : Setup : /dir=E:\\target"},
               errorTail(2)}),
         PLAYER_STANDARD, 0, 0, 0},
        {"explore disk with a relative command, fixed parameters only",
         [](CPageManager& pm) { addCommand(firstPage(pm), "Disk", CMD_EXPLOREDISK, "<SrcDrive>\\", "C:\\x"); },
         join({{"Checking project...", "Error: External Commands - Fixed path detected:", "   Page 1 : Disk : C:\\x"},
               errorTail(1)}),
         PLAYER_STANDARD, 0, 0, 0},
        {"hidden actions: the command is not checked, the sound is",
         [](CPageManager& pm) {
             // The last argument hides the object's actions. The command has a drive path and
             // would be an error otherwise, so the single error for the sound shows that only the
             // command is skipped.
             CGraphicObject& o = addCommand(firstPage(pm), "Quiet", CMD_RUNPROGRAM, "C:\\run.exe", {}, false);
             o.m_strOverSound = "C:\\over.wav";
         },
         join(
             {{"Checking project...", "Error: Sound Action - Fixed path detected:", "   Page 1 : Quiet : C:\\over.wav"},
              errorTail(1)}),
         PLAYER_STANDARD, 1, 0, 0},
        {"commands other than run and explore are not checked",
         [](CPageManager& pm) {
             // All three strings have a drive path and would fail if they were checked. The clean
             // log shows that the kind of command decides first, and the path is looked at only
             // afterwards.
             CPage& page = firstPage(pm);
             addCommand(page, "Web", CMD_BROWSEWEB, "C:\\index.html");
             addCommand(page, "Other", CMD_RUNPROJECT, "C:\\other.kvx");
             addCommand(page, "Go", CMD_GOTOPAGE, "C:\\page");
         },
         join({{"Checking project..."}, okTail()}), PLAYER_STANDARD, 0, 0, 0},
        {"CD click sounds are logged and not counted; CD: inside a path is a wave",
         [](CPageManager& pm) {
             // Only CD:5 is taken as a CD track. In music\CD:5.wav the mark is not at the start,
             // and cd:3 is in lower case, so both count as waves, which makes two. Neither is an
             // error, since no slash or backslash follows the colon.
             CPage& page = firstPage(pm);
             addObject(page, KIND_TEXTBUTTON, "Track").m_strClickSound = "CD:5";
             addObject(page, KIND_TEXTBUTTON, "Music").m_strClickSound = "music\\CD:5.wav";
             addObject(page, KIND_TEXTBUTTON, "Lower").m_strClickSound = "cd:3";
         },
         join({{"Checking project...", "Sound Action (Play CD Audio Track)"}, okTail()}), PLAYER_STANDARD, 2, 0, 0},
        {"drive paths are fixed; token, UNC and bare paths are not",
         [](CPageManager& pm) {
             // All four sounds count as waves, but only the one with a drive is an error. The
             // count says how many sounds there are, not how many are wrong.
             CPage& page = firstPage(pm);
             addObject(page, KIND_HOTSPOT, "A").m_strClickSound = "C:\\sound.wav";
             addObject(page, KIND_HOTSPOT, "B").m_strClickSound = "<SrcDir>\\sound.wav";
             addObject(page, KIND_HOTSPOT, "C").m_strClickSound = "\\\\server\\share\\a.wav";
             addObject(page, KIND_HOTSPOT, "D").m_strClickSound = "sound.wav";
         },
         join({{"Checking project...", "Error: Sound Action - Fixed path detected:", "   Page 1 : A : C:\\sound.wav"},
               errorTail(1)}),
         PLAYER_STANDARD, 4, 0, 0},
        {"videos count whether fixed or not",
         [](CPageManager& pm) {
             // Two videos are counted and one is reported, for the same reason as with sounds:
             // counting does not depend on the path.
             CPage& page = firstPage(pm);
             addVideo(page, "Intro", "C:\\video\\intro.avi");
             addVideo(page, "Outro", "<SrcDir>\\outro.avi");
         },
         join({{"Checking project...",
                "Error: Fixed path in Video Object detected:", "   Page 1 : Intro : C:\\video\\intro.avi"},
               errorTail(1)}),
         PLAYER_STANDARD, 0, 2, 0},
        {"style-1 bitmaps and clones are counted and warned about after the result",
         [](CPageManager& pm) {
             // Two of the four objects count: the processed bitmap and the clone, both bitmaps of
             // style 1. Plain is left out for its style 0, and the bitmap button for its kind,
             // although its style is 1.
             CPage& page = firstPage(pm);
             addProcessedBitmap(page, "Photo", 2, 2, 2, 2);
             CGraphicObject& clone = addObject(page, KIND_BITMAP, "Clone");
             clone.m_bClone = 1;
             clone.m_nStyle = 1;
             addObject(page, KIND_BITMAP, "Plain").m_nStyle = 0;
             addObject(page, KIND_BITMAPBUTTON, "Button").m_nStyle = 1;
         },
         join({{"Checking project..."}, okTail(), kTempBitmapWarning}), PLAYER_STANDARD, 0, 0, 2},
        {"one object's steps in order: command, over sound, click sound, video",
         [](CPageManager& pm) {
             // All four strings are fixed, so the log shows the complete order within one object.
             // The actions are switched on by hand because a command is checked only when they are
             // shown.
             CGraphicObject& o = addVideo(firstPage(pm), "All", "E:\\v.avi");
             o.m_bActions = 1;
             o.m_nCommand = CMD_RUNPROGRAM;
             o.m_strCommand = "C:\\a.exe";
             o.m_strOverSound = "C:\\o.wav";
             o.m_strClickSound = "C:\\c.wav";
         },
         join({{"Checking project...", "Error: External Commands - Fixed path detected:", "   Page 1 : All : C:\\a.exe",
                "Error: Sound Action - Fixed path detected:", "   Page 1 : All : C:\\o.wav",
                "Error: Sound Action - Fixed path detected:", "   Page 1 : All : C:\\c.wav",
                "Error: Fixed path in Video Object detected:", "   Page 1 : All : E:\\v.avi"},
               errorTail(4)}),
         PLAYER_STANDARD, 2, 1, 0},
        {"pages in order, each page's sound before its objects; the master layers are not checked",
         [](CPageManager& pm) {
             // The second page gets its object before its background sound, yet the log lists the
             // sound first, so the order comes from the check and not from how the project was
             // built.
             addObject(firstPage(pm), KIND_HOTSPOT, "First").m_strOverSound = "C:\\1.wav";
             CPage& second = addPage(pm, "Second");
             addObject(second, KIND_HOTSPOT, "Back").m_strOverSound = "C:\\2.wav";
             second.m_strWave = "C:\\bg2.wav";
             // The master page and the master layer get fixed paths as well. None appears in the
             // log or the counts: the three waves are 1.wav, bg2.wav and 2.wav, and the video
             // count stays 0.
             pm.MasterPage().m_strWave = "C:\\master.wav";
             addVideo(pm.MasterPage(), "MasterVideo", "C:\\m.avi");
             addObject(pm.MasterLayer(), KIND_HOTSPOT, "Top").m_strOverSound = "C:\\top.wav";
         },
         join({{"Checking project...", "Error: Sound Action - Fixed path detected:", "   Page 1 : First : C:\\1.wav",
                "Error: Background Sound - Fixed path detected:", "   Second : <Background Sound> : C:\\bg2.wav",
                "Error: Sound Action - Fixed path detected:", "   Second : Back : C:\\2.wav"},
               errorTail(3)}),
         PLAYER_AUTO, 3, 0, 0},
        {"files chosen on this machine are stored rooted at a backslash and are fixed",
         [](CPageManager& pm) {
             // One leading backslash makes a path fixed, while two mark a network share, which is
             // not. The shared clip therefore adds to the two videos but not to the errors.
             addObject(firstPage(pm), KIND_HOTSPOT, "Over").m_strOverSound = "\\home\\author\\sounds\\a.wav";
             addVideo(firstPage(pm), "Movie", "\\home\\author\\intro.avi");
             addVideo(firstPage(pm), "Shared", "\\\\server\\share\\clip.avi");
         },
         join({{"Checking project...",
                "Error: Sound Action - Fixed path detected:", "   Page 1 : Over : \\home\\author\\sounds\\a.wav",
                "Error: Fixed path in Video Object detected:", "   Page 1 : Movie : \\home\\author\\intro.avi"},
               errorTail(2)}),
         PLAYER_STANDARD, 1, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own page manager, so nothing built for one project reaches the counts
        // of the next.
        CPageManager pages;
        kvtest::firstPage(pages);
        row.build(pages);
        const ProjectCheckResult result = CheckProject(pages);
        EXPECT_EQ(result.lines, row.log);
        EXPECT_EQ(result.player, row.player);
        EXPECT_EQ(result.waveCount, row.waves);
        EXPECT_EQ(result.aviCount, row.videos);
        EXPECT_EQ(result.keptOriginals, row.keptOriginals);
    }
}

TEST(ProjectCheck, FixedPathsHaveADriveOrAreRootedAtOneBackslash)
{
    const struct {
        const char* path;
        bool fixed;
    } rows[] = {
        {"C:\\sound.wav", true},
        {"music\\x:\\a.wav", true},
        {"<SrcDir>\\sound.wav", false},
        {"<SrcDrive>\\a.wav", false},
        {"\\\\server\\share\\a.wav", false},
        {"sound.wav", false},
        {"C:sound.wav", false},
        {"http://host/a", false},
        {"", false},
        {"\\home\\author\\sounds\\a.wav", true},
        {"\\a.avi", true},
        {"\\", true},
        {"\\\\server\\share", false},
        {"\\\\", false},
        {"<SrcDrive>\\bin\\setup.exe", false},
        {"<SrcDir>intro.wav", false},
        {"x:<SrcDir>\\a.wav", false},
        {"sounds\\a.wav", false},
        {"/home/author/a.wav", true},
        {"/", true},
        {"C:/sound.wav", true},
        {"/dir=E:/target", true},
        {"//server/share/a.wav", false},
        {"\\/server/share", false},
        {"sounds/a.wav", false},
        {"<SrcDir>/a.wav", false},
        {"ftp://host/a", false},
        {"file:///C:/a.wav", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(IsFixedPath(row.path), row.fixed);
    }
}

// A path is judged by what the project stores, typed by hand or picked
// with the chooser (which stores a file below the program folder with
// "<SrcDir>" and any other with its slashes turned).
TEST(ProjectCheck, TypedAndChosenPathsAreJudgedAlike)
{
    kvtest::UiRecorderScope ui;
    // The chooser compares its answer with the program's folder, so the test sets a known one.
    // This is global state, and the last step of the test puts the real path back.
    win::setModulePath("\\opt\\korvantis\\korvantis");
    const struct {
        const char* name;
        // Stored exactly as written, without going through the chooser.
        std::string typed;
        // The chooser's answer, a native path; none where it cannot give one.
        const char* chosen;
        // The verdict on the typed text. A chosen file has the same one unless it lies below the
        // program folder, where the stored <SrcDir> makes it relative.
        bool fixed;
    } rows[] = {
        {"Windows drive path", "C:\\sounds\\a.wav", nullptr, true},
        {"Windows drive path with slashes", "C:/sounds/a.wav", nullptr, true},
        {"UNC path", "\\\\server\\share\\a.wav", nullptr, false},
        {"UNC path with slashes", "//server/share/a.wav", nullptr, false},
        {"Linux absolute path", "/home/a/s.wav", "/home/a/s.wav", true},
        {"Linux absolute program", "/usr/bin/xdg-open", "/usr/bin/xdg-open", true},
        {"below the program folder", "/opt/korvantis/sounds/a.wav", "/opt/korvantis/sounds/a.wav", true},
        {"relative path", "sounds/a.wav", nullptr, false},
        {"relative path with backslashes", "sounds\\a.wav", nullptr, false},
        {"<SrcDir>", "<SrcDir>\\sounds\\a.wav", nullptr, false},
        {"<SrcDir> with a slash", "<SrcDir>/sounds/a.wav", nullptr, false},
        {"<SrcDrive>", "<SrcDrive>\\bin\\a.wav", nullptr, false},
        {"<SrcDrive> with a slash", "<SrcDrive>/bin/a.wav", nullptr, false},
        {"empty", "", nullptr, false},
    };
    // Puts the same string into a command and a click sound of a new project and returns the
    // number of errors, so both checks have to agree on the path.
    const auto errorsFor = [](const std::string& stored) {
        CPageManager pages;
        CPage& page = kvtest::firstPage(pages);
        kvtest::addCommand(page, "Run", CMD_RUNPROGRAM, stored);
        kvtest::addObject(page, KIND_HOTSPOT, "Click").m_strClickSound = stored;
        return CheckProject(pages).errorCount;
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The command and the click sound: two errors for a fixed path.
        const int expected = row.fixed ? 2 : 0;
        EXPECT_EQ(errorsFor(row.typed), expected) << "typed " << row.typed;
        // Rows without a native path end here, as a chooser cannot return a relative path, a token
        // or a Windows drive on this system.
        if (!row.chosen)
            continue;
        // The answer has to be queued before the chooser runs, because the chooser takes it from
        // there instead of asking a user.
        ui.ui().files.push_back(QString::fromLatin1(row.chosen));
        const std::string stored = editor::ChooseProgramFile("Open", "All Files (*.*)|*.*||", "*.*");
        // A file below the program folder is stored relative to it.
        const bool below = stored.starts_with("<SrcDir>");
        // The slash at the end of the prefix keeps out a neighbouring folder whose name merely
        // begins the same way.
        EXPECT_EQ(below, std::string(row.chosen).starts_with("/opt/korvantis/"));
        // For /opt/korvantis/sounds/a.wav the typed text gives two errors, but the chosen file
        // gives none. The other chosen paths give two either way.
        EXPECT_EQ(errorsFor(stored), below ? 0 : expected) << "chosen " << stored;
    }
    // The loop uses only expectations that let the test continue, so a failed row does not keep
    // the module path from being restored for the tests that follow.
    win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath()));
}

} // namespace
