#pragma once
// The program's command line, parsed with QCommandLineParser into one
// record as the framework's parser fills it: what the shell asks for (a new
// document, open or play a file, help, version) and whether the splash
// screen may show (not when started for embedding or automation).

#include <QString>
#include <QStringList>

namespace app {

struct CommandLineInfo {
    enum ShellCommand { FileNew, FileOpen, FilePlay, AppHelp, AppVersion, Error };

    ShellCommand m_nShellCommand = FileNew;
    QString m_strFileName;
    bool m_bShowSplash = true;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    // For Error: what was wrong.
    QString m_strError;
};

// `arguments` as QCoreApplication::arguments() gives them (program first).
CommandLineInfo parseCommandLine(const QStringList& arguments);
// The --help text.
QString commandLineHelp();
// The program's version as the About box says it ("1.3 build 250"), from
// the build's project version.
QString programVersion();
// The --version text.
QString versionText();

} // namespace app
