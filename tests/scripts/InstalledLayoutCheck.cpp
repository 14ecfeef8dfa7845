// Run by install-test.sh from a folder beside the bin folder of an
// installation (not by CTest directly): the lookups of the installed
// program, which finds its folders from its own, give the installed Player
// and Objects folders and the print module, and a distribution made from
// there holds the player files. The script names the folders it expects:
// KV_EXPECT_PLAYER_DIR, KV_EXPECT_OBJECTS_DIR, and KV_DISTRIBUTION_DIR,
// which receives an Auto distribution.

#include "TestSupport.h"

#include "distribution/Distributor.h"
#include "distribution/ProjectCheck.h"
#include "editor/resources/ShippedLibraries.h"
#include "model/BrimletDoc.h"
#include "platform/framework/Printing.h"
#include "platform/win/WinPath.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace model;
using namespace distribution;

namespace {

QString expected(const char* name)
{
    const QString path = qEnvironmentVariable(name);
    EXPECT_FALSE(path.isEmpty()) << name << " is not set";
    return QDir(path).canonicalPath();
}

TEST(InstalledLayout, TheProgramFindsItsFoldersFromItsOwn)
{
    EXPECT_EQ(QDir(Distributor::programPlayerFolder()).canonicalPath(), expected("KV_EXPECT_PLAYER_DIR"));
    for (const char* library : {editor::kClipArtLibrary, editor::kVideoLibrary, editor::kCloseLibrary}) {
        const QFileInfo file(win::nativePath(editor::ShippedLibraryPath(library)));
        EXPECT_TRUE(file.isFile()) << library;
        EXPECT_EQ(file.canonicalPath(), expected("KV_EXPECT_OBJECTS_DIR"));
    }
}

TEST(InstalledLayout, ThePrintModuleOpens)
{
    kvtest::UiRecorderScope ui;
    EXPECT_NE(app::newPrinter(), nullptr);
    EXPECT_TRUE(ui.ui().texts().empty());
}

TEST(InstalledLayout, ADistributionHoldsThePlayerFiles)
{
    kvtest::UiRecorderScope ui;
    CBrimletDoc doc;
    doc.m_nWidth = 320;
    doc.m_nHeight = 200;
    doc.m_pageManager.m_pPages.front()->m_strName = "Installed";
    const QString out = qEnvironmentVariable("KV_DISTRIBUTION_DIR");
    ASSERT_TRUE(QDir().mkpath(out));
    Distributor distributor(doc, Distributor::programPlayerFolder());
    ASSERT_TRUE(distributor.Distribute({out + QStringLiteral("/show.exe"), PLAYER_AUTO, false, 0, 0}));
    for (const char* name : {"player.exe", "playerds.exe", "autorun.exe"})
        EXPECT_TRUE(QFileInfo(out + QLatin1Char('/') + QLatin1String(name)).isExecutable()) << name;
    for (const char* name : {"autorun.inf", "autorun.kvx"})
        EXPECT_TRUE(QFileInfo(out + QLatin1Char('/') + QLatin1String(name)).isFile()) << name;
    ASSERT_EQ(ui.ui().texts().size(), 1u);
    EXPECT_TRUE(ui.ui().texts()[0].startsWith(QStringLiteral("The player files and KVX file were created in\n")));
}

} // namespace
