// The document's three commands end to end: the check dialog then the files,
// Reduce size with its boxes, and Path Replace, reached through their ids.

#include "DistributionFixtures.h"
#include "TestSupport.h"

#include "distribution/DistributionCommands.h"
#include "distribution/ProjectCheck.h"
#include "distribution/dialogs/CheckProjectDlg.h"
#include "distribution/dialogs/PathReplaceDlg.h"
#include "editor/frame/BrimletDocCommands.h"
#include "model/BrimletDoc.h"
#include "platform/services/Profile.h"
#include "platform/win/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace model;
using namespace distribution;

namespace {

// Runs the commands in one process, with dialogs and messages answered by the recorder m_ui. A
// small tree under m_dir stands for the installed program, its Player folder and the destination
// "out".
class Commands : public testing::Test {
protected:
    void SetUp() override
    {
        // Remembered destinations and choices are read from the settings, so each test starts
        // without those of another.
        QSettings(QStringLiteral("Korvantis"), QStringLiteral("Korvantis")).clear();
        // The program runs from the temporary folder, with its Player folder.
        win::setModulePath(win::windowsPath(m_dir.filePath(QStringLiteral("korvantis"))));
        QDir().mkpath(m_dir.filePath(QStringLiteral("Player")));
        for (const char* name : {"player.exe", "playerds.exe", "autorun.exe", "autorun.inf", "player.bin"})
            kvtest::writeFile(m_dir.filePath(QStringLiteral("Player/") + QLatin1String(name)), name);
        QDir().mkpath(m_dir.filePath(QStringLiteral("out")));
    }
    // The module path is shared by the whole process and must not keep pointing into the temporary
    // folder once that is gone.
    void TearDown() override { win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath())); }

    QString out(const char* name) const { return m_dir.filePath(QStringLiteral("out/") + QLatin1String(name)); }

    // Makes a new command object for each call, so whatever has to last from one command to the
    // next must live in the document or the profile. The result tells whether the id was handled,
    // not whether the user went through with it.
    bool route(int id)
    {
        distribution::DistributionCommands commands(doc);
        return app::routeCommand({&commands}, id);
    }

    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_ui;
    CBrimletDoc doc;
};

TEST_F(Commands, DistributeStartsFromTheProfileAndWritesTheFiles)
{
    app::Profile::writeString("Export", "Path", out("autorun.exe").toStdString());
    app::Profile::writeInt("Export", "StandAlone", 1);
    // The sound stays an outside file, which is what the closing message counts as one WAV file to
    // copy.
    doc.m_pageManager.m_pPages.front()->m_strWave = "<SrcDir>\\music.wav";
    // Called when the command opens its dialog. The values are checked before OnOK, so they are
    // the ones taken from the profile.
    m_ui.ui().onModal = [&](QDialog& dialog) {
        // A cast to a reference throws when another dialog is opened, so the wrong dialog cannot
        // pass unnoticed.
        auto& check = dynamic_cast<CCheckProjectDlg&>(dialog);
        EXPECT_EQ(check.m_strPath, out("autorun.exe"));
        EXPECT_EQ(check.m_bStandAlone, 1);
        EXPECT_EQ(check.m_nPlayer, PLAYER_AUTO);
        check.OnOK();
    };
    EXPECT_TRUE(route(distribution::ID_DISTRIBUTE_FILES));
    // The profile asks for a stand-alone file, yet with the Auto player the separate files are
    // written, autorun.kvx included.
    for (const char* name : {"player.exe", "playerds.exe", "autorun.exe", "autorun.inf", "autorun.kvx"})
        EXPECT_TRUE(QFile::exists(out(name))) << name;
    EXPECT_EQ(kvtest::readFile(out("autorun.exe")), QByteArray("autorun.exe"));
    EXPECT_EQ(m_ui.ui().texts(),
              (std::vector<QString>{QStringLiteral("The player files and KVX file were created in\n") +
                                    m_dir.filePath(QStringLiteral("out")) +
                                    QStringLiteral("\n\nDon't forget to copy 1 WAV files to your destination")}));
    // The remembered choice stays 1 although this distribution did not make a stand-alone file.
    EXPECT_EQ(app::Profile::getInt("Export", "StandAlone", -1), 1);
}

