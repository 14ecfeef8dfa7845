// The commands of a release: what the page carries out itself through the
// shell, what it hands back to the window it runs in, and the exit.

#include "RecordingRunWindow.h"

#include "TestSupport.h"
#include "model/ObjectKinds.h"
#include "model/Page.h"
#include "platform/services/ShellExecute.h"
#include "platform/win/WinPath.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace model;

namespace {

// Runs release commands against recorders in place of the real shell and message boxes, so each
// test can compare launches, opened addresses and messages. Some tests call RunExternalCommand
// directly to see how a command is expanded and started. Others release the mouse over the single
// button, where the page either acts itself or hands a command and its parameter back through the
// output arguments. The recorders keep adding up within a test, so tables clear them before each
// row whose counts matter.
class PageRuntimeCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        kvtest::writeFile(m_dir.filePath(QStringLiteral("setup")), "#!/bin/sh\n");
        // A freshly written file has no execute right on POSIX systems, so it is granted here for
        // the file to count as a program.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("setup")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // This folder is what <SrcDir> stands for in the tests below.
        m_page.m_strProgramFolder = win::windowsPath(m_dir.path());
        auto object = std::make_unique<CGraphicObject>();
        object->m_nKind = KIND_HOTSPOT;
        object->m_bActions = 1;
        object->m_rect = {0, 0, 10, 10};
        // Read before the move, which leaves the local pointer empty; the page owns the object
        // from then on.
        m_button = object.get();
        m_page.m_pObjects.push_back(std::move(object));
    }

    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_ui;
    kvtest::LauncherScope m_launcherScope;
    // Points into the scope object above, which therefore has to be declared, and so constructed,
    // first.
    app::RecordingLauncher* m_launcher = &m_launcherScope.launcher();
    CPage m_page;
    CGraphicObject* m_button = nullptr;
};

} // namespace

