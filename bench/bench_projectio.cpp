// Loading and saving projects of many small objects (pages of 100: small
// bitmaps and buttons with one picture each, and texts), 100, 1,000 and
// 10,000 objects, against the plain pass over the same bytes in the same
// iterations: a load against a read of the file into a buffer that is
// already there (the file and the buffer both warm), a save against an
// atomic write of the saved bytes as every save must be (a new file beside
// the target, synced to the disk, renamed over it). One thread on both sides;
// the files live in memory (/dev/shm where there is one), so this measures
// the code, not the disk.

#include "ProjectBenchSupport.h"

#include "model/BrimletDoc.h"
#include "model/GraphicObject.h"
#include "model/ObjectKinds.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

using namespace model;

namespace {

constexpr int kObjectsPerPage = 100;
constexpr int kPictureWidth = 52;
constexpr int kPictureHeight = 52;

std::vector<std::uint8_t> pixels(int seed)
{
    std::vector<std::uint8_t> bytes(std::size_t(kPictureWidth) * kPictureHeight * 3);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t((i * 7 + std::size_t(seed) * 13 + (i >> 6)) & 0xFF);
    return bytes;
}

std::unique_ptr<CGraphicObject> smallObject(int n)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_strLabel = "object" + std::to_string(n);
    const int x = 10 + (n % 10) * 60;
    const int y = 10 + (n / 10 % 10) * 50;
    object->m_rect = {x, y, x + kPictureWidth, y + kPictureHeight};
    switch (n % 4) {
    case 0:
        object->m_nKind = KIND_TEXT;
        object->m_strText = "A line of text on the page, number " + std::to_string(n);
        break;
    case 1:
        object->m_nKind = KIND_BITMAPBUTTON;
        object->m_bActions = 1;
        object->m_nCommand = 9;
        object->m_strOverSound = "sounds\\over.wav";
        object->SetImage(0, kPictureWidth, kPictureHeight, pixels(n));
        break;
    default:
        object->m_nKind = KIND_BITMAP;
        object->SetImage(0, kPictureWidth, kPictureHeight, pixels(n));
        break;
    }
    return object;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm"))
                                 ? QStringLiteral("/dev/shm/kv-bench-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/kv-bench-XXXXXX"));
    return dir;
}

QString projectPath(int objects)
{
    return folder().filePath(QStringLiteral("project-%1.kvx").arg(objects));
}

// A benchmark's name, kept for the whole run.
const char* keep(std::string name)
{
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name)).c_str();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every project written once, before any timing.
void writeProjects(const std::vector<int>& sizes)
{
    for (const int objects : sizes) {
        CBrimletDoc doc;
        kvbench::buildProject(doc, objects, kObjectsPerPage,
                              [](CPage& page, int n) { page.m_pObjects.push_back(smallObject(n)); });
        if (!doc.OnSaveDocument(projectPath(objects))) {
            std::fprintf(stderr, "the project of %d objects was not saved\n", objects);
            std::exit(1);
        }
        std::printf("%5d objects: %.1f MB\n", objects, double(QFile(projectPath(objects)).size()) / 1e6);
    }
}

[[noreturn]] void failed(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

kvbench::Match loadMatch(const std::string& name, int objects)
{
    const QString path = projectPath(objects);
    auto ours = [path] {
        auto doc = std::make_shared<std::unique_ptr<CBrimletDoc>>();
        // The previous document goes, and the next is made, outside the timing.
        return kvbench::Step(
            [doc, path] {
                if (!(*doc)->OnOpenDocument(path))
                    failed("the project did not load");
            },
            [doc] {
                doc->reset();
                *doc = std::make_unique<CBrimletDoc>();
            });
    };
    auto read = [path] {
        const QByteArray native = QFile::encodeName(path);
        const auto size = std::size_t(QFile(path).size());
        auto buffer = std::make_shared<std::vector<char>>(size);
        return kvbench::Step([native, buffer] {
            std::FILE* file = std::fopen(native.constData(), "rb");
            const std::size_t got = file ? std::fread(buffer->data(), 1, buffer->size(), file) : 0;
            if (file)
                std::fclose(file);
            if (got != buffer->size())
                failed("short read");
            benchmark::DoNotOptimize(buffer->data());
        });
    };
    return {keep(name), ours, {{"read", read}}};
}

kvbench::Match saveMatch(const std::string& name, int objects)
{
    const QString path = projectPath(objects);
    const QString saved = folder().filePath(QStringLiteral("saved-%1.kvx").arg(objects));
    const QString written = folder().filePath(QStringLiteral("written-%1.kvx").arg(objects));
    auto ours = [path, saved] {
        auto doc = std::make_shared<CBrimletDoc>();
        if (!doc->OnOpenDocument(path))
            failed("the project did not load");
        return kvbench::Step([doc, saved] {
            if (!doc->OnSaveDocument(saved))
                failed("the project was not saved");
        });
    };
    auto write = [path, written] {
        auto bytes = std::make_shared<QByteArray>(readAll(path));
        const QByteArray native = QFile::encodeName(written);
        return kvbench::Step([bytes, native] {
            if (!kvbench::atomicWrite(native.constData(), bytes->constData(), std::size_t(bytes->size())))
                failed("the bytes were not written");
        });
    };
    return {keep(name), ours, {{"atomic write", write}}};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::vector<int> sizes{100, 1000, 10000};
    writeProjects(sizes);
    std::vector<kvbench::Match> matches;
    for (const int objects : sizes)
        matches.push_back(loadMatch("load/" + std::to_string(objects), objects));
    for (const int objects : sizes)
        matches.push_back(saveMatch("save/" + std::to_string(objects), objects));
    kvbench::RatioReporter reporter;
    for (const kvbench::Match& match : matches) {
        benchmark::RegisterBenchmark(kvbench::RatioReporter::matchName(match.operation, 1).c_str(),
                                     [match](benchmark::State& s) { kvbench::runMatch(s, match, 1); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        for (const auto& peer : match.peers)
            reporter.addRow({match.operation, peer.first, 1, {}, {}});
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
