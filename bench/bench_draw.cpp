// The three drawing functions of the image library on a 1920 x 1080 picture,
// against a plain QPainter::drawImage of the same picture. Each benchmark
// reports its time as a ratio to the QPainter baseline measured in the same
// run (ratio_to_qpainter: 1.0 is as fast, below 1 is faster).

#include "imaging/ImageLib.h"
#include "platform/gdi/DeviceContext.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

const std::vector<std::uint8_t>& picture()
{
    static const std::vector<std::uint8_t> pixels = [] {
        std::vector<std::uint8_t> p(std::size_t(kWidth) * kHeight * 3);
        std::mt19937 random(42);
        for (auto& b : p)
            b = std::uint8_t(random() & 0xF0); // few colours, so keyed drawing has work
        return p;
    }();
    return pixels;
}

// The same picture as Qt holds it, and the target it is drawn on.
const QImage& qtPicture()
{
    static const QImage image(picture().data(), kWidth, kHeight, kWidth * 3, QImage::Format_RGB888);
    return image;
}

double secondsPerDraw(const std::function<void()>& draw)
{
    constexpr int kRuns = 20;
    draw();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRuns; ++i)
        draw();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

double qpainterBaseline()
{
    static const double seconds = [] {
        QImage target(kWidth, kHeight, QImage::Format_RGB32);
        return secondsPerDraw([&] {
            QPainter painter(&target);
            painter.drawImage(0, 0, qtPicture());
        });
    }();
    return seconds;
}

template <typename Draw>
void runDraw(benchmark::State& state, Draw&& draw)
{
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    target.fill(0xFFFFFFFF);
    auto dc = gdi::DeviceContext::createOnImage(target);
    const double baseline = qpainterBaseline();
    std::int64_t draws = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        draw(dc.get());
        benchmark::DoNotOptimize(target.constBits());
        ++draws;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["ratio_to_qpainter"] = draws ? seconds / draws / baseline : 0;
    state.SetBytesProcessed(draws * std::int64_t(picture().size()));
}

void BM_QPainterDrawImage(benchmark::State& state)
{
    QImage target(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, qtPicture());
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(picture().size()));
}

void BM_ImgDraw(benchmark::State& state)
{
    runDraw(state, [](HDC dc) { ImgDraw(dc, picture().data(), kWidth, kHeight, 0, 0, kWidth, kHeight, nullptr); });
}

void BM_ImgStretchDraw(benchmark::State& state)
{
    runDraw(state, [](HDC dc) { ImgStretchDraw(dc, picture().data(), kWidth, kHeight, 0, 0, kWidth, kHeight); });
}

void BM_ImgStretchDrawHalf(benchmark::State& state)
{
    runDraw(state,
            [](HDC dc) { ImgStretchDraw(dc, picture().data(), kWidth, kHeight, 0, 0, kWidth / 2, kHeight / 2); });
}

void BM_ImgDrawTransparent(benchmark::State& state)
{
    runDraw(state,
            [](HDC dc) { ImgDrawTransparent(dc, picture().data(), kWidth, kHeight, 0, 0, RGB(0x10, 0x20, 0x30)); });
}

BENCHMARK(BM_QPainterDrawImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImgDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImgStretchDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImgStretchDrawHalf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImgDrawTransparent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
