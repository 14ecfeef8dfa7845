// The authoring tool's entry point.

#include "distribution/DistributionCommands.h"
#include "editor/dialogs/EditorDialogs.h"
#include "editor/frame/BrimletApp.h"
#include "editor/frame/BrimletDocCommands.h"
#include "editor/frame/EditorScreens.h"
#include "model/ports/ModelServices.h"
#include "platform/framework/IconCachingStyle.h"
#include "platform/framework/SingleInstance.h"
#include "platform/services/AppServices.h"
#include "platform/services/CommandLine.h"
#include "platform/services/DisplayCheck.h"
#include "platform/services/TerminationSignals.h"
#include "platform/win/WorkerThreads.h"
#include "player/RuntimeDlg.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>

#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace model;

using editor::installEditorDialogs;

namespace {

// Decoded as the file system decodes names, so that a file named here is the
// file QFile opens. The first argument whose bytes that decoding cannot
// carry back (a name that is not valid UTF-8) goes to `lost`: it would name
// another file.
QStringList argumentList(int argc, char** argv, QByteArray& lost)
{
    QStringList list;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        list.push_back(QFile::decodeName(bytes));
        if (i > 0 && lost.isEmpty() && QFile::encodeName(list.back()) != bytes)
            lost = bytes;
    }
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    QByteArray lost;
    const QStringList arguments = argumentList(argc, argv, lost);
    if (!lost.isEmpty()) {
        std::fprintf(stderr,
                     "korvantis: the name \"%s\" is not valid UTF-8, and the program can open only files "
                     "whose names are; rename the file or its folder.\n",
                     qPrintable(QString::fromLatin1(lost.toPercentEncoding("/ "))));
        return 2;
    }
    const app::CommandLineInfo info = app::parseCommandLine(arguments);
    switch (info.m_nShellCommand) {
    case app::CommandLineInfo::AppHelp: std::fputs(qPrintable(app::commandLineHelp()), stdout); return 0;
    case app::CommandLineInfo::AppVersion: std::fputs(qPrintable(app::versionText()), stdout); return 0;
    case app::CommandLineInfo::Error:
        std::fprintf(stderr, "korvantis: %s\nTry 'korvantis --help'.\n", qPrintable(info.m_strError));
        return 2;
    default: break;
    }
    if (!app::checkDisplay("korvantis", "The editor and the player need"))
        return 1;

    app::DisplayOpening opening("korvantis", "The editor and the player need");
    QApplication application(argc, argv);
    opening.end();
    app::closeWindowsOnTermination();
    QApplication::setStyle(new app::IconCachingStyle);
    QApplication::setOrganizationName(QStringLiteral("Korvantis"));
    QApplication::setApplicationName(QStringLiteral("Korvantis"));
    // Reading the installed fonts takes milliseconds that building the window
    // overlaps: the first text measured waits only for what is left of it.
    std::jthread fonts([] { QFontDatabase::families(); });
    win::keepOffCallersCpu(fonts.native_handle());
    app::installServices(app::systemServices());
    installModelServices(playerServices());
    if (info.m_nShellCommand == app::CommandLineInfo::FilePlay)
        return playProjectFile(info.m_strFileName);
    editor::installEditorScreens();
    installEditorDialogs();
    editor::BrimletDocCommands::AddExtension(
        [](CBrimletDoc& doc) { return std::make_unique<distribution::DistributionCommands>(doc); });
    editor::CBrimletApp editorApp(arguments, app::SingleInstance::defaultServerName());
    return editorApp.run();
}
