// Select All and Group, and Ungroup, in the editing view on a page of 10^3,
// 10^4 and 10^5 rectangles, each command with its undo snapshot; the repaint
// that shows it (a page drawing, measured on its own elsewhere) comes after,
// outside the timing. The fitted complexity and the time per object show
// the growth (linear: the same time per object at every size). One thread.

#include "GrowthSupport.h"
#include "editor/resources/CommandIds.h"
#include "editor/view/BrimletView.h"
#include "model/BrimletDoc.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>

using namespace model;

using editor::CBrimletView;

namespace {

constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;

struct Scene {
    CBrimletDoc doc;
    std::unique_ptr<CBrimletView> view;

    explicit Scene(int objects)
    {
        doc.m_nWidth = kPageWidth;
        doc.m_nHeight = kPageHeight;
        CPage& page = *doc.m_pageManager.m_pCurrentPage;
        std::mt19937 random(5);
        for (int i = 0; i < objects; ++i) {
            const int x = int(random() % (kPageWidth - 40)), y = int(random() % (kPageHeight - 40));
            page.AddRectangle({x, y, x + 10 + int(random() % 30), y + 10 + int(random() % 30)}, RGB(i % 256, 90, 160));
        }
        view = std::make_unique<CBrimletView>(doc);
        view->OnInitialUpdate();
        view->resize(kPageWidth + 80, kPageHeight + 80);
        view->show();
        QApplication::processEvents();
    }

    void group()
    {
        view->RunCommand(editor::ID_EDIT_SELECT_ALL);
        view->RunCommand(editor::ID_GROUP);
    }
    void ungroup() { view->RunCommand(editor::ID_UNGROUP); }
    void repaint() { benchmark::DoNotOptimize(view->ScreenImage().constBits()); }
};

// Times `measured` between `before` and `after`, each iteration on the page
// as it was.
template <typename Before, typename Measured, typename After>
void timed(benchmark::State& state, Before before, Measured measured, After after)
{
    for (auto _ : state) {
        before();
        const auto start = std::chrono::steady_clock::now();
        measured();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        after();
    }
    kvbench::countGrowth(state, "time_per_object");
}

void groupAll(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    bool grouped = false;
    timed(
        state,
        [&] {
            if (grouped)
                scene.ungroup();
        },
        [&] {
            scene.group();
            grouped = true;
        },
        [&] { scene.repaint(); });
}

void ungroupAll(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    timed(
        state, [&] { scene.group(); }, [&] { scene.ungroup(); }, [&] { scene.repaint(); });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    for (const auto& [name, run] : {std::pair{"group", &groupAll}, std::pair{"ungroup", &ungroupAll}})
        kvbench::growthRange(benchmark::RegisterBenchmark(name, run)->UseManualTime(), 100'000);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
