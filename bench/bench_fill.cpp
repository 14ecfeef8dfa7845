// Polygon fill from 10^3 to 10^6 points: a window-shape region made of the
// points (as the player window makes its shape) and a filled polygon on a
// 640 x 480 page (as a polygon object draws, without its outline, and for
// the zigzag also with it). Two inputs: a wavy ring inside the page, as a
// traced outline is, and a hostile zigzag whose edges run between x = -2^30
// and 2^30 over the rows of +-65536, so that every row of a region meets
// thousands of edges. The fitted complexity and the time per point show the
// growth. One thread.

#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"

#include "GrowthSupport.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <tuple>
#include <vector>

namespace {

constexpr int kPageWidth = 640;
constexpr int kPageHeight = 480;

std::vector<win::Point> ring(int count)
{
    std::vector<win::Point> points;
    for (int i = 0; i < count; ++i) {
        const double a = 2 * M_PI * i / count;
        const double r = 200 + 30 * std::sin(37 * a);
        points.push_back({int(320 + r * std::cos(a)), int(240 + r * std::sin(a))});
    }
    return points;
}

std::vector<win::Point> zigzag(int count)
{
    std::vector<win::Point> points;
    for (int i = 0; i < count; ++i) {
        const int x = (i % 2 ? 1 : -1) * (1 << 30) + i;
        const int y = int((std::int64_t(i) * 7919) % 131072) - 65536;
        points.push_back({x, y});
    }
    return points;
}

using Shape = std::vector<win::Point> (*)(int);

void shapeRegion(benchmark::State& state, Shape shape)
{
    const std::vector<win::Point> points = shape(int(state.range(0)));
    for (auto _ : state) {
        auto region = gdi::Region::createPolygon(points.data(), int(points.size()), gdi::ALTERNATE);
        benchmark::DoNotOptimize(region->regionKind());
    }
    kvbench::countGrowth(state, "time_per_point");
}

void polygonFill(benchmark::State& state, Shape shape, bool outline)
{
    const std::vector<win::Point> points = shape(int(state.range(0)));
    QImage image(kPageWidth, kPageHeight, QImage::Format_RGB32);
    image.fill(0xFFFFFFFF);
    auto dc = gdi::DeviceContext::createOnImage(image);
    auto brush = gdi::Brush::createSolid(RGB(200, 40, 40));
    dc->selectBrush(brush.get());
    dc->selectPen(gdi::stockPen(outline ? gdi::BLACK_PEN : gdi::NULL_PEN));
    for (auto _ : state) {
        dc->polygon(points.data(), int(points.size()));
        benchmark::DoNotOptimize(image.constBits());
    }
    kvbench::countGrowth(state, "time_per_point");
}

} // namespace

int main(int argc, char** argv)
{
    for (const auto& [name, shape, largest] :
         {std::tuple{"shapeRegionRing", &ring, 1'000'000}, std::tuple{"shapeRegionZigzag", &zigzag, 100'000}})
        kvbench::growthRange(benchmark::RegisterBenchmark(name, shapeRegion, shape), largest, benchmark::oAuto);
    for (const auto& [name, shape, outline] :
         {std::tuple{"polygonFillRing", &ring, false}, std::tuple{"polygonFillZigzag", &zigzag, false},
          std::tuple{"polygonDrawZigzag", &zigzag, true}})
        kvbench::growthRange(benchmark::RegisterBenchmark(name, polygonFill, shape, outline), 1'000'000,
                             benchmark::oAuto);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
