// The command line: what the shell asks for and whether the splash may show.

#include "platform/services/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using app::CommandLineInfo;

// Each row is parsed on its own and all four results are compared, so a row also fixes what must
// stay unset, such as the file name after an error.
TEST(CommandLine, ArgumentsGiveTheShellCommand)
{
    struct Row {
        const char* name;
        QStringList arguments;
        CommandLineInfo::ShellCommand command;
        QString file;
        bool splash;
    };
    // The file may follow --play as its own argument or after an equals sign, where a space stays
    // part of the name. Only --embedding and --automation turn the splash off; help, version and
    // errors leave the flag true. Automation does not change the command: with a file it is still
    // FileOpen. Error rows expect an empty file name even when files were given, as with two
    // files.
    const Row rows[] = {
        {"nothing: a new project", {}, CommandLineInfo::FileNew, {}, true},
        {"a file opens in the editor", {QStringLiteral("tour.kvx")}, CommandLineInfo::FileOpen, QStringLiteral("tour.kvx"), true},
        {"--play plays", {QStringLiteral("--play"), QStringLiteral("tour.kvx")}, CommandLineInfo::FilePlay, QStringLiteral("tour.kvx"), true},
        {"--play=FILE", {QStringLiteral("--play=a b.kvx")}, CommandLineInfo::FilePlay, QStringLiteral("a b.kvx"), true},
        {"embedding: no splash", {QStringLiteral("--embedding")}, CommandLineInfo::FileNew, {}, false},
        {"automation with a file", {QStringLiteral("--automation"), QStringLiteral("x.kvx")}, CommandLineInfo::FileOpen, QStringLiteral("x.kvx"), false},
        {"help", {QStringLiteral("--help")}, CommandLineInfo::AppHelp, {}, true},
        {"-h", {QStringLiteral("-h")}, CommandLineInfo::AppHelp, {}, true},
        {"version", {QStringLiteral("--version")}, CommandLineInfo::AppVersion, {}, true},
        {"unknown option", {QStringLiteral("--frobnicate")}, CommandLineInfo::Error, {}, true},
        {"two files", {QStringLiteral("a.kvx"), QStringLiteral("b.kvx")}, CommandLineInfo::Error, {}, true},
        {"--play and a file", {QStringLiteral("--play"), QStringLiteral("a.kvx"), QStringLiteral("b.kvx")}, CommandLineInfo::Error, {}, true},
        {"--play without its file", {QStringLiteral("--play")}, CommandLineInfo::Error, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList arguments = row.arguments;
        // The parser expects the program name first, as in argv; without it the row's first
        // argument would stand in that place.
        arguments.prepend(QStringLiteral("korvantis"));
        const CommandLineInfo info = app::parseCommandLine(arguments);
        EXPECT_EQ(info.m_nShellCommand, row.command);
        EXPECT_EQ(info.m_strFileName, row.file);
        EXPECT_EQ(info.m_bShowSplash, row.splash);
        // The error text must be filled exactly when the command is Error, so callers can rely on
        // either one.
        EXPECT_EQ(info.m_strError.isEmpty(), row.command != CommandLineInfo::Error);
    }
}

TEST(CommandLine, HelpNamesTheOptions)
{
    const QString help = app::commandLineHelp();
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: korvantis [options] [FILE]")));
    // The option is streamed on failure because the loop would not otherwise show which one was
    // missing.
    for (const char* option : {"--help", "--version", "--play <FILE>", "--embedding"})
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    EXPECT_TRUE(app::versionText().startsWith(QStringLiteral("korvantis ")));
}

// --version says what the About box and the splash picture say.
TEST(CommandLine, VersionIsTheProgramsVersion)
{
    // The version text is the program name, a space, this version and a closing newline; the bare
    // version has no newline.
    EXPECT_EQ(app::programVersion(), QStringLiteral("1.3 build 250"));
    EXPECT_EQ(app::versionText(), QStringLiteral("korvantis 1.3 build 250\n"));
}

} // namespace
