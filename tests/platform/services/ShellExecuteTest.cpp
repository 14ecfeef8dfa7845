/*
 * Runs shellExecute on Windows-style paths against a real temporary folder, with a recording
 * launcher in place of the desktop. Executable files should end up in the launcher's program list,
 * while documents, folders and addresses end up in its URL list. A result above 32 means success,
 * as with the Windows call of that name; failures give specific codes.
 */
#include "TestSupport.h"

#include "platform/services/ShellExecute.h"
#include "platform/win/WinPath.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ShellExecute : public testing::Test {
protected:
    void SetUp() override
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Folder"));
        kvtest::writeFile(m_dir.filePath(QStringLiteral("Readme.txt")), "x");
        // The execute permission set below is what sets this file apart from the plain document;
        // the name has no extension to tell them apart.
        kvtest::writeFile(m_dir.filePath(QStringLiteral("tool")), "#!/bin/sh\n");
        QFile::setPermissions(m_dir.filePath(QStringLiteral("tool")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // Joins with a backslash, as a path saved on Windows would be. Tests pass names in another
    // case, such as TOOL for tool, so the lookup must find the real spelling.
    std::string stored(const char* name) const { return win::windowsPath(m_dir.path()) + "\\" + name; }

    QTemporaryDir m_dir;
    kvtest::LauncherScope m_scope;
    // Must stay declared after m_scope, since members are initialised in declaration order and
    // this points into it.
    app::RecordingLauncher* m_launcher = &m_scope.launcher();
};

TEST_F(ShellExecute, ProgramsGetAnArgumentListNeverAShell)
{
    // Quotes group words into one argument, and the semicolon arrives as ordinary text instead of
    // ending a command.
    EXPECT_GT(app::shellExecute("open", stored("TOOL"), "-a \"two words\" ; rm -rf x"), 32);
    ASSERT_EQ(m_launcher->programs.size(), 1u);
    EXPECT_EQ(m_launcher->programs[0].program, m_dir.filePath(QStringLiteral("tool")));
    EXPECT_EQ(m_launcher->programs[0].arguments,
              (QStringList{"-a", "two words", ";", "rm", "-rf", "x"}));
}

TEST_F(ShellExecute, DocumentsFoldersAndAddressesGoToTheDesktop)
{
    struct Row {
        const char* verb;
        std::string file;
        QUrl url;
    };
    const Row rows[] = {
        {"open", stored("readme.TXT"), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Readme.txt")))},
        {"explore", stored("folder"), QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Folder")))},
        {"open", "http://example.org/a", QUrl(QStringLiteral("http://example.org/a"))},
        {"open", "mailto:someone@example.org", QUrl(QStringLiteral("mailto:someone@example.org"))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // The launcher is shared by all rows, so the list is emptied for the size check to count
        // this row alone.
        m_launcher->urls.clear();
        EXPECT_GT(app::shellExecute(row.verb, row.file, ""), 32);
        ASSERT_EQ(m_launcher->urls.size(), 1u);
        EXPECT_EQ(m_launcher->urls[0], row.url);
    }
    EXPECT_TRUE(m_launcher->programs.empty());
}

TEST_F(ShellExecute, FailuresGiveThePlatformCodes)
{
    EXPECT_EQ(app::shellExecute("open", stored("missing.exe"), ""), app::SHELL_FILE_NOT_FOUND);
    // Here the folder itself is missing, which has its own code; above, only the file is.
    EXPECT_EQ(app::shellExecute("open", stored("nowhere\\missing.exe"), ""), app::SHELL_PATH_NOT_FOUND);
    EXPECT_EQ(app::shellExecute("explore", stored("Readme.txt"), ""), app::SHELL_FILE_NOT_FOUND);
    EXPECT_EQ(app::shellExecute("open", "", ""), app::SHELL_FILE_NOT_FOUND);
    // From here the launcher reports failure, so a document that exists still ends in an error.
    m_launcher->succeed = false;
    EXPECT_EQ(app::shellExecute("open", stored("Readme.txt"), ""), app::SHELL_NO_ASSOCIATION);
    EXPECT_TRUE(m_launcher->programs.empty());
}

} // namespace