TEST_F(PageRuntimeCommandTest, RunProgramExpandsTokensInTheFileAndItsArguments)
{
    // The two tokens end up in different forms: the program becomes a native path that can be
    // started, while the argument keeps its backslashes. The argument text is split at the space
    // into two entries.
    m_page.RunExternalCommand("<SrcDir>\\setup", "<SrcDir>\\data -q", CMD_RUNPROGRAM);
    ASSERT_EQ(m_launcher->programs.size(), 1u);
    EXPECT_EQ(m_launcher->programs[0].program, m_dir.filePath(QStringLiteral("setup")));
    EXPECT_EQ(m_launcher->programs[0].arguments,
              (QStringList{QString::fromStdString(win::windowsPath(m_dir.path()) + "\\data"), "-q"}));
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(PageRuntimeCommandTest, AddressesOpenThroughTheDesktop)
{
    m_page.RunExternalCommand("http://example.org", "", CMD_BROWSEWEB);
    m_page.RunExternalCommand("mailto:a@example.org", "", CMD_SENDEMAIL);
    m_page.RunExternalCommand("<SrcDir>", "", CMD_EXPLOREDISK);
    // Web, mail and folder commands all arrive in the same list of addresses, in the order of the
    // calls.
    ASSERT_EQ(m_launcher->urls.size(), 3u);
    EXPECT_EQ(m_launcher->urls[0], QUrl(QStringLiteral("http://example.org")));
    // The token is expanded first, and the resulting folder is then turned into a file URL.
    EXPECT_EQ(m_launcher->urls[2], QUrl::fromLocalFile(m_dir.path()));
}

TEST_F(PageRuntimeCommandTest, ShellFailuresAndNewWindowProjectsShowTheirMessages)
{
    struct Row {
        const char* name;
        std::string command;
        std::int32_t code;
        QString message;
        unsigned style;
    };
    // Which message appears depends on how much of the path exists: the folder of "missing" is
    // there, so the file is reported, while "nowhere" does not exist, so the path is. The
    // new-window text shows the command as written, with <SrcDir> not expanded.
    const Row rows[] = {
        {"missing file", "<SrcDir>\\missing", CMD_RUNPROGRAM, QStringLiteral("The specified file was not found. "),
         app::MB_OK | app::MB_ICONSTOP},
        {"missing folder", "<SrcDir>\\nowhere\\x", CMD_RUNPROGRAM,
         QStringLiteral("The specified path was not found. "), app::MB_OK | app::MB_ICONSTOP},
        {"new window", "<SrcDir>\\next.kvx", CMD_RUNPROJECT,
         QStringLiteral("During runtime this will execute <SrcDir>\\next.kvx\nin a new window..."), app::MB_OK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_ui.ui().messages.clear();
        m_page.RunExternalCommand(row.command, "", row.code);
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_EQ(m_ui.ui().messages[0].text, row.message);
        EXPECT_EQ(m_ui.ui().messages[0].style, row.style);
    }
    m_ui.ui().messages.clear();
    // The path is one that fails when run as a program, so an attempt to start it would show up as
    // a message.
    for (std::int32_t code : {CMD_NONE, CMD_EXIT, CMD_GOTOPAGE})
        m_page.RunExternalCommand("<SrcDir>\\missing", "", code);
    EXPECT_TRUE(m_ui.ui().messages.empty());
    // The list was never cleared in this test, so it also covers the failed launches of the table.
    EXPECT_TRUE(m_launcher->programs.empty());
}

TEST(PageCommandTexts, OnlyListedResultsHaveAText)
{
    EXPECT_STREQ(CPage::ShellErrorText(31), "There is no application associated with the given filename extension.");
    // ShellExecute reports success with results above 32, so 33 is no error at all. Results
    // without a text give an empty string and not null, which can be used without a check.
    for (int result : {1, 4, 6, 7, 9, 10, 12, 25, 33})
        EXPECT_STREQ(CPage::ShellErrorText(result), "") << result;
}

TEST_F(PageRuntimeCommandTest, HandsPageCommandsBackAndRunsTheRest)
{
    // The handed fields are what the caller gets back; messages and programs are what the page did
    // itself.
    struct Row {
        const char* name;
        int command;
        const char* text;
        const char* params;
        int handedCommand;
        const char* handedParam;
        std::vector<QString> messages;
        std::size_t programs;
    };
    // Commands for the window come back with their text unexpanded, so <SrcDir> is still in the
    // project path. Only the exact parameter NEW_WINDOW makes the page show the message, and then
    // the command is still handed back but with an empty text. Lower case or no parameter counts
    // as this window. A negative command is treated like none, and a program is started by the
    // page and hands back 0.
    const Row rows[] = {
        {"none", CMD_NONE, "ignored", "", 0, "", {}, 0},
        {"negative", -3, "ignored", "", 0, "", {}, 0},
        {"go to page", CMD_GOTOPAGE, "Intro", "", CMD_GOTOPAGE, "Intro", {}, 0},
        {"first page", CMD_FIRSTPAGE, "", "", CMD_FIRSTPAGE, "", {}, 0},
        {"minimize", CMD_MINIMIZE, "x", "", CMD_MINIMIZE, "x", {}, 0},
        {"project here", CMD_RUNPROJECT, "<SrcDir>\\b.kvx", "THIS_WINDOW", CMD_RUNPROJECT, "<SrcDir>\\b.kvx", {}, 0},
        {"project, lower case", CMD_RUNPROJECT, "b.kvx", "new_window", CMD_RUNPROJECT, "b.kvx", {}, 0},
        {"project, no parameters", CMD_RUNPROJECT, "b.kvx", "", CMD_RUNPROJECT, "b.kvx", {}, 0},
        {"project in a new window", CMD_RUNPROJECT, "b.kvx", "NEW_WINDOW", CMD_RUNPROJECT, "",
         {QStringLiteral("During runtime this will execute b.kvx\nin a new window...")}, 0},
        {"run program", CMD_RUNPROGRAM, "/bin/sh", "-x", 0, "", {}, 1},
        {"exit without window", CMD_EXIT, "", "", 0, "", {QStringLiteral("Unable to exit")}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_ui.ui().messages.clear();
        m_launcher->programs.clear();
        m_button->m_nCommand = row.command;
        m_button->m_strCommand = row.text;
        m_button->m_strParams = row.params;
        std::int32_t command = 0;
        // Has to be replaced even in rows that hand back no command, so a caller never acts on an
        // old text.
        std::string param = "stale";
        // The third argument is the window to close; it is null here, which is why the exit row
        // can only show its message.
        EXPECT_EQ(m_page.OnRunMouseUp(nullptr, {5, 5}, nullptr, &command, &param), m_button);
        EXPECT_EQ(command, row.handedCommand);
        EXPECT_EQ(param, row.handedParam);
        EXPECT_EQ(m_ui.ui().texts(), row.messages);
        EXPECT_EQ(m_launcher->programs.size(), row.programs);
    }
}

TEST_F(PageRuntimeCommandTest, ExitClosesTheWindowAndReleaseOverNothingHandsNothing)
{
    kvtest::RecordingRunWindow window;
    m_button->m_nCommand = CMD_EXIT;
    std::int32_t command = 0;
    // The exit is carried out on the window and not handed back, so the command stays 0. The
    // parameter output may be null.
    m_page.OnRunMouseUp(&window, {5, 5}, &window, &command, nullptr);
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(command, 0);
    EXPECT_TRUE(m_ui.ui().messages.empty());

    m_button->m_nCommand = CMD_NEXTPAGE;
    std::string param = "kept";
    // The point is outside the button. A page leaves the outputs untouched in this case, so the
    // caller has to set them beforehand.
    EXPECT_EQ(m_page.OnRunMouseUp(&window, {50, 50}, &window, &command, &param), nullptr);
    EXPECT_EQ(command, 0);
    EXPECT_EQ(param, "kept");
}
