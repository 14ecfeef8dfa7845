// The korvantis program itself: what it says and returns before any window,
// and how it ends when the system asks it to.

#include "model/BrimletDoc.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

using namespace model;

namespace {

TEST(Program, CommandLineAndDisplayChecks)
{
    struct Row {
        const char* name;
        QStringList arguments;
        bool display;
        int exitCode;
        const char* says; // on standard output, or error output for failures
    };
    const Row rows[] = {
        {"no display", {}, false, 1, "need a graphical display"},
        {"no display for the player either",
         {QStringLiteral("--play"), QStringLiteral("x.kvx")},
         false,
         1,
         "QT_QPA_PLATFORM=offscreen"},
        {"help needs no display", {QStringLiteral("--help")}, false, 0, "Usage: korvantis [options] [FILE]"},
        {"version", {QStringLiteral("--version")}, false, 0, "korvantis 1.3 build 250\n"},
        {"unknown option", {QStringLiteral("--frobnicate")}, false, 2, "Unknown option 'frobnicate'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KV_PROGRAM), row.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitCode(), row.exitCode);
        const QByteArray out = row.exitCode == 0 ? program.readAllStandardOutput() : program.readAllStandardError();
        EXPECT_TRUE(out.contains(row.says)) << out.toStdString();
    }
}

// A display number no X server answers on: no socket of that number, named
// or abstract.
QString silentDisplay()
{
    QFile sockets(QStringLiteral("/proc/net/unix"));
    const QByteArray listening = sockets.open(QIODevice::ReadOnly) ? sockets.readAll() : QByteArray();
    for (int number = 97;; ++number) {
        const QByteArray name = "/tmp/.X11-unix/X" + QByteArray::number(number);
        if (!QFile::exists(QFile::decodeName(name)) && !listening.contains(name + '\n'))
            return QStringLiteral(":%1").arg(number);
    }
}

// A display that is named but does not answer makes Qt abort while the
// application is built; the editor and the players say so in one line and
// end with status 1, as they do without a display.
TEST(Program, ADisplayThatDoesNotAnswerIsReportedInOneLine)
{
    const QString display = silentDisplay();
    const QString player = QStringLiteral(KV_PLAYER_DIR "/player.exe");
    struct Row {
        const char* name;
        QString program;
        QStringList arguments;
        QString display;
        const char* platform;
        QString says;
    };
    const QString named = QStringLiteral("cannot open the display \"%1\". ").arg(display);
    const Row rows[] = {
        {"editor", QStringLiteral(KV_PROGRAM), {}, display, nullptr, QStringLiteral("korvantis: ") + named},
        {"the editor's player",
         QStringLiteral(KV_PROGRAM),
         {QStringLiteral("--play"), QStringLiteral("x.kvx")},
         display,
         nullptr,
         QStringLiteral("korvantis: ") + named},
        {"distributed player", player, {}, display, nullptr, QStringLiteral("player.exe: ") + named},
        {"xcb chosen without a display",
         QStringLiteral(KV_PROGRAM),
         {},
         {},
         "xcb",
         QStringLiteral("korvantis: cannot open the display (QT_QPA_PLATFORM is \"xcb\" and DISPLAY is not set)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (!row.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), row.display);
        if (row.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(row.platform));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(row.program, row.arguments);
        ASSERT_TRUE(program.waitForFinished(20000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 1);
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_TRUE(errors.startsWith(row.says)) << errors.toStdString();
        EXPECT_TRUE(errors.endsWith(QStringLiteral("set QT_QPA_PLATFORM=offscreen.\n"))) << errors.toStdString();
        EXPECT_EQ(errors.count(QLatin1Char('\n')), 1) << errors.toStdString();
    }
}

// The media libraries (and the hundred libraries they pull in) are opened
// on first use, never by the program's start: the dynamic loader lists
// what the program needs before it runs.
TEST(Program, StartsWithoutTheMediaLibraries)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_TRACE_LOADED_OBJECTS"), QStringLiteral("1"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KV_PROGRAM), {});
    ASSERT_TRUE(program.waitForFinished(20000));
    const QByteArray loaded = program.readAllStandardOutput();
    ASSERT_TRUE(loaded.contains("libQt6Widgets")) << loaded.toStdString();
    for (const char* library : {"libavformat", "libavcodec", "libswscale", "libSDL2", "libcdio"})
        EXPECT_FALSE(loaded.contains(library)) << library;
}

// A name that is not UTF-8 cannot be carried to the file it names; it is
// refused plainly, not opened as another name.
TEST(Program, RefusesAFileNameThatIsNotUtf8)
{
    QProcess program;
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'show\\377.kvx')\""),
                   QStringLiteral(KV_PROGRAM)});
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_TRUE(program.readAllStandardError().contains("\"show%FF.kvx\" is not valid UTF-8"));
}

// Whether the process catches `signal` (its handler is installed).
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Whether SDL's sound thread runs in the process: the sound device is open.
bool playsSound(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("SDLAudio"))
            return true;
    }
    return false;
}

// A logout, `kill` or Ctrl+C ends the player and the editor as closing their
// windows does, also once the player has opened the sound device.
TEST(Program, TerminationSignalsCloseTheWindows)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("show.kvx"));
    {
        CBrimletDoc doc;
        ASSERT_EQ(doc.m_bDirectSound, 1);
        ASSERT_TRUE(doc.OnSaveDocument(project));
    }
    struct Row {
        const char* name;
        QStringList arguments;
        int signal;
    };
    const Row rows[] = {
        {"player, SIGTERM", {QStringLiteral("--play"), project}, SIGTERM},
        {"player, SIGINT", {QStringLiteral("--play"), project}, SIGINT},
        {"editor, SIGTERM", {}, SIGTERM},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString folder = dir.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QString::fromLatin1(name), folder);
        }
        QProcess program;
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(dir.path());
        program.start(QStringLiteral(KV_PROGRAM), row.arguments);
        ASSERT_TRUE(program.waitForStarted(20000));
        const qint64 pid = program.processId();
        const bool player = !row.arguments.isEmpty();
        // Up, with the player's sound device open (where the sound library
        // would have taken the signals).
        const bool ready = QTest::qWaitFor(
            [&] {
                return program.state() == QProcess::Running && catches(pid, row.signal) && (!player || playsSound(pid));
            },
            30000);
        EXPECT_TRUE(ready);
        ::kill(pid_t(pid), row.signal);
        const bool ended = program.waitForFinished(30000);
        EXPECT_TRUE(ended);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    }
}

} // namespace
