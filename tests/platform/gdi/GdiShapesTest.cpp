// Which pixels the shapes, lines and rectangles of the drawing layer touch.

#include "GdiTestPixels.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

using namespace gdi;
using kvtest::PixelMap;
using kvtest::pixelMap;
using kvtest::whiteImage;

namespace {

// Draws small pictures through a DeviceContext onto an in-memory QImage and compares the pixels it
// touched with pictures spelled out as rows of characters. Several tests walk a table of cases: a
// fresh Drawing pairs a white image with its context, the case draws, and map() turns the image
// into characters to compare. Two randomised tests instead draw the same thing under a plain clip
// and under a clip with a hole, then compare pixel by pixel. The tests own their pens and brushes,
// and a context only has them selected, so many cases select stock objects again before their own
// go away.
constexpr COLORREF kRed = RGB(255, 0, 0);
// Keys are QRgb values, red in the high byte, while kRed is a COLORREF with red in the low byte.
// The same red is therefore 0xFF0000 here and 0x0000FF there, and the two types must not be mixed.
const std::map<QRgb, char> kLegend = {{0xFF0000, 'r'}, {0x808080, 'g'}};

// A white surface and the context that draws on it. The member order matters: image is initialised
// before dc, which is created on it, and is destroyed after dc, so the context does not outlive
// its pixels.
struct Drawing {
    QImage image;
    std::unique_ptr<DeviceContext> dc;
    Drawing(int width, int height)
        : image(whiteImage(width, height))
        , dc(DeviceContext::createOnImage(image))
    {
    }
    // Black, white, red and mid grey get characters of their own. Another colour shows as '?', so
    // a blended or inverted pixel is still visible in a failed comparison.
    PixelMap map() const { return pixelMap(image, kLegend); }
};

// A picture whose every pixel differs from its neighbours.
QImage shaded(int width, int height, int xStep, int yStep)
{
    // Red grows with x and green with y, so a pixel that lands one place off is noticed. The
    // callers choose steps that keep both channels below 256: 40 columns with a step of 6 end at
    // 39 * 6 = 234, and 30 rows with a step of 8 end at 232.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * xStep, y * yStep, (x * y) % 256));
    return image;
}

} // namespace

