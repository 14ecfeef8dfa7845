// Polygon fill: the same pixels as a plain scan of every edge on every row,
// at a cost that follows the rows and crossings inside the window, not the
// number of edges times the rows the polygon spans.

#include "GdiTestPixels.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/raster/Coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace gdi;

namespace {

using Polygons = std::vector<std::vector<QPointF>>;

// The fill as it was first written: every edge that spans a row is crossed
// and every row's crossings are sorted, each row of the points' span that
// the window holds.
void referenceFill(const Polygons& polygons, int fillMode, Coverage& out)
{
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    double minY = 0, maxY = 0;
    bool first = true;
    for (const auto& poly : polygons)
        for (std::size_t i = 0; poly.size() >= 2 && i < poly.size(); ++i) {
            const QPointF p = poly[i], q = poly[(i + 1) % poly.size()];
            minY = first ? p.y() : std::min(minY, p.y());
            maxY = first ? p.y() : std::max(maxY, p.y());
            first = false;
            if (p.y() != q.y())
                edges.push_back(p.y() < q.y() ? Edge{p.x(), p.y(), q.x(), q.y(), 1}
                                              : Edge{q.x(), q.y(), p.x(), p.y(), -1});
        }
    constexpr double kLimit = 1 << 20;
    const QRect& w = out.window();
    const int yStart = std::max(int(std::ceil(std::clamp(minY, -kLimit, kLimit))), w.top());
    const int yEnd = std::min(int(std::ceil(std::clamp(maxY, -kLimit, kLimit))), w.bottom() + 1);
    std::vector<std::pair<double, int>> crossings;
    for (int y = yStart; y < yEnd; ++y) {
        crossings.clear();
        for (const Edge& e : edges)
            if (e.y0 <= y && y < e.y1) {
                const double t = (y - e.y0) / (e.y1 - e.y0);
                crossings.push_back({e.x0 + t * (e.x1 - e.x0), e.dir});
            }
        std::sort(crossings.begin(), crossings.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        int winding = 0;
        bool inside = false;
        int start = 0;
        for (const auto& [x, dir] : crossings) {
            winding += fillMode == WINDING ? dir : 1;
            const bool now = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
            const int px = int(std::ceil(std::clamp(x, -kLimit, kLimit)));
            if (now && !inside)
                start = px;
            else if (!now && inside)
                out.add(y, start, px);
            inside = now;
        }
        if (inside)
            out.add(y, start, w.right() + 1);
    }
}

bool sameSpans(const Coverage& a, const Coverage& b)
{
    const std::vector<Span>& x = a.spans();
    const std::vector<Span>& y = b.spans();
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](const Span& s, const Span& t) { return s.y == t.y && s.x0 == t.x0 && s.x1 == t.x1; });
}

// Edges between x = -2^30 and 2^30 whose rows cover +-65536, as a hostile
// window shape has them: each row of its region meets a fair share of them,
// but each edge crosses the columns a region keeps in a row or two.
std::vector<win::Point> zigzag(int count)
{
    std::vector<win::Point> points;
    for (int i = 0; i < count; ++i)
        points.push_back({(i % 2 ? 1 : -1) * (1 << 30) + i, int((std::int64_t(i) * 7919) % 131072) - 65536});
    return points;
}

} // namespace

TEST(GdiPolygonFill, RandomPolygonsFillAsTheReferenceUnderEveryWindow)
{
    std::mt19937 random(41);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        // Small windows with points around and far beyond them, whole and
        // fractional, in one to three self-crossing figures.
        const QRect window(between(-20, 20), between(-20, 20), between(1, 40), between(1, 40));
        const int reach = round % 4 == 0 ? 1 << 30 : round % 4 == 1 ? 2000 : 60;
        const bool fractional = round % 3 == 0;
        Polygons polygons(std::size_t(between(1, 3)));
        for (auto& poly : polygons) {
            const int n = between(2, round % 10 == 0 ? 60 : 9);
            for (int i = 0; i < n; ++i) {
                double x = between(-reach, reach), y = between(-reach / 4 - 40, reach / 4 + 40);
                if (fractional) {
                    x += between(0, 7) / 8.0;
                    y += between(0, 7) / 8.0;
                }
                poly.emplace_back(x, y);
            }
        }
        for (int mode : {ALTERNATE, WINDING}) {
            Coverage expected(window);
            Coverage actual(window);
            referenceFill(polygons, mode, expected);
            raster::fillPolygons(polygons, mode, actual);
            ASSERT_TRUE(sameSpans(actual, expected)) << "mode " << mode << " window " << window.x() << "," << window.y()
                                                     << " " << window.width() << "x" << window.height();
        }
    }
}

