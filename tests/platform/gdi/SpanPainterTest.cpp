/*
 * Checks how spans are painted into an image and how a Coverage collects the spans of lines,
 * ellipses and loose runs. The small cases compare whole pictures or single pixels with values
 * written by hand. The random ones work out the expected pixels the slow way, one at a time, and
 * compare them with the fast code's result. Their generators have fixed seeds, so a failure comes
 * back on the next run, and the traced round number tells which case it was. Span ends are
 * exclusive throughout, and pixel sets hold (row, column) so that they sort in reading order.
 */
#include "GdiTestPixels.h"
#include "imaging/VectorLevels.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/raster/SpanPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using kvtest::PixelMap;

constexpr QRgb kRed = 0xFFFF0000;

gdi::Coverage box(int left, int top, int right, int bottom)
{
    gdi::Coverage c;
    // QRect's corner constructor takes the last pixel, not the one after it, hence the two
    // subtractions: box(0, 1, 6, 3) covers columns 0 to 5 of rows 1 and 2.
    c.addRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    return c;
}

TEST(SpanPainter, PaintsOnlyInsideItsClip)
{
    QImage image = kvtest::whiteImage(6, 4);
    // Two rectangles make the clip: columns 1 and 2 over the full height, and the lone pixel (4,
    // 1). Row 1 of the box is therefore cut into two pieces, while row 2 keeps one.
    QRegion clip(QRect(1, 0, 2, 4));
    clip += QRect(4, 1, 1, 1);
    gdi::raster::SpanPainter(image, clip).paintSolid(box(0, 1, 6, 3), 0xFF000000, gdi::R2_COPYPEN);
    EXPECT_EQ(kvtest::pixelMap(image), (PixelMap{
                                           "......",
                                           ".##.#.",
                                           ".##...",
                                           "......",
                                       }));
}

TEST(SpanPainter, RasterOperationsCombineWithWhatIsThere)
{
    struct Row {
        const char* name;
        int rop2;
        QRgb pen;
        QRgb before;
        QRgb after;
    };
    // The colours are chosen so that each result differs from a plain copy of the pen. For xor,
    // 0000FF against 00FF0F gives 00FFF0; for mask, F0 and 3C share the bits 30 in each channel.
    const Row rows[] = {
        {"copy", gdi::R2_COPYPEN, kRed, 0xFF00FF00, kRed},
        {"nothing", gdi::R2_NOP, kRed, 0xFF00FF00, 0xFF00FF00},
        {"xor", gdi::R2_XORPEN, 0xFF0000FF, 0xFF00FF0F, 0xFF00FFF0},
        {"invert the target", gdi::R2_NOT, kRed, 0xFF123456, 0xFFEDCBA9},
        {"mask", gdi::R2_MASKPEN, 0xFFF0F0F0, 0xFF3C3C3C, 0xFF303030},
        {"white", gdi::R2_WHITE, kRed, 0xFF000000, 0xFFFFFFFF},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(row.before);
        gdi::raster::SpanPainter(image, QRegion(0, 0, 1, 1)).paintSolid(box(0, 0, 1, 1), row.pen, row.rop2);
        // An RGB32 image reports its pixels as opaque, so the expected values carry FF on top even
        // where the operation itself, as xor does, would clear those bits.
        EXPECT_EQ(image.pixel(0, 0), row.after);
    }
}

TEST(SpanPainter, PerPixelColoursMayLeavePixelsAlone)
{
    QImage image = kvtest::whiteImage(4, 2);
    gdi::raster::SpanPainter(image, QRegion(0, 0, 4, 2))
        .paint(box(0, 0, 4, 2), gdi::R2_COPYPEN, [](int x, int y) -> std::optional<QRgb> {
            // An empty optional keeps the white already there, so the pixels with an odd x + y
            // stay untouched and a chequerboard is left.
            if ((x + y) % 2)
                return std::nullopt;
            return kRed;
        });
    EXPECT_EQ(kvtest::pixelMap(image, {{0xFF0000, 'r'}}), (PixelMap{"r.r.", ".r.r"}));
}

