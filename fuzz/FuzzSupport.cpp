#include "FuzzSupport.h"

#include "imaging/ImgResult.h"
#include "platform/services/AppServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <signal.h>

// Fontconfig keeps its font cache until the process ends; that is not a
// leak of the code under test. Kept here for every target, since several
// draw text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace kvfuzz {
namespace {

// A fresh recorder, and a launcher that starts nothing.
void freshRecorder()
{
    app::AppServices services;
    services.ui = std::make_unique<app::RecordingUi>();
    services.launcher = std::make_unique<app::RecordingLauncher>();
    app::installServices(std::move(services));
}

} // namespace

void init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Pictures of up to 1024 x 1024 pixels still reach every path of the
    // readers; larger ones would only make each input slow.
    imaging::setMaxPixels(std::uint64_t(1) << 20);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    // Never destroyed: torn down at exit, it leaves Qt's font caches
    // unreachable, and LeakSanitizer would take them for leaks.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
    freshRecorder();
}

namespace {

// Folders and files of fuzz processes that ended without cleaning up (a
// crash ends them at once): named kvfuzz-<pid>, with a pid no longer alive.
void removeLeftovers(const QString& base)
{
    static const QRegularExpression name(QStringLiteral("^kvfuzz-(\\d+)"));
    QDir dir(base);
    for (const QFileInfo& entry : dir.entryInfoList({QStringLiteral("kvfuzz-*")}, QDir::Files | QDir::Dirs)) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        const pid_t pid = pid_t(match.captured(1).toLongLong());
        if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        if (entry.isDir())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

QString& inputFolder()
{
    static QString folder;
    return folder;
}

// A folder of this process's own, removed when it exits.
const QString& makeInputFolder()
{
    QString& folder = inputFolder();
    if (!folder.isEmpty())
        return folder;
    // In memory where the system offers it: on a disk file system, closing a
    // rewritten file flushes it, and that took most of each input's time.
    // KV_FUZZ_TMPDIR names another place (the corpus replay checks that
    // nothing stays behind).
    QString base = qEnvironmentVariable("KV_FUZZ_TMPDIR");
    if (base.isEmpty())
        base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    removeLeftovers(base);
    folder = base + QStringLiteral("/kvfuzz-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    std::atexit([] { QDir(inputFolder()).removeRecursively(); });
    return folder;
}

} // namespace

QString writeTempFile(const std::uint8_t* data, std::size_t size, const char* suffix)
{
    const QString path = makeInputFolder() + QStringLiteral("/input") + QString::fromLatin1(suffix);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

int fuzzImageReader(ImageLoader load, const std::uint8_t* data, std::size_t size, const char* suffix)
{
    init();
    const QByteArray path = writeTempFile(data, size, suffix).toLocal8Bit();
    std::uint32_t width = 0, height = 0;
    RgbHandle block = load(path.constData(), &width, &height);
    if (!block != (ImgLastError != IMGERR_OK))
        std::abort();
    if (block && win::blockSize(block) != std::size_t(width) * height * 3)
        std::abort();
    win::freeBlock(block);
    freshRecorder();
    return 0;
}

} // namespace kvfuzz