// The dialog offers the destination of the last distribution, maybe of
// another project: taken as it is, it is asked for as Locate's dialog asks.
TEST_F(Commands, ARememberedDestinationThatExistsIsAskedForAndAChosenOneIsNot)
{
    const QString question = out("autorun.exe") + QStringLiteral(" already exists.\nDo you want to replace it?");
    const struct {
        const char* name;
        bool locate;
        // Answers to the message boxes in order. The last row has none, because no question is
        // expected there.
        std::deque<int> answers;
        bool made;
    } rows[] = {
        {"remembered, answered no", false, {app::IDNO}, false},
        {"remembered, answered yes", false, {app::IDYES}, true},
        {"chosen again with Locate", true, {}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(out("autorun.kvx"));
        // The foreign file and the remembered path are set up again for every row, since a row
        // that goes through replaces the file.
        kvtest::writeFile(out("autorun.exe"), "another project's player");
        app::Profile::writeString("Export", "Path", out("autorun.exe").toStdString());
        m_ui.ui().messages.clear();
        m_ui.ui().answers = row.answers;
        if (row.locate)
            m_ui.ui().files.push_back(out("autorun.exe"));
        // Locate runs first where the row asks for it and takes the file queued above. Choosing
        // the same path again is what makes the later question unnecessary.
        m_ui.ui().onModal = [&](QDialog& dialog) {
            auto& check = dynamic_cast<CCheckProjectDlg&>(dialog);
            if (row.locate)
                check.OnLocate();
            check.OnOK();
        };
        EXPECT_TRUE(route(distribution::ID_DISTRIBUTE_FILES));
        const std::vector<QString> texts = m_ui.ui().texts();
        // One text for the question unless Locate was used, and one for the report if files were
        // made: 1 for "no", 2 for "yes" and 1 for Locate.
        ASSERT_EQ(texts.size(), std::size_t(row.locate ? 0 : 1) + (row.made ? 1 : 0));
        if (!row.locate) {
            EXPECT_EQ(texts.front(), question);
        }
        // "player.exe" as content shows that the standard player was put in place under the name
        // autorun.exe. After "no" the foreign file is untouched.
        EXPECT_EQ(kvtest::readFile(out("autorun.exe")),
                  row.made ? QByteArray("player.exe") : QByteArray("another project's player"));
        EXPECT_EQ(QFile::exists(out("autorun.kvx")), row.made);
    }
}

TEST_F(Commands, DistributeCancelledDoesNothing)
{
    app::Profile::writeString("Export", "Path", out("autorun.exe").toStdString());
    m_ui.ui().modalAnswers.push_back(app::IDCANCEL);
    // A cancelled dialog still counts as a handled command, so route returns true.
    EXPECT_TRUE(route(distribution::ID_DISTRIBUTE_FILES));
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("out"))).isEmpty());
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(Commands, ReduceSizeAsksThenReports)
{
    CPage& page = *doc.m_pageManager.m_pPages.front();
    // The originals take 100 x 100 x 3 and 200 x 50 x 3 bytes, 30000 each. Together 60000 / 1024
    // is 58.6, reported below as 58 kB.
    CGraphicObject& a = kvtest::addProcessedBitmap(page, "A", 100, 100, 10, 10);
    kvtest::addProcessedBitmap(page, "B", 200, 50, 10, 10);

    m_ui.ui().answers.push_back(app::IDCANCEL);
    EXPECT_TRUE(route(distribution::ID_REDUCE_SIZE));
    // After Cancel the bitmap still shows its working image, style 1, and still has it.
    EXPECT_EQ(a.m_nStyle, 1);
    EXPECT_TRUE(a.HasImage(1));
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_EQ(m_ui.ui().messages[0].style, unsigned(app::MB_OKCANCEL));
    EXPECT_EQ(m_ui.ui().messages[0].text,
              QStringLiteral("This will remove all unused temporay bitmaps from the project.\nYou will be not able to "
                             "Restore original size/effect of the bitmaps anymore.\nIt is a good idea to make a backup "
                             "copy of the project before you click OK.\nDo you want to continue?"));

    m_ui.ui().messages.clear();
    // No answer is queued this time, and the recorder's default lets the command go on, so a
    // second message reports the result.
    EXPECT_TRUE(route(distribution::ID_REDUCE_SIZE));
    // With the original gone, the working image has become the only one and the style falls back
    // to 0.
    EXPECT_EQ(a.m_nStyle, 0);
    ASSERT_EQ(m_ui.ui().messages.size(), 2u);
    EXPECT_EQ(m_ui.ui().messages[1].text,
              QStringLiteral("The file was reduced about 58 kB\nNow you can click File - Distribute files to "
                             "distribute your project."));
    EXPECT_FALSE(doc.isModified());
}

