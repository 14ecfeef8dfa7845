// What is distributed actually plays: the distributed folder's player, the
// Auto launcher and the stand-alone file run as processes on the offscreen
// platform, show the project's first page and close cleanly.

#include "DistributionFixtures.h"
#include "TestSupport.h"

#include "core/StandAloneFile.h"
#include "distribution/Distributor.h"
#include "distribution/ProjectCheck.h"
#include "model/BrimletDoc.h"
#include "platform/win/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace model;
using namespace distribution;

namespace {

// The folder is a macro set by the build, so the tests run the players that were just built.
const QString kPlayerDir = QStringLiteral(KV_PLAYER_DIR);
// The page is painted in this colour and the screenshot is compared with it, so both sides have to
// use the same constant.
constexpr COLORREF kBackground = RGB(0, 128, 255);

// What one run of a program left behind. An exit code of -1 stands for a process that crashed, and
// a null screenshot for a picture that was never written.
struct PlayerRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
    QString errors;
    QImage screenshot;
};

// Builds a two-page project in memory for each test and offers helpers that start a program as a
// separate process and check what it showed. The tests distribute the project into folders under
// m_dir and run the result from there.
class DistributedPlayer : public testing::Test {
protected:
    void SetUp() override
    {
        // Saved settings are cleared first, so that values stored by an earlier test or run cannot
        // change what is distributed.
        QSettings(QStringLiteral("Korvantis"), QStringLiteral("Korvantis")).clear();
        // The editor runs from the build folder, beside its Player folder.
        win::setModulePath(win::windowsPath(QDir(kPlayerDir).absoluteFilePath(QStringLiteral("../korvantis"))));
        doc.m_strTitle = "Distributed show";
        doc.m_nWidth = 320;
        doc.m_nHeight = 200;
        CPage& page = *doc.m_pageManager.m_pPages.front();
        page.m_strName = "Welcome";
        page.m_crBackground = kBackground;
        // The rectangle spans 20 to 300 across and 60 to 180 down, which leaves the corners of the
        // page in the bare background colour that expectFirstPage samples.
        page.AddRectangle({20, 60, 300, 180}, RGB(250, 250, 240));
        page.AddText(30, 20)->m_strText = "Welcome to the distributed show";
        CGraphicObject* next = page.AddTextButton(200, 140, "Next page");
        next->m_nCommand = CMD_NEXTPAGE;
        doc.m_pageManager.NewPage()->m_strName = "Second";
        // A second page exists, so showing "Welcome" is a real choice. The project is left at its
        // first page before it is saved or distributed.
        doc.m_pageManager.GoToFirstPage();
    }
    // The module path belongs to the whole process, so it is set back to the test program for the
    // tests that follow.
    void TearDown() override { win::setModulePath(win::windowsPath(QCoreApplication::applicationFilePath())); }