// The right and bottom edges are left out: {1, 1, 4, 3} fills columns 1 to 3 and rows 1 and 2.
TEST(GdiShapes, FillsAndFramesAreHalfOpen)
{
    auto grey = Brush::createSolid(RGB(128, 128, 128));
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can capture nothing and receive the grey
        // brush as an argument.
        void (*draw)(DeviceContext&, Brush&);
        PixelMap expected;
    };
    const Case cases[] = {
        {"fillRect", [](DeviceContext& dc, Brush& b) { dc.fillRect({1, 1, 4, 3}, &b); },
         {"......", ".ggg..", ".ggg..", "......"}},
        {"frameRect", [](DeviceContext& dc, Brush& b) { dc.frameRect({1, 0, 5, 4}, &b); },
         {".gggg.", ".g..g.", ".g..g.", ".gggg."}},
        {"rectangle with pen", [](DeviceContext& dc, Brush& b) {
             dc.selectBrush(&b);
             // No pen is selected here, so the outline comes from the context's default black pen.
             // It takes columns 0 and 4 and rows 0 and 3, inside the half-open box.
             dc.rectangle(0, 0, 5, 4);
         },
         {"#####.", "#ggg#.", "#ggg#.", "#####."}},
        {"rectangle without pen", [](DeviceContext& dc, Brush& b) {
             dc.selectBrush(&b);
             // Without an outline the fill does not grow to take its place. It stops one column
             // and one row earlier than the outlined shape, at column 3 and row 2 instead of
             // column 4 and row 3.
             dc.selectPen(stockPen(NULL_PEN));
             dc.rectangle(0, 0, 5, 4);
         },
         {"gggg..", "gggg..", "gggg..", "......"}},
        {"empty and reversed rectangles fill nothing", [](DeviceContext& dc, Brush& b) {
             dc.fillRect({3, 1, 3, 3}, &b);
             // Left is greater than right and top greater than bottom. Such a rectangle counts as
             // empty and is not turned the right way round.
             dc.fillRect({4, 3, 1, 1}, &b);
         },
         {"......", "......", "......", "......"}},
        {"invertRect", [](DeviceContext& dc, Brush&) { dc.invertRect({2, 1, 4, 2}); },
         {"......", "..##..", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(6, 4);
        c.draw(*d.dc, *grey);
        d.dc->selectBrush(stockBrush(WHITE_BRUSH));
        d.dc->selectPen(stockPen(BLACK_PEN));
        EXPECT_EQ(d.map(), c.expected);
    }
}

// The cross hatch repeats every 8 pixels, with black in column 0 and row 0 of each cell, so a
// picture 10 wide shows lines at columns 0 and 8. With the origin at (1, 1) they move to columns 1
// and 9 and to row 1.
TEST(GdiShapes, HatchesAndPatternsRepeatFromTheBrushOrigin)
{
    auto cross = Brush::createHatch(HS_CROSS, RGB(0, 0, 0));
    auto pattern = Bitmap::createMonochrome(2, 2);
    // The two set pixels lie on the diagonal. They act as the 1 bits and take the red background
    // colour, while the other two take the text colour, which is still the default black.
    pattern->image().setPixel(0, 0, 0xFFFFFFFF);
    pattern->image().setPixel(1, 1, 0xFFFFFFFF);
    auto checker = Brush::createPattern(*pattern);
    struct Case {
        const char* name;
        Brush* brush;
        int bkMode;
        win::Point origin;
        PixelMap expected;
    };
    const Case cases[] = {
        {"cross hatch, opaque gaps", cross.get(), OPAQUE, {0, 0}, {"##########", "#rrrrrrr#r", "#rrrrrrr#r"}},
        {"cross hatch, transparent gaps", cross.get(), TRANSPARENT, {0, 0}, {"##########", "#.......#.", "#.......#."}},
        {"hatch moved by the origin", cross.get(), TRANSPARENT, {1, 1}, {".#.......#", "##########", ".#.......#"}},
        // Monochrome pattern bits: 1 in the background colour, 0 in the text colour.
        {"monochrome pattern", checker.get(), OPAQUE, {0, 0}, {"r#r#r#r#r#", "#r#r#r#r#r", "r#r#r#r#r#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(10, 3);
        d.dc->setBkColor(kRed);
        // The mode decides what becomes of the gaps in a hatch: OPAQUE paints them in the
        // background colour and TRANSPARENT leaves the white surface showing.
        d.dc->setBkMode(c.bkMode);
        d.dc->setBrushOrigin(c.origin.x, c.origin.y);
        d.dc->fillRect({0, 0, 10, 3}, c.brush);
        EXPECT_EQ(d.map(), c.expected);
    }
}

TEST(GdiShapes, FlatObjectBorderDrawsOnTheFarEdges)
{
    // A 10 x 10 fill with its outline drawn corner to corner: the fill covers
    // 0..9, the lines add x = 10 and y = 10.
    Drawing d(12, 12);
    auto fill = Brush::createSolid(kRed);
    d.dc->fillRect({0, 0, 10, 10}, fill.get());
    // Each line leaves out its end point, but the next one starts exactly there, so every corner
    // is painted once and the outline closes without a gap.
    d.dc->moveTo(0, 0);
    d.dc->lineTo(10, 0);
    d.dc->lineTo(10, 10);
    d.dc->lineTo(0, 10);
    d.dc->lineTo(0, 0);
    const PixelMap map = d.map();
    EXPECT_EQ(map[0], "###########.");
    // The left line runs over column 0 of the fill, leaving red in columns 1 to 9. The right line
    // at column 10 lies just outside the fill.
    EXPECT_EQ(map[5], "#rrrrrrrrr#.");
    EXPECT_EQ(map[10], "###########.");
    EXPECT_EQ(map[11], "............");
}

// Leftward from 5 to 1 paints columns 5, 4, 3 and 2. The point left out is the one the line ends
// at, not the one with the larger coordinate, so swapping the two points would change the picture.
TEST(GdiShapes, LinesLeaveOutTheirEndPoint)
{
    struct Case {
        const char* name;
        win::Point from, to;
        PixelMap expected;
    };
    const Case cases[] = {
        {"horizontal", {0, 0}, {4, 0}, {"####..", "......", "......", "......"}},
        {"leftward", {5, 1}, {1, 1}, {"......", "..####", "......", "......"}},
        {"vertical", {1, 0}, {1, 3}, {".#....", ".#....", ".#....", "......"}},
        {"diagonal", {0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "......"}},
        {"zero length", {2, 2}, {2, 2}, {"......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(6, 4);
        d.dc->moveTo(c.from.x, c.from.y);
        d.dc->lineTo(c.to.x, c.to.y);
        EXPECT_EQ(d.map(), c.expected);
        // The position moves to the end point although that pixel was not painted, even for a line
        // of zero length. Chains of lineTo calls depend on this.
        EXPECT_EQ(d.dc->currentPosition(), c.to);
    }
}

// A pen of width 3 on y = 2 covers rows 1 to 3. Flat ends stop at the half-open length, columns 2
// to 7, while round ends reach one pixel past both given points, columns 1 to 9.
TEST(GdiShapes, WidePensAreCentredOnTheLine)
{
    struct Case {
        const char* name;
        unsigned style;
        PixelMap expected;
    };
    const Case cases[] = {
        {"flat ends", PS_GEOMETRIC | PS_ENDCAP_FLAT, {"..........", "..######..", "..######..", "..######..", ".........."}},
        {"round ends", PS_GEOMETRIC | PS_ENDCAP_ROUND, {"..........", ".#########", ".#########", ".#########", ".........."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(10, 5);
        auto pen = Pen::createExtended(c.style, 3, 0);
        d.dc->selectPen(pen.get());
        d.dc->moveTo(2, 2);
        d.dc->lineTo(8, 2);
        // The pen was created after the drawing and so is destroyed before it. Selecting the stock
        // pen first means the context no longer has it selected by then.
        d.dc->selectPen(stockPen(BLACK_PEN));
        EXPECT_EQ(d.map(), c.expected);
    }
}

// The box (1, 1, 8, 6) is half-open, so the outline may reach columns 1 to 7 and rows 1 to 5. The
// picture shows it touching all four of those limits and leaving the white margin alone.
TEST(GdiShapes, EllipseStaysInsideItsRectangleAndTouchesEverySide)
{
    Drawing d(9, 7);
    auto fill = Brush::createSolid(kRed);
    d.dc->selectBrush(fill.get());
    d.dc->ellipse(1, 1, 8, 6);
    d.dc->selectBrush(stockBrush(WHITE_BRUSH));
    const PixelMap expected = {
        ".........",
        "..#####..",
        ".#rrrrr#.",
        ".#rrrrr#.",
        ".#rrrrr#.",
        "..#####..",
        ".........",
    };
    EXPECT_EQ(d.map(), expected);
}

TEST(GdiShapes, PolygonsFillAlternateByDefaultAndWindingWhenAsked)
{
    // A square wound twice around: alternate leaves it empty, winding fills it.
    const win::Point twice[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}, {1, 1}, {5, 1}, {5, 4}, {1, 4}};
    // Two overlapping squares, both clockwise: the overlap is a hole only when alternating.
    const win::Point outer[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 1}, {6, 1}, {6, 5}, {2, 5}};
    // Splits the eight points of outer into two closed figures of four points each, which
    // polyPolygon fills together under one rule.
    const int counts[] = {4, 4};
    struct Case {
        const char* name;
        int mode;
        PixelMap expected;
    };
    const Case cases[] = {
        {"alternate", ALTERNATE, {"rrrr...", "rr..rr.", "rr..rr.", "rr..rr.", "..rrrr.", "......."}},
        {"winding", WINDING, {"rrrr...", "rrrrrr.", "rrrrrr.", "rrrrrr.", "..rrrr.", "......."}},
    };
    auto fill = Brush::createSolid(kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(7, 6);
        d.dc->selectBrush(fill.get());
        d.dc->selectPen(stockPen(NULL_PEN));
        // The mode is set only for WINDING. The other case runs on an untouched context, which is
        // what shows that ALTERNATE is the default.
        if (c.mode == WINDING)
            d.dc->setPolyFillMode(WINDING);
        d.dc->polyPolygon(outer, counts, 2);
        EXPECT_EQ(d.map(), c.expected);
    }
    Drawing d(7, 6);
    d.dc->selectBrush(fill.get());
    d.dc->polygon(twice, 8);
    // Points inside the square are enclosed twice. Two is even, so the alternate rule leaves
    // columns 2 to 4 white, and only the default black pen shows, at columns 1 and 5.
    EXPECT_EQ(d.map()[2], ".#...#.") << "outline on every vertex, hole inside";
}

TEST(GdiShapes, FocusRectangleInvertsDotsAndUndoesItself)
{
    Drawing d(6, 5);
    auto fill = Brush::createSolid(kRed);
    d.dc->fillRect({0, 0, 6, 5}, fill.get());
    // copy() makes a deep copy, so drawing that goes on through the context cannot reach the
    // picture kept for comparison.
    const QImage before = d.image.copy();
    d.dc->drawFocusRect({0, 0, 6, 5});
    const std::map<QRgb, char> legend = {{0xFF0000, 'r'}, {0x00FFFF, 'c'}};
    // Dots fall on border pixels where x + y is even, and inverting red gives cyan. The parity
    // follows the surface and not the rectangle's corner: the focus rectangle in
    // HostileSizesCostAndDrawOnlyWhatIsVisible starts at x = -2^30, y = 1 and still has its first
    // dot of row 1 at x = 1.
    const PixelMap expected = {"crcrcr", "rrrrrc", "crrrrr", "rrrrrc", "crcrcr"};
    EXPECT_EQ(pixelMap(d.image, legend), expected);
    d.dc->drawFocusRect({0, 0, 6, 5});
    EXPECT_EQ(d.image, before);
}

// A focus rectangle under a one-rectangle clip, drawn straight on the
// pixels, lands as the general way under a clip of many rectangles does.
TEST(GdiShapes, FocusRectanglesUnderEveryClipAgree)
{
    // The fixed seed repeats the same rounds on each run, so the round number in the trace is
    // enough to find a failing case again.
    std::mt19937 random(5);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        const QImage start = shaded(24, 20, 9, 11);
        // The edges are drawn independently, so frames may be empty, reversed or partly off the 24
        // x 20 surface.
        const win::Rect frame{between(-6, 20), between(-6, 16), between(-6, 30), between(-6, 26)};
        const win::Rect clip{between(-4, 12), between(-4, 10), between(8, 28), between(6, 24)};
        const win::Rect hole{between(0, 20), between(0, 16), between(2, 24), between(2, 20)};
        const win::Point org{between(-3, 3), between(-3, 3)};
        QImage single = start.copy();
        QImage many = start.copy();
        auto a = DeviceContext::createOnImage(single);
        auto b = DeviceContext::createOnImage(many);
        for (DeviceContext* dc : {a.get(), b.get()}) {
            // The origin is set before the clip because clip rectangles are given in logical
            // coordinates. Setting it afterwards would leave the clip in another place on the
            // surface than the one holeOnSurface is worked out from.
            dc->setWindowOrg(org.x, org.y);
            dc->intersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
        }
        b->excludeClipRect(hole.left, hole.top, hole.right, hole.bottom);
        a->drawFocusRect(frame);
        // Surface positions are logical ones minus the origin, and a QRect built from two points
        // includes the second, hence the extra 1. A hole from 2 to 6 with an origin of 1 covers
        // surface columns 1 to 4.
        b->drawFocusRect(frame);
        // Outside the hole both agree; inside it the second left the start.
        const QRect holeOnSurface = QRect(QPoint(hole.left - org.x, hole.top - org.y),
                                          QPoint(hole.right - org.x - 1, hole.bottom - org.y - 1));
        for (int y = 0; y < start.height(); ++y)
            for (int x = 0; x < start.width(); ++x) {
                const QRgb want = holeOnSurface.contains(x, y) ? start.pixel(x, y) : single.pixel(x, y);
                ASSERT_EQ(many.pixel(x, y), want) << x << "," << y;
            }
    }
}

// Under a clip of one rectangle a copied colour is painted as the shape is
// scanned; under a clip of several the shape's pixels are gathered and
// painted afterwards. Both land the same, for every shape, pen and brush:
// the same clip, once with a hole inside it, agrees outside the hole.
TEST(GdiShapes, ShapesPaintedAsScannedLandAsGatheredOnes)
{
    std::mt19937 random(23);
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto colour = [&] { return RGB(between(0, 255), between(0, 255), between(0, 255)); };
    // PS_SOLID stands twice so that it is chosen twice as often as each other style.
    const int styles[] = {PS_SOLID, PS_SOLID, PS_DASH, PS_DOT, PS_NULL, PS_INSIDEFRAME};
    for (int round = 0; round < 600; ++round) {
        SCOPED_TRACE(round);
        const QImage start = shaded(40, 30, 6, 8);
        const QRect clip(between(-2, 8), between(-2, 6), between(20, 40), between(16, 30));
        // The hole lies strictly inside the clip: it begins 1 to 6 columns in and ends at most 13
        // columns from the left edge of a clip at least 20 wide. Vertically it ends at most 10
        // rows from the top of at least 16. Cutting it out therefore leaves a clip that is no
        // longer one rectangle.
        const QRect hole(clip.left() + between(1, 6), clip.top() + between(1, 5), between(1, 8), between(1, 6));
        auto pen = Pen::create(styles[between(0, 5)], between(0, 2) ? 1 : between(2, 6), colour());
        auto brush = between(0, 4) ? Brush::createSolid(colour()) : Brush::createHatch(between(0, 5), colour());
        // Three rounds in four copy the colour, which is the case the painting while scanning
        // applies to. The others pick from the whole range of raster operations, 1 to 16.
        const int rop = between(0, 3) ? R2_COPYPEN : between(1, 16);
        const int kind = between(0, 6);
        // The ranges reach beyond the 40 x 30 surface on every side, and the right or bottom edge
        // may come out smaller than the left or top one.
        const int l = between(-10, 40), t = between(-10, 30), r = between(-10, 50), b = between(-10, 40);
        const win::Point points[4] = {{l, t}, {r, t + 5}, {between(-10, 50), b}, {l + 3, b}};
        const int cornerW = between(0, 20), cornerH = between(0, 20);
        QImage single = start.copy();
        QImage many = start.copy();
        auto a = DeviceContext::createOnImage(single);
        auto m = DeviceContext::createOnImage(many);
        for (DeviceContext* dc : {a.get(), m.get()}) {
            // QRect::right() and bottom() name the last column and row inside, while the clip
            // calls take half-open edges, so 1 is added to each.
            dc->intersectClipRect(clip.left(), clip.top(), clip.right() + 1, clip.bottom() + 1);
            dc->selectPen(pen.get());
            dc->selectBrush(brush.get());
            dc->setROP2(rop);
        }
        m->excludeClipRect(hole.left(), hole.top(), hole.right() + 1, hole.bottom() + 1);
        for (DeviceContext* dc : {a.get(), m.get()}) {
            switch (kind) {
            case 0: dc->rectangle(l, t, r, b); break;
            case 1: dc->ellipse(l, t, r, b); break;
            case 2: dc->roundRect(l, t, r, b, cornerW, cornerH); break;
            case 3: dc->polygon(points, 4); break;
            case 4: dc->polyline(points, 4); break;
            case 5: dc->fillRect({l, t, r, b}, brush.get()); break;
            default: dc->fillSolidRect({l, t, r, b}, RGB(1, 2, 3)); break;
            }
        }
        for (int y = 0; y < start.height(); ++y)
            for (int x = 0; x < start.width(); ++x) {
                const QRgb want = hole.contains(x, y) ? start.pixel(x, y) : single.pixel(x, y);
                ASSERT_EQ(many.pixel(x, y), want) << "kind " << kind << " at " << x << "," << y;
            }
    }
}

// The line runs from 0 to 12 and paints columns 0 to 11 as three pixels on and three off. The
// surface is 13 wide so that the end point shows as untouched.
TEST(GdiShapes, DottedPensFillTheirGapsOnlyInOpaqueMode)
{
    auto dotted = Pen::create(PS_DOT, 1, RGB(0, 0, 0));
    struct Case {
        const char* name;
        int mode;
        std::string expected;
    };
    const Case cases[] = {
        {"opaque", OPAQUE, "###rrr###rrr."},
        {"transparent", TRANSPARENT, "###...###...."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(13, 1);
        d.dc->selectPen(dotted.get());
        d.dc->setBkColor(kRed);
        d.dc->setBkMode(c.mode);
        d.dc->moveTo(0, 0);
        d.dc->lineTo(12, 0);
        EXPECT_EQ(d.map()[0], c.expected);
        d.dc->selectPen(stockPen(BLACK_PEN));
    }
}

// The operation computes NOT (screen XOR pen). Applying it twice with the same pen gives the
// screen back, whatever was there, which is how a tracking outline can be removed without saving
// the picture.
TEST(GdiShapes, InvertingPenTwiceRestoresThePicture)
{
    Drawing d(8, 8);
    auto fill = Brush::createSolid(RGB(10, 200, 30));
    // The filled square starts at (2, 2), so the outline crosses both white and green and must
    // restore both.
    d.dc->fillRect({2, 2, 8, 8}, fill.get());
    const QImage before = d.image.copy();
    auto pen = Pen::create(PS_DOT, 1, RGB(0, 0, 128));
    d.dc->selectPen(pen.get());
    d.dc->setROP2(R2_NOTXORPEN);
    // The last point repeats the first to close the outline. As a segment leaves out its end
    // point, (1, 1) is drawn once; a second hit within the same call would undo the first and
    // leave the corner white.
    const win::Point outline[] = {{1, 1}, {6, 1}, {6, 6}, {1, 6}, {1, 1}};
    d.dc->polyline(outline, 5);
    EXPECT_NE(d.image, before);
    // Inverse of screen XOR pen: a navy pen over white gives navy.
    EXPECT_EQ(d.dc->getPixel(1, 1), RGB(0, 0, 128));
    d.dc->polyline(outline, 5);
    EXPECT_EQ(d.image, before);
    d.dc->selectPen(stockPen(BLACK_PEN));
}

TEST(GdiShapes, ClippingAndOriginsMoveAndLimitDrawing)
{
    Drawing d(6, 4);
    auto fill = Brush::createSolid(kRed);
    // An origin of (-1, -1) shifts drawing by one pixel right and down, so the logical clip 0..3
    // by 0..2 covers surface columns 1 to 3 and rows 1 and 2. clipBox reports it in logical
    // coordinates again.
    d.dc->setWindowOrg(-1, -1);
    d.dc->intersectClipRect(0, 0, 3, 2);
    win::Rect box;
    EXPECT_EQ(d.dc->clipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (win::Rect{0, 0, 3, 2}));
    d.dc->fillRect({-5, -5, 10, 10}, fill.get());
    EXPECT_EQ(d.map(), (PixelMap{"......", ".rrr..", ".rrr..", "......"}));
    d.dc->excludeClipRect(1, 0, 2, 2);
    d.dc->invertRect({-5, -5, 10, 10});
    // Logical column 1 is surface column 2. It was cut out of the clip and stays red, while its
    // neighbours turn cyan, which the legend does not know.
    EXPECT_EQ(d.map()[1], ".?r?..");
    EXPECT_FALSE(d.dc->ptVisible(1, 1));
    EXPECT_TRUE(d.dc->ptVisible(0, 1));
}

TEST(GdiShapes, StateIsSavedRestoredAndSurvivesDestroyedObjects)
{
    Drawing d(4, 1);
    auto red = Pen::create(PS_SOLID, 1, kRed);
    const int level = d.dc->save();
    d.dc->selectPen(red.get());
    d.dc->setBkMode(TRANSPARENT);
    d.dc->setWindowOrg(5, 5);
    EXPECT_TRUE(d.dc->restore(level));
    EXPECT_EQ(d.dc->currentPen(), stockPen(BLACK_PEN));
    EXPECT_EQ(d.dc->bkMode(), OPAQUE);
    EXPECT_EQ(d.dc->windowOrg(), (win::Point{0, 0}));
    // Restoring also removes the saved level, so nothing is left to go back to.
    EXPECT_FALSE(d.dc->restore(1));

    // Saved with the red pen selected, then the pen goes away.
    d.dc->selectPen(red.get());
    d.dc->save();
    // The pen is in use twice, as the current pen and inside the saved state. Both must let go of
    // it: the current pen falls back to black at once, and the line drawn after restore(-1), which
    // takes the latest saved state, is black as well.
    red.reset();
    EXPECT_EQ(d.dc->currentPen(), stockPen(BLACK_PEN));
    d.dc->restore(-1);
    d.dc->moveTo(0, 0);
    d.dc->lineTo(2, 0);
    EXPECT_EQ(d.map()[0], "##..");
}

TEST(GdiShapes, HugeCoordinatesDrawOnlyWhatTheSurfaceShows)
{
    // Coordinates as a damaged metafile may give them: finished at once,
    // drawn as the visible part of the same shape.
    constexpr int kFar = 1 << 30;
    Drawing d(6, 4);
    d.dc->moveTo(-kFar, 1);
    d.dc->lineTo(kFar, 1);
    EXPECT_EQ(d.map()[1], "######");
    auto fill = Brush::createSolid(kRed);
    d.dc->selectBrush(fill.get());
    d.dc->selectPen(stockPen(NULL_PEN));
    d.dc->ellipse(-kFar, -kFar, kFar, kFar);
    EXPECT_EQ(d.map()[0], "rrrrrr");
    const win::Point far[] = {{-kFar, -kFar}, {kFar, -kFar}, {0, kFar}};
    EXPECT_TRUE(d.dc->polygon(far, 3));
    auto wide = Pen::create(PS_SOLID, kFar, 0);
    d.dc->selectPen(wide.get());
    d.dc->moveTo(0, 0);
    d.dc->lineTo(3, 3);
    EXPECT_EQ(d.map()[3], "######");
    d.dc->roundRect(-kFar, -kFar, kFar, kFar, kFar, kFar);
    // The pen is 2^30 wide and reaches 2^29 inwards from edges that are 2^30 away, so the surface
    // lies in the fill and turns red.
    EXPECT_EQ(d.map()[3], "rrrrrr") << "the surface lies inside the wide outline";
    const std::uint8_t pixel[3] = {0, 0, 255};
    // A single blue pixel is stretched so that its far corner lies at -kFar + kFar + 6 = 6 and,
    // likewise, 4. That is exactly the corner of the surface, so the last visible pixel must still
    // be blue.
    EXPECT_TRUE(d.dc->drawRgbPixels(-kFar, -kFar, kFar + 6, kFar + 4, pixel, 1, 1, 3, false));
    EXPECT_EQ(d.dc->getPixel(5, 3), RGB(0, 0, 255));
    d.dc->selectPen(stockPen(BLACK_PEN));
    d.dc->selectBrush(stockBrush(WHITE_BRUSH));
}

TEST(GdiShapes, MemoryContextsDrawIntoTheirSelectedBitmap)
{
    auto dc = DeviceContext::createMemory();
    EXPECT_TRUE(dc->isMonochrome()) << "a fresh memory context holds a 1 x 1 monochrome bitmap";
    auto colour = Bitmap::createCompatible(nullptr, 3, 2);
    Bitmap* old = dc->selectBitmap(colour.get());
    ASSERT_NE(old, nullptr);
    auto other = DeviceContext::createMemory();
    // A bitmap already selected into one context is refused by another, and the null result tells
    // the caller that nothing was selected.
    EXPECT_EQ(other->selectBitmap(colour.get()), nullptr) << "one context at a time";
    EXPECT_FALSE(dc->isMonochrome());
    EXPECT_EQ(dc->setPixel(1, 1, kRed), kRed);
    EXPECT_EQ(colour->image().pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(dc->getPixel(5, 5), CLR_INVALID);
    // Destroying a bitmap while it is selected makes the context fall back to its own monochrome
    // one, so it keeps a surface to draw on.
    colour.reset();
    EXPECT_TRUE(dc->isMonochrome()) << "back to the default bitmap";
}

TEST(GdiShapes, HostileSizesCostAndDrawOnlyWhatIsVisible)
{
    // Values as damaged files give them; each row once crashed, overflowed
    // or took time in proportion to the claimed size.
    constexpr int kFar = 1 << 30;
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    auto red = Brush::createSolid(kRed);
    auto dotted = Pen::create(PS_DOT, 1, 0);
    auto wide = Pen::create(PS_SOLID, 15000, 0);
    struct Case {
        const char* name;
        // std::function instead of a function pointer, because these cases capture the brushes and
        // pens created above.
        std::function<void(DeviceContext&)> draw;
        PixelMap expected;
    };
    const Case cases[] = {
        {"arc of the whole coordinate range",
         [&](DeviceContext& dc) {
             dc.selectBrush(red.get());
             // The two end directions point far left and far right along y = 0, so the chord is a
             // black line through row 0. The arc runs below it, and the rows underneath are
             // filled.
             dc.chord(kMin, kMin, kMax, kMax, kMin, 0, kMax, 0);
         },
         {"######", "rrrrrr", "rrrrrr", "rrrrrr"}},
        {"clip rectangle of the whole coordinate range",
         [&](DeviceContext& dc) {
             dc.intersectClipRect(kMin, kMin, kMax, kMax);
             dc.fillRect({kMin, kMin, kMax, kMax}, red.get());
         },
         {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}},
        {"region of 1.6e8 rows",
         [&](DeviceContext& dc) {
             auto tall = Region::createRect(2, -80'000'000, 4, 80'000'000);
             dc.fillRegion(*tall, red.get());
             // Each step can be told from the last: the fill gives red, the inversion cyan, and
             // the frame red again. A frame one pixel wide covers the whole region because it has
             // only two columns, so a missing frame would show as '?'.
             dc.invertRegion(*tall);
             dc.frameRegion(*tall, red.get(), 1, 1);
         },
         {"..rr..", "..rr..", "..rr..", "..rr.."}},
        {"focus rectangle of the whole coordinate range",
         [&](DeviceContext& dc) { dc.drawFocusRect({-kFar, 1, kFar, 3}); },
         {"......", ".#.#.#", "#.#.#.", "......"}},
        {"pattern block whose far corner passes the int range",
         [&](DeviceContext& dc) {
             dc.selectBrush(red.get());
             // The left edge plus the width passes the largest int. A sum that wrapped to a
             // negative number would lose the block's true right edge. This block lies off the
             // surface and paints nothing, while the next one covers rows 1 and 2.
             dc.patBlt(kMax - 1, 1, kMax, 2, PATCOPY);
             dc.patBlt(-kFar, 1, kMax, 2, PATCOPY);
         },
         {"......", "rrrrrr", "rrrrrr", "......"}},
        {"pie whose box centre passes the int range",
         [&](DeviceContext& dc) { dc.pie(kMax - 4, kMax - 4, kMax, kMax, 0, 0, 0, 0); },
         {"......", "......", "......", "......"}},
        {"curve of the whole coordinate range",
         [&](DeviceContext& dc) {
             const win::Point curve[] = {{-kFar, 2}, {kFar, 2}, {-kFar, 2}, {kFar, 2}};
             dc.polyBezier(curve, 4);
         },
         {"......", "......", "######", "......"}},
        {"window origin moved past the int range",
         [&](DeviceContext& dc) {
             dc.offsetWindowOrg(kMax, kMin);
             // The second move would pass the int range, so the origin stays at (kMax, kMin). The
             // rectangle then begins at kMax - 2 - kMax + 3 = 1 and in row 1, and its 2 x 2 pixels
             // are all outline.
             dc.offsetWindowOrg(kMax, kMin);
             dc.setViewportOrg(3, 1);
             dc.selectBrush(red.get());
             dc.rectangle(kMax - 2, kMin, kMax, kMin + 2);
         },
         {"......", ".##...", ".##...", "......"}},
        {"dotted line of 131072 pixels",
         [&](DeviceContext& dc) {
             dc.selectPen(dotted.get());
             dc.setBkColor(kRed);
             // The pattern is counted from the far start although only the visible part is drawn.
             // 131072 leaves 2 when divided by the period of 6, so column 0 is the last pixel of a
             // dot, columns 1 to 3 are a gap, and the next dot starts at column 4. The vertical
             // line has the same phase.
             dc.moveTo(-131072, 1);
             dc.lineTo(131072, 1);
             dc.moveTo(2, -131072);
             dc.lineTo(2, 131072);
         },
         {"..#...", "#rrr##", "..r...", "..r..."}},
        {"wide pen along two curves",
         [&](DeviceContext& dc) {
             dc.selectPen(wide.get());
             // Seven points make two joined curves: one start and three more points for each. The
             // first passes through (0, 0) halfway, and the pen reaches 7500 to either side, so it
             // covers the surface.
             const win::Point curves[] = {{-20000, 0}, {-5000, 9000}, {5000, -9000}, {20000, 0},
                                          {10000, 20000}, {-10000, -20000}, {-20000, 3}};
             dc.polyBezier(curves, 7);
         },
         {"######", "######", "######", "######"}},
        {"polygon, ellipse and line far larger than the surface",
         [&](DeviceContext& dc) {
             dc.selectBrush(red.get());
             const win::Point star[] = {{-kFar, 1}, {kFar, 2}, {-kFar, 3}, {kFar, -kFar}, {3, kFar}};
             dc.polygon(star, 5);
             // The top of this ellipse lies on y = 2, which makes row 2 black and row 3 red. The
             // line after it satisfies x + y = 0 and meets the surface only at (0, 0).
             dc.ellipse(-kFar, 2, kFar, kFar);
             dc.moveTo(kFar, -kFar);
             dc.lineTo(-kFar, kFar);
         },
         {"#rrrrr", "#rrrrr", "######", "rrrrrr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d(6, 4);
        // Only the drawing is counted, not the setup or the reading of the pixels. The step budget
        // catches work that grows with the claimed size, and unlike a time limit it does not
        // depend on the speed of the machine.
        const std::uint64_t steps = kvtest::stepsOf([&] { c.draw(*d.dc); });
        EXPECT_LT(steps, kvtest::kHostileBudgetSteps);
        EXPECT_EQ(d.map(), c.expected);
        d.dc->selectPen(stockPen(BLACK_PEN));
        d.dc->selectBrush(stockBrush(WHITE_BRUSH));
    }
}