// One colour lands on exactly the coverage's pixels inside the clip, for
// whole rows run together and for parts of rows, with every vector form.
TEST(SpanPainter, SolidCopiesCoverExactlyTheClippedCoverage)
{
    kvtest::atEveryVectorLevel([] {
        // Seeded inside the callback, so that every vector level is given the same images, spans
        // and clips.
        std::mt19937 random(19);
        auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        for (int round = 0; round < 400; ++round) {
            SCOPED_TRACE(round);
            const int w = between(1, 40);
            const int h = between(1, 12);
            QImage image(w, h, QImage::Format_RGB32);
            // Red grows with x and green with y, at most 195 and 99 here, so no two pixels look
            // alike. Blue is 77 and never matches kRed, so a pixel painted by mistake or left out
            // shows up.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixel(x, y, qRgb(x * 5, y * 9, 77));
            const QImage before = image.copy();
            gdi::Coverage c(QRect(0, 0, w, h));
            for (int i = between(0, 8); i > 0; --i) {
                const int y0 = between(-1, h);
                const int rows = between(1, h);
                // Half of the blocks span the full width and beyond, which gives neighbouring
                // whole rows; the others may begin or end mid-row, or be empty when x0 equals x1.
                // Both kinds may reach outside the window given to the coverage.
                const bool whole = between(0, 1) == 0;
                const int x0 = whole ? between(-3, 0) : between(-3, w);
                const int x1 = whole ? between(w, w + 3) : between(x0, w + 3);
                for (int y = y0; y < y0 + rows; ++y)
                    c.add(y, x0, x1);
            }
            QRegion clip(QRect(between(-2, w / 2), between(-2, h / 2), between(1, w + 2), between(1, h + 2)));
            // Odd rounds cut a small hole or notch, so that the clip is often more than one
            // rectangle.
            if (round % 2)
                clip -= QRegion(QRect(between(0, w), between(0, h), between(1, 6), between(1, 4)));
            // The clip may have begun at -2 or run past the far edges; the painter is handed just
            // the part within the image, which can be empty.
            clip &= QRegion(image.rect());
            gdi::raster::SpanPainter(image, clip).paintSolid(c, kRed, gdi::R2_COPYPEN);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    bool covered = false;
                    // The coverage's own spans decide what is expected, so this judges the painter
                    // alone; whether the spans are right is left to the Coverage tests.
                    for (const gdi::Span& s : c.spans())
                        covered |= s.y == y && x >= s.x0 && x < s.x1;
                    const QRgb want = covered && clip.contains(QPoint(x, y)) ? kRed : before.pixel(x, y);
                    ASSERT_EQ(image.pixel(x, y), want) << x << "," << y;
                }
        }
    });
}

// The canonical spans of a set of pixels: by row, then x, runs as long as they go.
std::vector<std::pair<int, std::pair<int, int>>> runsOf(const std::set<std::pair<int, int>>& pixels)
{
    std::vector<std::pair<int, std::pair<int, int>>> runs;
    // The set yields pixels by row and then column, so a pixel either extends the last run or
    // starts a new one. Columns 3, 4 and 6 of row 2 become the runs 3 to 5 and 6 to 7, ends
    // exclusive.
    for (const auto& [y, x] : pixels) {
        if (!runs.empty() && runs.back().first == y && runs.back().second.second == x)
            ++runs.back().second.second;
        else
            runs.push_back({y, {x, x + 1}});
    }
    return runs;
}

std::vector<std::pair<int, std::pair<int, int>>> runsOf(const gdi::Coverage& c)
{
    std::vector<std::pair<int, std::pair<int, int>>> runs;
    // Copied in the order given, without sorting or joining, so that spans out of order or left
    // unmerged fail the comparison.
    for (const gdi::Span& s : c.spans())
        runs.push_back({s.y, {s.x0, s.x1}});
    return runs;
}