    // Makes the folder under the temporary one and returns its path. mkpath also succeeds when the
    // folder is already there.
    QString folder(const QString& name) const
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return path;
    }

    // How a program is started: the sound driver, and the display it shows
    // on (offscreen unless an X server is named, none at all without one).
    struct Launch {
        QStringList arguments;
        QString audioDriver = QStringLiteral("dummy");
        QString display;
        bool withoutDisplay = false;
        // Milliseconds the player stays open before it closes itself. Without this a run that
        // works would last until the timeout in start.
        int closeAfterMs = 300;
        QString screenshot;
    };

    // Starts a program as a person would, with the player told to close
    // itself once it shows something.
    PlayerRun start(const QString& program, const Launch& launch)
    {
        const QString shot =
            launch.screenshot.isEmpty() ? m_dir.filePath(QStringLiteral("shot.png")) : launch.screenshot;
        // A picture from an earlier run would otherwise pass for this one's when the program fails
        // before it draws.
        QFile::remove(shot);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The display settings of whoever runs the tests are taken out, so the child sees only
        // what the launch asks for. With withoutDisplay nothing is put back, and the child finds
        // no display at all.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        // A named display needs the xcb platform together with DISPLAY; without a name, offscreen
        // draws into memory and needs no server.
        if (!launch.withoutDisplay)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       launch.display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        if (!launch.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), launch.display);
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), launch.audioDriver);
        env.insert(QStringLiteral("KORVANTIS_PLAYER_EXIT_AFTER_MS"), QString::number(launch.closeAfterMs));
        env.insert(QStringLiteral("KORVANTIS_PLAYER_SCREENSHOT"), shot);
        process.setProcessEnvironment(env);
        // The working directory is the temporary folder and not the program's own, so a player
        // that looked for its project in the current directory would fail here.
        process.setWorkingDirectory(m_dir.path());
        process.start(program, launch.arguments);
        PlayerRun run;
        // Waits up to a minute, far beyond the usual 300 ms of showing, so that a slow machine
        // does not fail the test while a hanging program still ends.
        run.finished = process.waitForFinished(60000);
        if (!run.finished)
            process.kill();
        // QProcess gives a meaningful exit code only after a normal exit, so a crash is recorded
        // as -1.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.output = QString::fromUtf8(process.readAllStandardOutput());
        run.errors = QString::fromUtf8(process.readAllStandardError());
        // A missing or unreadable file gives a null image, which the callers check for.
        run.screenshot = QImage(shot);
        return run;
    }
    PlayerRun start(const QString& program) { return start(program, Launch{}); }

    // Checks that a run ended by itself with code 0, reported the first page and drew it. The
    // ASSERT leaves only this helper, so the calling test goes on with its next row.
    void expectFirstPage(const PlayerRun& run)
    {
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, QStringLiteral("shown: page \"Welcome\"\n"));
        ASSERT_FALSE(run.screenshot.isNull());
        // The picture is one pixel larger each way than the 320 by 200 of the document.
        EXPECT_EQ(run.screenshot.size(), QSize(321, 201));
        const QColor expected(GetRValue(kBackground), GetGValue(kBackground), GetBValue(kBackground));
        // The points (10, 10) and (310, 190) lie outside the rectangle at opposite corners, so the
        // background must fill the whole page and not just its beginning.
        EXPECT_EQ(run.screenshot.pixelColor(10, 10), expected);
        EXPECT_EQ(run.screenshot.pixelColor(310, 190), expected);
    }

    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_ui;
    CBrimletDoc doc;
};

TEST_F(DistributedPlayer, TheProgramsPlayerFolderHoldsThePlayerFiles)
{
    // The module path contains "..", so both folders are made canonical before they are compared.
    EXPECT_EQ(QDir(Distributor::programPlayerFolder()).canonicalPath(), QDir(kPlayerDir).canonicalPath());
    for (const char* name : {"player.exe", "playerds.exe", "autorun.exe", "player.bin"})
        EXPECT_TRUE(QFileInfo(kPlayerDir + QLatin1Char('/') + QLatin1String(name)).isExecutable()) << name;
    EXPECT_TRUE(QFileInfo::exists(kPlayerDir + QStringLiteral("/autorun.inf")));
    // A project lying here could be played by mistake. Its absence also means that the test which
    // starts player.exe from this folder sees the file named in the arguments.
    EXPECT_FALSE(QFileInfo::exists(kPlayerDir + QStringLiteral("/autorun.kvx")));
}

TEST_F(DistributedPlayer, EveryDistributionShowsTheFirstPageAndCloses)
{
    const struct {
        const char* name;
        std::int32_t player;
        bool standAlone;
        const char* program;
    } rows[] = {
        {"standard player beside autorun.kvx", PLAYER_STANDARD, false, "autorun.exe"},
        {"stand-alone file", PLAYER_STANDARD, true, "show.exe"},
        {"DirectSound-only player", PLAYER_DIRECTSOUND, false, "autorun.exe"},
        {"Auto launcher", PLAYER_AUTO, false, "autorun.exe"},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a folder of its own, out0 to out3, so no row can pass with the files of
        // the one before.
        const QString out = folder(QStringLiteral("out%1").arg(n++));
        const QString program = out + QLatin1Char('/') + QLatin1String(row.program);
        Distributor distributor(doc, Distributor::programPlayerFolder());
        ASSERT_TRUE(distributor.Distribute({program, row.player, row.standAlone, 0, 0}));
        // A stand-alone file carries the project inside the program, so the separate data file
        // must exist in the other rows only.
        EXPECT_EQ(QFileInfo::exists(out + QStringLiteral("/autorun.kvx")), !row.standAlone);
        expectFirstPage(start(program));
    }
}

