// Where the program finds the folders it ships: beside itself in a build
// tree, in the installation's library and data folders when installed.

#include "core/ProgramFiles.h"

#include "platform/win/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs both folder lookups through the four combinations of a folder beside the program and an
// installed one. Each pass builds a fresh usr/bin tree, points the module path at a program in it
// and compares the folder returned. The module path is process-wide state, so it has to be set
// before the lookup and put back after the loops.
TEST(ProgramFiles, BesideTheProgramElseInstalledElseBeside)
{
    struct Row {
        const char* name;
        bool beside;
        bool installed;
        bool expectInstalled;
    };
    const Row rows[] = {
        {"build tree", true, false, false},
        {"installation", false, true, true},
        {"both: the build tree wins", true, true, false},
        {"neither: named beside the program", false, false, false},
    };
    using Lookup = std::string (*)();
    const struct {
        const char* folder;
        const char* installed;
        Lookup lookup;
    } kinds[] = {{"Player", KV_INSTALLED_PLAYER_FOLDER, core::playerFolder},
                 {"Objects", KV_INSTALLED_OBJECTS_FOLDER, core::objectsFolder}};
    for (const auto& kind : kinds) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(kind.folder) + ": " + row.name);
            QTemporaryDir dir;
            const QString bin = dir.filePath(QStringLiteral("usr/bin"));
            const QString beside = bin + QLatin1Char('/') + QLatin1String(kind.folder);
            // The installed folder is relative to the program's own folder. cleanPath folds any
            // ".." parts, since the comparison below is on text.
            const QString installed = QDir::cleanPath(bin + QLatin1Char('/') + QLatin1String(kind.installed));
            QDir().mkpath(bin);
            if (row.beside)
                QDir().mkpath(beside);
            if (row.installed)
                QDir().mkpath(installed);
            win::setModulePath(win::windowsPath(bin + QStringLiteral("/korvantis")));
            EXPECT_EQ(kind.lookup(), win::windowsPath(row.expectInstalled ? installed : beside));
        }
    }
    // The temporary trees are gone by now, so later tests need the real program path again.
    win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath()));
}

} // namespace