TEST(GdiPolygonFill, PolygonRegionsAreTheReferencesPixels)
{
    std::mt19937 random(7);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    struct Case {
        const char* name;
        std::vector<win::Point> points;
    };
    std::vector<Case> cases = {{"hostile zigzag", zigzag(120)}};
    for (int i = 0; i < 20; ++i) {
        Case c{"random star", {}};
        for (int k = between(3, 40); k > 0; --k)
            c.points.push_back({between(-300, 300), between(-200, 200)});
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Polygons polygons(1);
        for (const win::Point& p : c.points)
            polygons[0].emplace_back(p.x, p.y);
        for (int mode : {ALTERNATE, WINDING}) {
            Coverage expected;
            referenceFill(polygons, mode, expected);
            const auto region = Region::createPolygon(c.points.data(), int(c.points.size()), mode);
            EXPECT_EQ(region->qregion(), expected.toRegion()) << "mode " << mode;
        }
    }
}

TEST(GdiPolygonFill, WorkFollowsTheRowsAndCrossingsInsideTheWindow)
{
    // Each edge of a zigzag crosses the kept columns in a row or two, so the
    // steps stay near points + rows; crossing every edge on every row it
    // spans would take thousands of steps per point.
    struct Case {
        const char* name;
        int points;
        std::uint64_t rows; // the rows the fill may scan
        std::function<void(const std::vector<win::Point>&)> fill;
    };
    QImage image = kvtest::whiteImage(64, 48);
    auto dc = DeviceContext::createOnImage(image);
    auto red = Brush::createSolid(RGB(255, 0, 0));
    dc->selectBrush(red.get());
    dc->selectPen(stockPen(NULL_PEN));
    const Case cases[] = {
        {"window-shape region", 3000, 131072,
         [](const std::vector<win::Point>& p) { Region::createPolygon(p.data(), int(p.size()), ALTERNATE); }},
        {"winding region", 3000, 131072,
         [](const std::vector<win::Point>& p) { Region::createPolygon(p.data(), int(p.size()), WINDING); }},
        {"polygon on a small surface", 100000, 48,
         [&](const std::vector<win::Point>& p) { dc->polygon(p.data(), int(p.size())); }},
        {"polygon with its outline", 100000, 48,
         [&](const std::vector<win::Point>& p) {
             dc->selectPen(stockPen(BLACK_PEN));
             dc->polygon(p.data(), int(p.size()));
             dc->selectPen(stockPen(NULL_PEN));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<win::Point> points = zigzag(c.points);
        const std::uint64_t steps = kvtest::stepsOf([&] { c.fill(points); });
        EXPECT_LT(steps, 4 * std::uint64_t(c.points) + c.rows);
    }
}

TEST(GdiPolygonFill, OutlinesInAWindowAreTheWholeLinesCutToIt)
{
    // A polygon's outline walks only the steps of each line near the window;
    // what it draws there, and where a dash pattern stands after each line,
    // are those of the whole line.
    std::mt19937 random(11);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const std::vector<int> runs = {3, 2, 1, 4};
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE(round);
        const QRect window(between(-10, 10), between(-10, 10), between(1, 20), between(1, 20));
        const int reach = round % 2 ? 40 : 5000;
        const int x0 = between(-reach, reach), y0 = between(-reach, reach);
        const int x1 = between(-reach, reach), y1 = between(-reach, reach);
        const bool dashed = round % 3 == 0;
        const QRect whole(-6000, -6000, 12000, 12000);
        Coverage onWhole(whole), offWhole(whole), on(window), off(window);
        DashWalker dashWhole{dashed ? &runs : nullptr, 1, 2};
        DashWalker dash = dashWhole;
        raster::line(x0, y0, x1, y1, onWhole, &offWhole, &dashWhole);
        raster::line(x0, y0, x1, y1, on, &off, &dash);
        Coverage onCut(window), offCut(window);
        onCut.addCoverage(onWhole);
        offCut.addCoverage(offWhole);
        ASSERT_TRUE(sameSpans(on, onCut));
        ASSERT_TRUE(sameSpans(off, offCut));
        ASSERT_EQ(dash.run, dashWhole.run);
        ASSERT_EQ(dash.left, dashWhole.left);
    }
}
