// The authoring tool's entry point.

#include "distribution/DistributionCommands.h"
#include "editor/BrimletApp.h"
#include "editor/BrimletDocCommands.h"
#include "editor/EditorScreens.h"
#include "editor/dialogs/EditorDialogs.h"
#include "model/ports/ModelServices.h"
#include "platform/app/AppServices.h"
#include "platform/app/CommandLine.h"
#include "platform/app/DisplayCheck.h"
#include "platform/app/IconCachingStyle.h"
#include "platform/app/SingleInstance.h"
#include "platform/win/WorkerThreads.h"
#include "player/RuntimeDlg.h"

#include <QApplication>
#include <QFontDatabase>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

QStringList argumentList(int argc, char** argv)
{
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list.push_back(QString::fromLocal8Bit(argv[i]));
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = argumentList(argc, argv);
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

    QApplication application(argc, argv);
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
    editor::CBrimletDocCommands::AddExtension(
        [](CBrimletDoc& doc) { return std::make_unique<distribution::DistributionCommands>(doc); });
    editor::CBrimletApp editorApp(arguments, app::SingleInstance::defaultServerName());
    return editorApp.Run();
}
