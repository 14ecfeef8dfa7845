// A stand-alone distribution of projects of 100, 1,000 and 10,000 objects
// (texts, shapes, hot spots with sounds and commands, and every tenth a small
// bitmap) against `cp` of a file of the same size as the stand-alone file,
// in the same iterations, on one thread. `cp` is a process; "copy" is the
// same copy made in this process (copy_file_range, as `cp` does it), without
// the cost of starting a program. The player body stands in for a release
// "player.bin" (kBodyBytes).
//
// The files live in memory (/dev/shm where there is one): this measures the
// code, not the disk.

#include "ProjectBenchSupport.h"

#include "distribution/Distributor.h"
#include "distribution/ProjectCheck.h"
#include "model/BrimletDoc.h"
#include "model/GraphicObject.h"
#include "model/ObjectKinds.h"
#include "platform/services/AppServices.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace model;
using namespace distribution;

extern char** environ;

namespace {

constexpr qint64 kBodyBytes = 8 << 20;
constexpr int kObjectsPerPage = 50;
constexpr int kBitmapWidth = 96;
constexpr int kBitmapHeight = 64;

QTemporaryDir& folder()
{
    // Created on first use and removed with its contents when the static is destroyed at exit,
    // including an exit through std::exit.
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/kv-bench-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/kv-bench-XXXXXX"));
    return dir;
}

QString inFolder(const QString& name)
{
    return folder().filePath(name);
}

void writeFile(const QString& path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray chunk(1 << 20, '\0');
    // written advances by whole chunks and only the write is trimmed: 2.5 MiB goes out as 1, 1 and
    // 0.5 MiB.
    for (qint64 written = 0; written < size; written += chunk.size()) {
        // The multiplication binds before the shift, so the bytes begin 0, 3, 7, 11 and the file
        // isn't a run of zeros.
        for (qsizetype i = 0; i < chunk.size(); ++i)
            chunk[i] = char((written + i) * 31 >> 3);
        file.write(chunk.constData(), std::min<qint64>(chunk.size(), size - written));
    }
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

// The last digit of n picks the kind, so ten consecutive numbers give one bitmap, three texts, two
// rectangles, two hot spots and two text buttons.
void addObject(CPage& page, int n)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_strLabel = "object" + std::to_string(n);
    // Each object is 30 x 20. For n = 23 the column is 3 and the row 8, giving left 100, top 210,
    // right 130, bottom 230. Positions repeat only after 60 numbers, the least common multiple of
    // 20 and 15.
    object->m_rect = {10 + n % 20 * 30, 10 + n % 15 * 25, 40 + n % 20 * 30, 30 + n % 15 * 25};
    switch (n % 10) {
    case 0: {
        object->m_nKind = KIND_BITMAP;
        std::vector<std::uint8_t> pixels(std::size_t(kBitmapWidth) * kBitmapHeight * 3);
        // Adding n varies the content between bitmaps. As n is a multiple of 10 here and bytes
        // wrap at 256, the pattern recurs after 1280 numbers, or 128 bitmaps.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint8_t(i * 7 + std::size_t(n));
        object->SetImage(0, kBitmapWidth, kBitmapHeight, std::move(pixels));
        break;
    }
    case 1:
    case 2:
    case 3:
        object->m_nKind = KIND_TEXT;
        object->m_strText = "A line of text on the page, number " + std::to_string(n);
        break;
    case 4:
    case 5: object->m_nKind = KIND_RECTANGLE; break;
    case 6:
    case 7:
        object->m_nKind = KIND_HOTSPOT;
        object->m_bActions = 1;
        object->m_nCommand = CMD_RUNPROGRAM;
        object->m_strCommand = "<SrcDir>\\tools\\viewer.exe";
        object->m_strOverSound = "<SrcDir>\\sounds\\over.wav";
        break;
    default:
        object->m_nKind = KIND_TEXTBUTTON;
        object->m_strText = "Next";
        object->m_nCommand = CMD_NEXTPAGE;
        object->m_strClickSound = "<SrcDir>\\sounds\\click.wav";
        break;
    }
    page.m_pObjects.push_back(std::move(object));
}

// A null doc marks an entry that setupFor has not filled yet.
struct Setup {
    std::unique_ptr<CBrimletDoc> doc;
    QString destination;
    qint64 size = 0;
};

// Each project, with the size of its stand-alone file.
Setup& setupFor(int objects)
{
    // Inserting into a std::map leaves references to its other entries valid, which the steps rely
    // on when they keep a Setup by reference.
    static std::map<int, Setup> setups;
    Setup& setup = setups[objects];
    if (setup.doc)
        return setup;
    setup.doc = std::make_unique<CBrimletDoc>();
    kvbench::buildProject(*setup.doc, objects, kObjectsPerPage, addObject);
    const QString out = inFolder(QStringLiteral("out%1").arg(objects));
    QDir().mkpath(out);
    setup.destination = out + QStringLiteral("/show.exe");
    Distributor distributor(*setup.doc, inFolder(QStringLiteral("Player")));
    // Runs while a step is being prepared, not inside it. A failure ends the process, so a
    // half-filled entry is never reused.
    if (!distributor.Distribute({setup.destination, PLAYER_STANDARD, true, 0, 0})) {
        std::fprintf(stderr, "the distribution failed\n");
        std::exit(1);
    }
    setup.size = QFileInfo(setup.destination).size();
    std::printf("%d objects: stand-alone file of %lld bytes\n", objects, static_cast<long long>(setup.size));
    return setup;
}

void runCp(const QByteArray& from, const QByteArray& to)
{
    const char* argv[] = {"cp", from.constData(), to.constData(), nullptr};
    pid_t pid = 0;
    int status = 0;
    // posix_spawnp returns an error number, not -1, so any nonzero value is a failure. Waiting for
    // the child puts its whole run inside the step and leaves no zombie behind.
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0
        || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cp failed\n");
        std::exit(1);
    }
}

