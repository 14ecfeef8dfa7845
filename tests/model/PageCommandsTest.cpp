/*
 * Runs a page's external commands and checks what reaches the launcher and the message box, so
 * that no real program or browser starts. The fixture puts a recording launcher in place of the
 * installed one and gives the page a temporary folder, which <SrcDir> stands for in the commands.
 * Most tests call RunExternalCommand and then read the recorded programs, URLs and messages; the
 * last checks the error texts without a page object.
 */
#include "TestSupport.h"

#include "model/ObjectKinds.h"
#include "model/Page.h"
#include "platform/media/ShellExecute.h"
#include "platform/win/WinPath.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PageCommands : public testing::Test {
protected:
    void SetUp() override
    {
        auto recording = std::make_unique<media::RecordingLauncher>();
        // The raw pointer must be taken before the move, because setLauncher then owns the object;
        // it stays usable until TearDown puts the previous launcher back.
        m_launcher = recording.get();
        m_previous = media::setLauncher(std::move(recording));
        kvtest::writeFile(m_dir.filePath(QStringLiteral("setup")), "#!/bin/sh\n");
        QFile::setPermissions(m_dir.filePath(QStringLiteral("setup")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The folder is stored in Windows form, so <SrcDir>\setup expands to one path with
        // backslashes throughout.
        m_page.m_strProgramFolder = win::windowsPath(m_dir.path());
    }
    void TearDown() override { media::setLauncher(std::move(m_previous)); }

    QTemporaryDir m_dir;
    CPage m_page;
    kvtest::UiRecorderScope m_ui;
    media::RecordingLauncher* m_launcher = nullptr;
    std::unique_ptr<media::Launcher> m_previous;
};

TEST_F(PageCommands, RunProgramExpandsTokensInTheFileAndItsArguments)
{
    m_page.RunExternalCommand("<SrcDir>\\setup", "<SrcDir>\\data -q", CMD_RUNPROGRAM);
    ASSERT_EQ(m_launcher->programs.size(), 1u);
    EXPECT_EQ(m_launcher->programs[0].program, m_dir.filePath(QStringLiteral("setup")));
    // The program arrives as a native path, but the argument text keeps its backslashes and is
    // split at the space into two entries.
    EXPECT_EQ(m_launcher->programs[0].arguments,
              (QStringList{QString::fromStdString(win::windowsPath(m_dir.path()) + "\\data"), "-q"}));
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(PageCommands, AddressesOpenThroughTheDesktop)
{
    m_page.RunExternalCommand("http://example.org", "", CMD_BROWSEWEB);
    m_page.RunExternalCommand("mailto:a@example.org", "", CMD_SENDEMAIL);
    m_page.RunExternalCommand("<SrcDir>", "", CMD_EXPLOREDISK);
    ASSERT_EQ(m_launcher->urls.size(), 3u);
    EXPECT_EQ(m_launcher->urls[0], QUrl(QStringLiteral("http://example.org")));
    EXPECT_EQ(m_launcher->urls[2], QUrl::fromLocalFile(m_dir.path()));
}

TEST_F(PageCommands, ShellFailuresAndNewWindowProjectsShowTheirMessages)
{
    struct Row {
        const char* name;
        std::string command;
        std::int32_t code;
        QString message;
        unsigned style;
    };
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
        // The recorder accumulates, so each row must start empty for the count of one to hold.
        m_ui.ui().messages.clear();
        m_page.RunExternalCommand(row.command, "", row.code);
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_EQ(m_ui.ui().messages[0].text, row.message);
        EXPECT_EQ(m_ui.ui().messages[0].style, row.style);
    }
    m_ui.ui().messages.clear();
    // The file is missing here too, yet these codes neither launch nor report anything.
    for (std::int32_t code : {CMD_NONE, CMD_EXIT, CMD_GOTOPAGE})
        m_page.RunExternalCommand("<SrcDir>\\missing", "", code);
    EXPECT_TRUE(m_ui.ui().messages.empty());
    EXPECT_TRUE(m_launcher->programs.empty());
}

TEST(PageCommandTexts, OnlyListedResultsHaveAText)
{
    EXPECT_STREQ(CPage::ShellErrorText(31), "There is no application associated with the given filename extension.");
    // Unlisted codes give an empty string rather than null, which EXPECT_STREQ would tell apart.
    for (int result : {1, 4, 6, 7, 9, 10, 12, 25, 33})
        EXPECT_STREQ(CPage::ShellErrorText(result), "") << result;
}

} // namespace