// Spans added in any order, touching, overlapping or apart, come out as
// the canonical runs of their pixels, whether merged as they come or later.
TEST(Coverage, SpansInAnyOrderComeOutCanonical)
{
    std::mt19937 random(11);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        gdi::Coverage c(QRect(0, 0, 24, 6));
        std::set<std::pair<int, int>> pixels;
        const int count = between(1, 12);
        int y = between(-1, 6);
        int x = between(-2, 20);
        for (int i = 0; i < count; ++i) {
            // Mostly next to the last span, as rasterisers add them.
            if (between(0, 3) == 0) {
                y = between(-1, 6);
                x = between(-2, 20);
            } else {
                // Stays in the same row and moves the start by up to six either way, so the new
                // span may overlap the last, touch it or leave a gap on either side.
                x += between(-6, 6);
            }
            const int width = between(0, 6);
            c.add(y, x, x + width);
            // Trims to the 24 by 6 window by hand, as the coverage must do itself. A width of 0
            // adds no pixel.
            for (int px = std::max(x, 0); px < std::min(x + width, 24); ++px)
                if (y >= 0 && y < 6)
                    pixels.insert({y, px});
        }
        ASSERT_EQ(runsOf(c), runsOf(pixels));
    }
}

// A solid line walked from either end covers the pixels of its walk from
// the start: compared with a dash of one endless run, which keeps the walk.
TEST(Coverage, SolidLinesCoverTheirWalkFromTheStart)
{
    std::mt19937 random(3);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // The first run is far longer than any line here, whose ends lie at most 80 apart on each
    // axis, so the gap after it is never reached. The walker keeps a pointer to this vector, which
    // has to outlive it.
    const std::vector<int> endless = {1 << 30, 1};
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        const QRect window(between(-4, 4), between(-4, 4), between(1, 30), between(1, 30));
        const int x0 = between(-40, 40), y0 = between(-40, 40), x1 = between(-40, 40), y1 = between(-40, 40);
        gdi::Coverage solid(window);
        gdi::Coverage walked(window);
        gdi::raster::line(x0, y0, x1, y1, solid, nullptr, nullptr);
        gdi::DashWalker dash;
        dash.runs = &endless;
        gdi::raster::line(x0, y0, x1, y1, walked, nullptr, &dash);
        ASSERT_EQ(runsOf(solid), runsOf(walked)) << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
}

// An ellipse's rows are those of its equation tested at pixel centres, row
// by row, whatever part of it the window shows.
TEST(Coverage, EllipseRowsFollowTheEquationAtPixelCentres)
{
    std::mt19937 random(29);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        const int left = between(-30, 30), top = between(-30, 30);
        const int right = left + between(1, 60), bottom = top + between(1, 60);
        const QRect window(between(-20, 20), between(-20, 20), between(1, 50), between(1, 50));
        gdi::Coverage drawn(window);
        gdi::raster::ellipse(left, top, right, bottom, drawn, nullptr);
        std::set<std::pair<int, int>> pixels;
        // Halves are kept as doubles because an odd width or height puts the centre in the middle
        // of a pixel.
        const double a = (double(right) - left) / 2.0, b = (double(bottom) - top) / 2.0;
        const double cx = left + a, cy = top + b;
        for (int y = std::max(top, window.top()); y < std::min(bottom, window.bottom() + 1); ++y) {
            const double dy = (y + 0.5 - cy) / b;
            const double t = 1.0 - dy * dy;
            if (t < 0)
                continue;
            const double half = a * std::sqrt(t);
            // A pixel belongs to the row when its centre, x + 0.5, lies within half of cx; the
            // 1e-9 keeps centres that fall on the curve itself despite rounding. For a 5 by 5
            // ellipse at the origin, row 0 has t = 0.36 and half = 1.5, so x0 = 1 and x1 = 4:
            // columns 1 to 3.
            const int x0 = std::max(int(std::ceil(cx - half - 0.5 - 1e-9)), std::max(left, window.left()));
            const int x1 = std::min(int(std::floor(cx + half - 0.5 + 1e-9)) + 1, std::min(right, window.right() + 1));
            for (int x = x0; x < x1; ++x)
                pixels.insert({y, x});
        }
        ASSERT_EQ(runsOf(drawn), runsOf(pixels)) << left << "," << top << "," << right << "," << bottom;
    }
}

} // namespace