void copyInProcess(const QByteArray& from, const QByteArray& to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // Starts at 1 so that the loop is entered, and so that a failed open, which skips the loop,
    // still reaches the error branch below. Only 0, the end of the input, counts as success; -1 is
    // an error.
    ssize_t copied = 1;
    while (in >= 0 && out >= 0 && copied > 0)
        copied = ::copy_file_range(in, nullptr, out, nullptr, std::size_t(1) << 30, 0);
    if (copied != 0) {
        std::fprintf(stderr, "the copy failed\n");
        std::exit(1);
    }
    ::close(in);
    ::close(out);
}

kvbench::Match match(const char* operation, int objects)
{
    kvbench::MakeStep ours = [objects] {
        Setup& setup = setupFor(objects);
        return kvbench::Step([&setup] {
            Distributor distributor(*setup.doc, inFolder(QStringLiteral("Player")));
            distributor.Distribute({setup.destination, PLAYER_STANDARD, true, 0, 0});
        });
    };
    const auto peer = [objects](const char* name, void (*copy)(const QByteArray&, const QByteArray&)) {
        return kvbench::MakeStep([objects, name, copy] {
            const Setup& setup = setupFor(objects);
            const QString from = inFolder(QStringLiteral("same-size%1").arg(objects));
            // A missing file has size 0, so the first peer prepared writes the source and the
            // second finds it ready.
            if (QFileInfo(from).size() != setup.size)
                writeFile(from, setup.size);
            // The peer's name keeps the targets apart: same-size100.cp and same-size100.copy.
            const QByteArray to = QFile::encodeName(from + QLatin1Char('.') + QLatin1String(name));
            return kvbench::Step([from = QFile::encodeName(from), to, copy] { copy(from, to); });
        });
    };
    return {operation, ours, {{"cp", peer("cp", runCp)}, {"copy", peer("copy", copyInProcess)}}, 20};
}

} // namespace

int main(int argc, char** argv)
{
    // The "Export" section the distribution writes goes to a test profile.
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    app::AppServices services;
    services.ui = std::make_unique<app::RecordingUi>();
    app::installServices(std::move(services));

    const QString player = inFolder(QStringLiteral("Player"));
    // The folder must exist first, since QFile doesn't create directories and writeFile exits when
    // it can't open its file.
    QDir().mkpath(player);
    writeFile(player + QStringLiteral("/player.bin"), kBodyBytes);
    QFile inf(player + QStringLiteral("/autorun.inf"));
    if (!inf.open(QIODevice::WriteOnly))
        return 1;
    inf.write("[autorun]\r\nopen=autorun.exe\r\n");
    // Flushes the text now; inf itself lives until main returns, after the benchmarks have run.
    inf.close();

    return kvbench::runAll(
        argc, argv, {match("standalone/100", 100), match("standalone/1000", 1000), match("standalone/10000", 10000)},
        {});
}
