// Loading and saving a project of about 200 MB (pages with background
// pictures, bitmap objects with three pictures each, and text objects),
// built here, against one plain buffered pass over the same bytes: a read
// into one buffer of the file's size, a write of them, and an atomic write
// of them as every save must be (a new file beside the target, synced to the
// disk and renamed over it). Then, each in a process of its own, the
// peak memory of a load and of a save over the file's size.
//
// The files live in memory (/dev/shm where there is one): this measures the
// code, not the disk. Loads run twice, on equal terms for both sides: "load"
// with memory fresh from the system for every large block (as the first open
// in a process; page faults cost much of the time), "reload" with memory the
// allocator already holds (as an open after a close).

#include "BenchSupport.h"

#include "model/BrimletDoc.h"
#include "model/GraphicObject.h"
#include "model/ObjectKinds.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>

using namespace model;

extern char** environ;

namespace {

constexpr int kPages = 40;
constexpr int kBackgroundWidth = 1024;
constexpr int kBackgroundHeight = 768;
constexpr int kBitmapsPerPage = 4;
constexpr int kBitmapWidth = 320;
constexpr int kBitmapHeight = 240;
constexpr int kTextsPerPage = 12;

std::vector<std::uint8_t> pixels(int width, int height, int seed)
{
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t((i * 7 + std::size_t(seed) * 13 + (i >> 10)) & 0xFF);
    return bytes;
}

void buildProject(CBrimletDoc& doc)
{
    CPageManager& pages = doc.m_pageManager;
    for (int p = 0; p < kPages; ++p) {
        CPage* page = p == 0 ? pages.m_pCurrentPage : pages.NewPage();
        page->m_bHasImage = 1;
        page->m_nBackgroundWidth = kBackgroundWidth;
        page->m_nBackgroundHeight = kBackgroundHeight;
        page->m_pBackground = pixels(kBackgroundWidth, kBackgroundHeight, p);
        for (int b = 0; b < kBitmapsPerPage; ++b) {
            auto object = std::make_unique<CGraphicObject>();
            object->m_nKind = KIND_BITMAPBUTTON;
            object->m_strLabel = "button" + std::to_string(b);
            object->m_rect = {10 + 330 * b, 10, 10 + 330 * b + kBitmapWidth, 10 + kBitmapHeight};
            for (int slot = 0; slot < CGraphicObject::kImageCount; ++slot)
                object->SetImage(slot, kBitmapWidth, kBitmapHeight, pixels(kBitmapWidth, kBitmapHeight, p + b + slot));
            page->m_pObjects.push_back(std::move(object));
        }
        for (int t = 0; t < kTextsPerPage; ++t) {
            auto object = std::make_unique<CGraphicObject>();
            object->m_nKind = KIND_TEXT;
            object->m_strLabel = "text" + std::to_string(t);
            object->m_strText = std::string(200, char('a' + t));
            object->m_rect = {10, 300 + 30 * t, 600, 325 + 30 * t};
            page->m_pObjects.push_back(std::move(object));
        }
    }
}

// Large blocks from the system for every allocation (and back at once), or
// kept by the allocator for the next.
void freshMemory(bool fresh)
{
    constexpr int kSmall = 64 * 1024;
    constexpr int kHuge = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, fresh ? kSmall : kHuge);
    mallopt(M_TRIM_THRESHOLD, fresh ? kSmall : kHuge);
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/kv-bench-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/kv-bench-XXXXXX"));
    return dir;
}

QString& projectPath()
{
    static QString path;
    return path;
}

std::uint64_t fileSize()
{
    return std::uint64_t(QFile(projectPath()).size());
}

void projectLoad(benchmark::State& state, bool fresh)
{
    freshMemory(fresh);
    for (auto _ : state) {
        auto doc = std::make_unique<CBrimletDoc>();
        if (!doc->OnOpenDocument(projectPath())) {
            state.SkipWithError("the project did not load");
            return;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fileSize()));
}

void plainRead(benchmark::State& state, bool fresh)
{
    freshMemory(fresh);
    const std::uint64_t size = fileSize();
    for (auto _ : state) {
        std::unique_ptr<char[]> bytes(new char[size]);
        std::FILE* file = std::fopen(projectPath().toLocal8Bit().constData(), "rb");
        const std::size_t read = std::fread(bytes.get(), 1, size, file);
        std::fclose(file);
        if (read != size) {
            state.SkipWithError("short read");
            return;
        }
        benchmark::DoNotOptimize(bytes.get());
        state.PauseTiming();
        bytes.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * size));
}