TEST_F(Commands, PathReplaceMarksTheDocumentOnlyWhenSomethingChanged)
{
    CPage& page = *doc.m_pageManager.m_pPages.front();
    page.m_strWave = "C:\\Sounds\\bg.wav";
    // The rows run in order on the same page. The first looks among the commands, where the
    // background sound does not belong, and must leave the path for the second to replace.
    const struct {
        const char* name;
        int kind;
        const char* path;
        bool modified;
    } rows[] = {
        {"nothing to replace among the commands", 0, "C:\\Sounds\\bg.wav", false},
        {"the background sound replaced", 1, "<SrcDir>\\bg.wav", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The flag is cleared for each row, so a mark seen afterwards comes from this row's
        // replacement.
        doc.setModifiedFlag(false);
        m_ui.ui().onModal = [&](QDialog& dialog) {
            auto& paths = dynamic_cast<CPathReplaceDlg&>(dialog);
            paths.m_nMode = row.kind;
            paths.m_bWholePath = 1;
            // The members set above are exchanged with the dialog before OnReplaceAll, so the
            // replacement runs with the row's choice.
            paths.DoDataExchange(false);
            paths.OnReplaceAll();
            // Both rows close the dialog with OK, so the modified flag has to follow from a
            // changed path and not from the way the dialog ended.
            paths.done(app::IDOK);
        };
        EXPECT_TRUE(route(distribution::ID_PATH_REPLACE));
        EXPECT_EQ(page.m_strWave, row.path);
        EXPECT_EQ(doc.isModified(), row.modified);
    }
}

TEST_F(Commands, OnlyTheirIdsAreHandled)
{
    distribution::DistributionCommands commands(doc);
    for (int id : {distribution::ID_PATH_REPLACE, distribution::ID_DISTRIBUTE_FILES, distribution::ID_REDUCE_SIZE})
        EXPECT_TRUE(app::routeUpdateCommandUi({&commands}, id).enabled()) << id;
    // An id that belongs to none of the three must be reported as not handled, so that routing can
    // offer it to another target.
    EXPECT_FALSE(app::routeCommand({&commands}, 32883));
}

// The editor's document asks the distribution commands after its own, once
// they are registered as its extension.
TEST_F(Commands, TheEditorsDocumentRoutesThemAsItsExtension)
{
    // The extension is registered on the class, before the document's command object is made, and
    // receives the document it is to work on.
    editor::BrimletDocCommands::AddExtension(
        [](CBrimletDoc& d) { return std::make_unique<distribution::DistributionCommands>(d); });
    editor::BrimletDocCommands documentCommands(doc);
    EXPECT_TRUE(app::routeUpdateCommandUi({&documentCommands}, distribution::ID_REDUCE_SIZE).enabled());
    // One of the editor's own ids is asked as well, to show that the extension adds to the
    // document's commands and does not replace them.
    EXPECT_TRUE(app::routeUpdateCommandUi({&documentCommands}, editor::ID_COMMENTS).enabled());
    // The command goes on only after OK, so this answer stops it. The recorded message is enough
    // to prove that the id reached the extension.
    m_ui.ui().answers = {app::IDNO};
    EXPECT_TRUE(app::routeCommand({&documentCommands}, distribution::ID_REDUCE_SIZE));
    EXPECT_FALSE(m_ui.ui().messages.empty()) << "Reduce size asked first";
}

} // namespace
