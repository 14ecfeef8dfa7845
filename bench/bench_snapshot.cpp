// An undo snapshot of a page of bitmaps (100, 1,000 and 10,000 objects, each
// with a picture of 105 x 105: 33 MB of pixels for 1,000) against one memcpy
// of the page's pixel bytes, in the same iterations, one thread on both
// sides. The counters "added_MiB" and "added_pct" give the memory the ring's
// four snapshots add to the page, in MiB and in percent of what the page
// itself holds.
//
// A snapshot keeps the copies the one before took of objects no edit changed
// since; "snapshot" times a page unchanged between snapshots, the common
// case of an edit that changes a few objects, "snapshot-all-edited" one whose
// every object moved since the last (the move outside the timing), where
// every object is copied.

#include "BenchSupport.h"

#include "model/BrimletDoc.h"
#include "model/GraphicObject.h"
#include "model/ObjectKinds.h"

#include <malloc.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>

using namespace model;

namespace {

constexpr int kSide = 105;
constexpr std::size_t kPictureBytes = std::size_t(kSide) * kSide * 3;
constexpr int kRingSize = 4;

void buildPage(CPage& page, int objects)
{
    for (int n = 0; n < objects; ++n) {
        auto object = std::make_unique<CGraphicObject>();
        object->m_nKind = KIND_BITMAP;
        object->m_strLabel = "bitmap" + std::to_string(n);
        object->m_rect = {n % 40 * 20, n / 40 * 20, n % 40 * 20 + kSide, n / 40 * 20 + kSide};
        std::vector<std::uint8_t> pixels(kPictureBytes);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint8_t(i * 3 + std::size_t(n));
        object->SetImage(0, kSide, kSide, std::move(pixels));
        page.m_pObjects.push_back(std::move(object));
    }
}

// The bytes the allocator has handed out.
std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Memory {
    double addedMiB = 0;
    double addedPercent = 0;
};

// Every object one pixel to the right.
void moveAll(CPage& page)
{
    for (const auto& object : page.m_pObjects)
        object->m_rect = object->m_rect.translated(1, 0);
}

// A page made afresh, then the four snapshots the ring holds.
Memory snapshotMemory(int objects, bool edited)
{
    const std::size_t start = heapInUse();
    CBrimletDoc doc;
    CPage* page = doc.m_pageManager.m_pCurrentPage;
    buildPage(*page, objects);
    const std::size_t withPage = heapInUse();
    for (int i = 0; i < kRingSize; ++i) {
        if (edited)
            moveAll(*page);
        doc.SaveUndo(page);
    }
    const std::size_t withSnapshots = heapInUse();
    const double added = double(withSnapshots) - double(withPage);
    return {added / (1024.0 * 1024.0), 100.0 * added / (double(withPage) - double(start))};
}

const char* keep(std::string name)
{
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name)).c_str();
}

kvbench::Match snapshotMatch(int objects, bool edited)
{
    auto ours = [objects, edited] {
        auto doc = std::make_shared<CBrimletDoc>();
        CPage* page = doc->m_pageManager.m_pCurrentPage;
        buildPage(*page, objects);
        auto snapshot = [doc, page] { doc->SaveUndo(page); };
        if (!edited)
            return kvbench::Step(snapshot);
        return kvbench::Step(snapshot, [page] { moveAll(*page); });
    };
    auto copy = [objects] {
        const std::size_t size = kPictureBytes * std::size_t(objects);
        auto from = std::make_shared<std::vector<std::uint8_t>>(size, std::uint8_t(7));
        auto to = std::make_shared<std::vector<std::uint8_t>>(size);
        return kvbench::Step([from, to] {
            std::memcpy(to->data(), from->data(), from->size());
            benchmark::DoNotOptimize(to->data());
        });
    };
    const char* operation = edited ? "snapshot-all-edited/" : "snapshot/";
    return {keep(operation + std::to_string(objects)), ours, {{"memcpy", copy}}};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    kvbench::RatioReporter reporter;
    for (const bool edited : {false, true})
        for (const int objects : {100, 1000, 10000}) {
            const kvbench::Match match = snapshotMatch(objects, edited);
            benchmark::RegisterBenchmark(kvbench::RatioReporter::matchName(match.operation, 1).c_str(),
                                         [match, objects, edited](benchmark::State& s) {
                                             const Memory memory = snapshotMemory(objects, edited);
                                             kvbench::runMatch(s, match, 1);
                                             s.counters["added_MiB"] = memory.addedMiB;
                                             s.counters["added_pct"] = memory.addedPercent;
                                         })
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            reporter.addRow({match.operation, "memcpy", 1, {}, {}});
        }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