TEST_F(DistributedPlayer, WithoutASoundDeviceAutoStartsTheStandardPlayer)
{
    const QString out = folder(QStringLiteral("out"));
    Distributor distributor(doc, Distributor::programPlayerFolder());
    ASSERT_TRUE(distributor.Distribute({out + QStringLiteral("/autorun.exe"), PLAYER_AUTO, false, 0, 0}));
    // The DirectSound-only player refuses; the launcher picks the other.
    Launch silent;
    // SDL finds no driver of this name, so opening sound fails in the child as it would on a
    // machine without a device.
    silent.audioDriver = QStringLiteral("no-such-driver");
    const PlayerRun direct = start(out + QStringLiteral("/playerds.exe"), silent);
    EXPECT_EQ(direct.exitCode, 1);
    EXPECT_TRUE(direct.output.startsWith(QStringLiteral("shown: message \"This player plays its sounds through "
                                                        "DirectSound only")))
        << direct.output.toStdString();
    // The launcher is run in the same silent environment. Its own output and exit code are
    // checked, so what the chosen player reports has to come through the launcher.
    expectFirstPage(start(out + QStringLiteral("/autorun.exe"), silent));
}

TEST_F(DistributedPlayer, AStandAloneFilePlaysWhereverItIsCopied)
{
    const QString out = folder(QStringLiteral("out"));
    Distributor distributor(doc, Distributor::programPlayerFolder());
    ASSERT_TRUE(distributor.Distribute({out + QStringLiteral("/show.exe"), PLAYER_STANDARD, true, 0, 0}));
    // The file gets another folder, another name and no extension, and the rename leaves nothing
    // at the old place. The project can then only be found in the running file itself.
    const QString moved = folder(QStringLiteral("elsewhere")) + QStringLiteral("/presentation");
    ASSERT_TRUE(QFile::rename(out + QStringLiteral("/show.exe"), moved));
    expectFirstPage(start(moved));
}

TEST_F(DistributedPlayer, ThePlayerPlaysAFileNamedOnItsCommandLine)
{
    const QString project = m_dir.filePath(QStringLiteral("show.kvx"));
    ASSERT_TRUE(doc.OnSaveDocument(project));
    Launch named;
    // The file is called show.kvx and lies outside the player's folder, so only the argument can
    // lead the player to it.
    named.arguments = {project};
    expectFirstPage(start(kPlayerDir + QStringLiteral("/player.exe"), named));
}

TEST_F(DistributedPlayer, ADamagedTrailerIsNotTakenForAProject)
{
    // A trailer whose length runs past the start of the file: the player
    // plays the data file beside it instead.
    const QString out = folder(QStringLiteral("out"));
    const QString program = out + QStringLiteral("/autorun.exe");
    Distributor distributor(doc, Distributor::programPlayerFolder());
    ASSERT_TRUE(distributor.Distribute({program, PLAYER_STANDARD, false, 0, 0}));
    QFile file(program);
    // Appending keeps the working program and puts the trailer at the very end of the file.
    ASSERT_TRUE(file.open(QIODevice::Append));
    // 0xFFFFFFF0 is 4294967280 bytes, almost 4 GiB. Counted back from the end of a much smaller
    // file, the project would begin before the file does.
    file.write(core::standAloneTrailer(0xFFFFFFF0u));
    file.close();
    expectFirstPage(start(program));
}