QString savedPath()
{
    return folder().filePath(QStringLiteral("saved.kvx"));
}

void projectSave(benchmark::State& state)
{
    CBrimletDoc doc;
    if (!doc.OnOpenDocument(projectPath())) {
        state.SkipWithError("the project did not load");
        return;
    }
    for (auto _ : state) {
        if (!doc.OnSaveDocument(savedPath())) {
            state.SkipWithError("the project was not saved");
            return;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * fileSize()));
}

QByteArray& projectBytes()
{
    static QByteArray bytes;
    return bytes;
}

void plainWrite(benchmark::State& state)
{
    const QByteArray& bytes = projectBytes();
    for (auto _ : state) {
        std::FILE* file = std::fopen(savedPath().toLocal8Bit().constData(), "wb");
        const std::size_t written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file);
        if (std::fclose(file) != 0 || written != std::size_t(bytes.size())) {
            state.SkipWithError("short write");
            return;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

void atomicWrite(benchmark::State& state)
{
    const QByteArray& bytes = projectBytes();
    const QByteArray native = QFile::encodeName(savedPath());
    for (auto _ : state) {
        if (!kvbench::atomicWrite(native.constData(), bytes.constData(), std::size_t(bytes.size()))) {
            state.SkipWithError("the file was not saved");
            return;
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

// ---- peak memory, measured in a child process ----

// The process's resident size in KiB: its peak (VmHWM) or its current size
// (VmRSS). Not getrusage(): its maximum is carried over from the parent
// through exec.
long residentKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(std::strlen(field))).trimmed().split(' ').front().toLong();
    }
    return -1;
}

// Starts the peak afresh at the current size.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// `what` is "read" (the file into one buffer), "load" or "save" (of the
// loaded project); prints the peak during it over the process's size
// before the file was touched, in KiB.
int measurePeak(const char* what, const QString& path)
{
    const long start = residentKilobytes("VmRSS:");
    resetPeak();
    if (std::strcmp(what, "read") == 0) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray bytes = file.readAll();
        std::printf("%ld\n", residentKilobytes("VmHWM:") - start);
        return 0;
    }
    CBrimletDoc doc;
    if (!doc.OnOpenDocument(path))
        return 1;
    if (std::strcmp(what, "save") == 0) {
        resetPeak();
        if (!doc.OnSaveDocument(savedPath()))
            return 1;
    }
    std::printf("%ld\n", residentKilobytes("VmHWM:") - start);
    return 0;
}

long childPeak(const char* self, const char* what)
{
    const QByteArray path = projectPath().toLocal8Bit();
    const QByteArray output = folder().filePath(QStringLiteral("peak.txt")).toLocal8Bit();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("--peak"), const_cast<char*>(what),
                    const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawn(&pid, self, &actions, nullptr, argv, environ) == 0
                     && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    QFile result(QString::fromLocal8Bit(output));
    return ran && result.open(QIODevice::ReadOnly) ? result.readAll().trimmed().toLong() : -1;
}

void reportPeaks(const char* self)
{
    const double fileKiB = double(fileSize()) / 1024.0;
    std::printf("\npeak memory during a read, a load and a save (of the loaded project), each in a process\n"
                "of its own, over its size before; the file has %.0f MiB\n",
                fileKiB / 1024.0);
    for (const char* what : {"read", "load", "save"}) {
        const long grown = childPeak(self, what);
        if (grown < 0)
            std::printf("  %-5s failed\n", what);
        else
            std::printf("  %-5s %7.0f MiB  %5.2f x the file\n", what, double(grown) / 1024.0, double(grown) / fileKiB);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    projectPath() = folder().filePath(QStringLiteral("project.kvx"));
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return measurePeak(argv[2], QString::fromLocal8Bit(argv[3]));
    {
        CBrimletDoc doc;
        buildProject(doc);
        if (!doc.OnSaveDocument(projectPath()))
            return 1;
    }
    QFile file(projectPath());
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    projectBytes() = file.readAll();
    file.close();
    using std::placeholders::_1;
    const int result = kvbench::runRegistered(
        argc, argv,
        {{"load", std::bind(projectLoad, _1, true), {{"read", std::bind(plainRead, _1, true)}}},
         {"reload", std::bind(projectLoad, _1, false), {{"read", std::bind(plainRead, _1, false)}}},
         {"save", projectSave, {{"write", plainWrite}, {"atomic write", atomicWrite}}}});
    projectBytes().clear();
    reportPeaks("/proc/self/exe");
    return result;
}
