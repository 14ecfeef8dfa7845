// The korvantis program itself: what it says and returns before any window.

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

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
        {"no display for the player either", {QStringLiteral("--play"), QStringLiteral("x.kvx")}, false, 1, "QT_QPA_PLATFORM=offscreen"},
        {"help needs no display", {QStringLiteral("--help")}, false, 0, "Usage: korvantis [options] [FILE]"},
        {"version", {QStringLiteral("--version")}, false, 0, "korvantis "},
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

} // namespace