TEST_F(DistributedPlayer, WithoutAProjectThePlayerSaysSo)
{
    const QString lonely = folder(QStringLiteral("empty")) + QStringLiteral("/player.exe");
    // Only the program is copied, with no data file beside it and no project inside. QFile::copy
    // carries the permissions over, so the copy can be run.
    ASSERT_TRUE(QFile::copy(kPlayerDir + QStringLiteral("/player.exe"), lonely));
    const PlayerRun run = start(lonely);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("shown: message \"There is no presentation to play.")))
        << run.output.toStdString();
}

// Qt would abort a player that finds no display: it says so and stops, as
// the editor does.
TEST_F(DistributedPlayer, WithoutADisplayEveryPlayerSaysSo)
{
    const QString out = folder(QStringLiteral("out"));
    Distributor auto_(doc, Distributor::programPlayerFolder());
    ASSERT_TRUE(auto_.Distribute({out + QStringLiteral("/autorun.exe"), PLAYER_AUTO, false, 0, 0}));
    // The stand-alone file lies in a folder of its own, away from the autorun.kvx of the other
    // distribution.
    const QString alone = folder(QStringLiteral("alone")) + QStringLiteral("/show.exe");
    Distributor standAlone(doc, Distributor::programPlayerFolder());
    ASSERT_TRUE(standAlone.Distribute({alone, PLAYER_STANDARD, true, 0, 0}));
    // The expected texts begin with the name of the program, except for autorun.exe: there the
    // launcher may hand over to another player, so the row leaves the name open.
    const struct {
        QString program;
        const char* says;
    } rows[] = {
        {out + QStringLiteral("/player.exe"), "player.exe: no display. The player needs a graphical display"},
        {out + QStringLiteral("/playerds.exe"), "playerds.exe: no display. The player needs a graphical display"},
        {out + QStringLiteral("/autorun.exe"), ": no display. The player needs a graphical display"},
        {alone, "show.exe: no display. The player needs a graphical display"},
    };
    Launch headless;
    headless.withoutDisplay = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.program.toStdString());
        const PlayerRun run = start(row.program, headless);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(QLatin1String(row.says))) << run.errors.toStdString();
        // The message must also tell the user a way to go on without a display.
        EXPECT_TRUE(run.errors.contains(QLatin1String("set QT_QPA_PLATFORM=offscreen"))) << run.errors.toStdString();
        // Standard output carries the "shown:" lines, and here nothing may have been shown. The
        // complaint belongs on the error stream alone.
        EXPECT_TRUE(run.output.isEmpty()) << run.output.toStdString();
    }
}

// Under a real X server (KV_PLAYER_TEST_DISPLAY names it), for a person to
// look at: build/screenshots/distributed-player.png.
TEST_F(DistributedPlayer, UnderARealDisplay)
{
    const QString display = qEnvironmentVariable("KV_PLAYER_TEST_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "KV_PLAYER_TEST_DISPLAY is not set";
    const QString out = folder(QStringLiteral("out"));
    Distributor distributor(doc, Distributor::programPlayerFolder());
    ASSERT_TRUE(distributor.Distribute({out + QStringLiteral("/show.exe"), PLAYER_STANDARD, true, 0, 0}));
    // The picture goes beside the Player folder and not into the temporary one, which is removed
    // at the end of the test.
    const QString shots = QDir(kPlayerDir).absoluteFilePath(QStringLiteral("../screenshots"));
    QDir().mkpath(shots);
    Launch onScreen;
    onScreen.display = display;
    onScreen.closeAfterMs = 1500;
    onScreen.screenshot = shots + QStringLiteral("/distributed-player.png");
    const PlayerRun run = start(out + QStringLiteral("/show.exe"), onScreen);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, QStringLiteral("shown: page \"Welcome\"\n"));
    // Only the presence of a picture is checked, without the size and pixel checks of
    // expectFirstPage, since this one is meant to be looked at.
    EXPECT_FALSE(run.screenshot.isNull());
}

} // namespace
