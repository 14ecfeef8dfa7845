// Dispatch, hit test and the shape kinds, checked pixel by pixel.

#include "ObjectDrawTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

using kvtest::Canvas;
using kvtest::Expected;
using kvtest::makeObject;

// Fill and border differ from each other and from the four greys below, so a pixel's colour tells
// which step painted it.
constexpr COLORREF kFill = RGB(10, 200, 30);
constexpr COLORREF kBorder = RGB(250, 20, 90);
constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0, kDark = 0x808080, kLight = 0xC0C0C0;

TEST(ObjectDraw, RectangleStylesDrawTheirBordersOutsideTheFill)
{
    // The fill is half open, columns 3 to 14 and rows 4 to 12, while the border lines run on x =
    // 15 and y = 13. A bordered rectangle therefore reaches one pixel further right and down than
    // its fill.
    const int l = 3, t = 4, r = 15, b = 13;
    struct Row {
        const char* name;
        int style;
        std::function<void(Expected&)> border;
    };
    const Row rows[] = {
        {"flat", 0, [&](Expected& e) { e.path({{l, t}, {r, t}, {r, b}, {l, b}, {l, t}}, kBorder); }},
        {"raised", 1,
         [&](Expected& e) {
             e.path({{l, b}, {l, t}, {r, t}}, kLight);
             e.path({{l + 1, b}, {l + 1, t + 1}, {r - 1, t + 1}}, kWhite);
             e.path({{r, t}, {r, b}, {l, b}}, kBlack);
             e.path({{r - 1, t + 1}, {r - 1, b - 1}, {l - 1, b - 1}}, kDark);
         }},
        {"sunken", 2,
         [&](Expected& e) {
             // Sunken uses the same four paths as raised with the shades turned round: black and
             // light grey at the top left, dark grey and white at the bottom right.
             e.path({{l, b}, {l, t}, {r, t}}, kBlack);
             e.path({{l + 1, b}, {l + 1, t + 1}, {r - 1, t + 1}}, kLight);
             e.path({{r, t}, {r, b}, {l, b}}, kDark);
             e.path({{r - 1, t + 1}, {r - 1, b - 1}, {l - 1, b - 1}}, kWhite);
         }},
        {"borderless", 3, [](Expected&) {}},
        {"unknown style", 9, [](Expected&) {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(20, 18);
        auto o = makeObject(KIND_RECTANGLE, {l, t, r, b});
        o->m_nStyle = row.style;
        o->m_crColour = {kFill, kBorder, 0};
        o->Draw(canvas.dc.get(), 1, 0);
        Expected want(20, 18);
        // The fill goes in first because the left and top borders lie on top of its outermost
        // pixels.
        want.fill({l, t, r, b}, kFill);
        row.border(want);
        EXPECT_EQ(kvtest::compare(canvas, want), "");
    }
}

TEST(ObjectDraw, FlatTenByTenRectangleAtTheOrigin)
{
    Canvas canvas(12, 12);
    auto o = makeObject(KIND_RECTANGLE, {0, 0, 10, 10});
    o->m_crColour = {kFill, kBorder, 0};
    o->Draw(canvas.dc.get(), 0, 0);
    Expected want(12, 12);
    want.fill({0, 0, 10, 10}, kFill);
    // Includes 10, so each side has 11 pixels and the right and bottom ones lie just outside the
    // 10 x 10 fill. Setting single pixels checks the edges without relying on path.
    for (int i = 0; i <= 10; ++i) {
        want.set(i, 0, kBorder);
        want.set(i, 10, kBorder);
        want.set(0, i, kBorder);
        want.set(10, i, kBorder);
    }
    EXPECT_EQ(kvtest::compare(canvas, want), "");
}

TEST(ObjectDraw, CircleRingsByStyle)
{
    // Sampled along the horizontal middle row, from the left edge inwards.
    struct Row {
        const char* name;
        int style;
        // Entry i is the pixel at x = 2 + i, so raised and sunken are three rings deep and flat is
        // one.
        COLORREF ring[4];
    };
    const Row rows[] = {
        {"flat", 0, {kBorder, kFill, kFill, kFill}},
        {"raised", 1, {kBlack, kLight, kWhite, kFill}},
        {"sunken", 2, {kWhite, kLight, kBlack, kFill}},
        {"borderless", 3, {kFill, kFill, kFill, kFill}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(30, 30);
        auto o = makeObject(KIND_CIRCLE, {2, 2, 27, 27});
        o->m_nStyle = row.style;
        o->m_crColour = {kFill, kBorder, 0};
        o->Draw(canvas.dc.get(), 0, 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(canvas.at(2 + i, 14), row.ring[i]) << "ring " << i;
        EXPECT_EQ(canvas.at(14, 14), kFill);
        // Ellipses stay inside their rectangle and leave its corners alone.
        EXPECT_EQ(canvas.at(2, 2), Canvas::kPaper);
        // Unlike the rectangle's border, the ring stays within the half-open box: the last inked
        // column is 26. The middle between 2 and 26 is 14, the row sampled above.
        EXPECT_EQ(canvas.inkBox(), (win::Rect{2, 2, 27, 27}));
    }
}

TEST(ObjectDraw, LinesRunBetweenInsetCornersWithoutTheirEndPoint)
{
    for (int variant : {0, 1, 7}) {
        SCOPED_TRACE(variant);
        Canvas canvas(24, 24);
        auto o = makeObject(KIND_LINE, {2, 2, 22, 22});
        o->m_nVariant = variant;
        o->m_crColour = {kFill, kBorder, 0};
        o->Draw(canvas.dc.get(), 0, 0);
        Expected want(24, 24);
        // The corners are inset by 4, so the line runs from 6 towards 18 and its end point stays
        // blank: 12 pixels, 6 to 17. Variant 0 falls from the top left; the other values rise from
        // 6, 18 to 17, 7. The line takes the first colour, not the border's.
        for (int i = 0; i < 12; ++i)
            want.set(6 + i, variant == 0 ? 6 + i : 18 - i, kFill);
        EXPECT_EQ(kvtest::compare(canvas, want), "");
    }
}

TEST(ObjectDraw, HotSpotBracketsShowOnlyWhileEditing)
{
    const win::Rect r{5, 5, 45, 35};
    auto o = makeObject(KIND_HOTSPOT, r);
    Canvas running(50, 40);
    // Force is set here and editing is not, so forcing alone does not bring the brackets out.
    o->Draw(running.dc.get(), 0, 1);
    EXPECT_EQ(running.countNot(), 0);

    Canvas editing(50, 40);
    o->Draw(editing.dc.get(), 1, 0);
    // Dotted dark-grey arms along the four corners, nothing in between (the
    // gaps of a dotted pen take the background colour in opaque mode).
    std::vector<win::Point> ink;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            if (editing.at(x, y) != Canvas::kPaper)
                ink.push_back({x, y});
    // At least 8 dark pixels for each of the four corners. The exact number is left open because
    // it depends on the dot pattern.
    EXPECT_GE(editing.pixelsOf(kDark).size(), 4u * 8);
    for (const win::Point p : ink) {
        // The right and bottom arms lie on x = 45 and y = 35 themselves, and an arm reaches at
        // most 10 pixels from its corner.
        const bool onVertical = (p.x == r.left || p.x == r.right) && (p.y <= r.top + 10 || p.y >= r.bottom - 10);
        const bool onHorizontal = (p.y == r.top || p.y == r.bottom) && (p.x <= r.left + 10 || p.x >= r.right - 10);
        EXPECT_TRUE(onVertical || onHorizontal) << p.x << "," << p.y;
    }
    for (const win::Point corner : {win::Point{r.left, r.top}, {r.right, r.bottom}, {r.right, r.top}, {r.left, r.bottom}}) {
        int near = 0;
        // Adds one for each dark pixel within 10 of the corner. The corners are at least 30 apart,
        // so no pixel counts for two of them, and a missing bracket cannot be made up for by a
        // longer one elsewhere.
        for (const win::Point p : editing.pixelsOf(kDark))
            near += std::abs(p.x - corner.x) <= 10 && std::abs(p.y - corner.y) <= 10;
        EXPECT_GE(near, 8) << corner.x << "," << corner.y;
    }
}

TEST(ObjectDraw, PolygonFillsItsPointsMovedByTheTopLeft)
{
    Canvas canvas(30, 30);
    auto o = makeObject(KIND_POLYGON, {5, 5, 25, 25});
    o->m_crColour = {kFill, kBorder, 0};
    // Points are relative to the rectangle's top left: 0, 0 lands on 5, 5 and 20, 20 on 25, 25.
    o->m_points = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    o->Draw(canvas.dc.get(), 0, 0);
    EXPECT_EQ(canvas.at(5, 5), kBorder);
    EXPECT_EQ(canvas.at(15, 15), kFill);
    EXPECT_EQ(canvas.at(4, 4), Canvas::kPaper);

    Canvas raised(30, 30);
    o->m_nStyle = 1;
    o->Draw(raised.dc.get(), 0, 0);
    EXPECT_EQ(raised.at(5, 5), kWhite);

    Canvas empty(30, 30);
    o->m_points.clear();
    // Without points nothing is drawn, although the rectangle still has a size.
    o->Draw(empty.dc.get(), 0, 0);
    EXPECT_EQ(empty.countNot(), 0);
}

TEST(ObjectDraw, HiddenAndUnshownObjectsDrawOnlyWhenForced)
{
    struct Row {
        const char* name;
        int hidden, shown, force;
        bool drawn;
    };
    const Row rows[] = {
        {"visible", 0, 1, 0, true},      {"hidden", 1, 1, 0, false},      {"hidden forced", 1, 1, 1, true},
        {"not shown", 0, 0, 0, false},   {"not shown forced", 0, 0, 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(10, 10);
        auto o = makeObject(KIND_RECTANGLE, {1, 1, 5, 5});
        o->m_bHidden = row.hidden;
        o->m_bShown = row.shown;
        // Editing is on in every row, which shows that the editor does not reveal hidden objects
        // by itself; only the last argument does.
        o->Draw(canvas.dc.get(), 1, row.force);
        EXPECT_EQ(canvas.countNot() > 0, row.drawn);
    }
}

TEST(ObjectDraw, GroupsAndUnusedKindsDrawNothing)
{
    // The list mixes the group kind with numbers below, between and far beyond the drawable ones.
    // A text is set and both flags are on, so a kind wrongly sent to a drawing routine has
    // something to show.
    for (int kind : {0, 8, 9, int(KIND_GROUP), 16, -1, 1000}) {
        SCOPED_TRACE(kind);
        Canvas canvas(10, 10);
        auto o = makeObject(kind, {1, 1, 8, 8});
        o->m_strText = "x";
        o->Draw(canvas.dc.get(), 1, 1);
        EXPECT_EQ(canvas.countNot(), 0);
    }
}

TEST(ObjectDraw, RectanglesFarOutsideAnyPageAreNotDrawn)
{
    // Stored rectangles may hold any int32; insets and sizes must not wrap.
    for (auto kind : {KIND_TEXT, KIND_RECTANGLE, KIND_LINE, KIND_HOTSPOT, KIND_CIRCLE, KIND_TEXTBUTTON, KIND_POLYGON}) {
        SCOPED_TRACE(int(kind));
        Canvas canvas(10, 10);
        // The width alone, INT32_MAX - INT32_MIN, does not fit in 32 bits, so the range has to be
        // checked before any size or inset is computed.
        auto o = makeObject(kind, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
        o->m_strText = "x";
        o->m_points = {{INT32_MAX, 0}, {0, INT32_MAX}, {0, 0}};
        o->Draw(canvas.dc.get(), 1, 1);
        EXPECT_EQ(canvas.countNot(), 0);
    }
    // So are polygons with corners that far out, and the sums do not wrap.
    for (const win::Point far : {win::Point{INT32_MAX, 0}, win::Point{0, INT32_MIN}, win::Point{32766, 0}}) {
        Canvas target(10, 10);
        auto polygon = makeObject(KIND_POLYGON, {2, 2, 8, 8});
        // The left edge at 2 is added to each x. INT32_MAX + 2 would overflow, and 32766 + 2 =
        // 32768 is just past the 16-bit limit, so the sum has to be tested and not only the stored
        // point.
        polygon->m_points = {far, {0, 0}, {0, 5}};
        EXPECT_EQ(polygon->Draw(target.dc.get(), 0, 0), 0);
    }
}

TEST(ObjectHitTest, HalfOpenNormalisedRectangleGrownByTheMargin)
{
    struct Row {
        const char* name;
        win::Rect r;
        int x, y, margin;
        int hit;
    };
    // The margin widens the box on all sides and the far edges stay excluded: 10 to 20 with margin
    // 3 covers 7 to 22, so 23 misses. An empty box at 10 with margin 1 covers 9 and 10 and can be
    // hit. In the last row right + 4 goes past INT32_MAX and must not wrap to a negative edge.
    const Row rows[] = {
        {"inside", {10, 10, 20, 20}, 10, 10, 0, 1},
        {"right edge", {10, 10, 20, 20}, 20, 15, 0, 0},
        {"bottom edge", {10, 10, 20, 20}, 15, 20, 0, 0},
        {"last pixel", {10, 10, 20, 20}, 19, 19, 0, 1},
        {"margin reaches", {10, 10, 20, 20}, 7, 22, 3, 1},
        {"margin's far edge", {10, 10, 20, 20}, 23, 15, 3, 0},
        {"stored right < left", {20, 10, 10, 20}, 12, 12, 0, 1},
        {"stored bottom < top", {10, 20, 20, 10}, 12, 12, 0, 1},
        {"swapped, old right edge", {20, 20, 10, 10}, 20, 12, 0, 0},
        {"empty", {10, 10, 10, 10}, 10, 10, 0, 0},
        {"empty with margin", {10, 10, 10, 10}, 10, 10, 1, 1},
        {"near the int limits", {INT32_MAX - 5, 0, INT32_MAX, 5}, INT32_MAX - 1, 1, 4, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto o = makeObject(KIND_RECTANGLE, row.r);
        EXPECT_EQ(o->HitTest(row.x, row.y, row.margin), row.hit);
    }
}

TEST(ObjectHitTest, IntersectsClipBox)
{
    Canvas canvas(40, 40);
    canvas.dc->intersectClipRect(10, 10, 20, 20);
    struct Row {
        const char* name;
        int x, y, w, h;
        int meets;
    };
    // The clip covers 10 to 19 both ways. An 11 x 11 box at the origin shares just pixel 10, 10
    // with it, while a box ending at x = 10 shares none. Zero or negative sizes never meet it,
    // even when they start inside.
    const Row rows[] = {
        {"inside", 12, 12, 2, 2, 1},          {"overlaps the corner", 0, 0, 11, 11, 1},
        {"touches the right edge", 20, 12, 5, 5, 0}, {"ends at the left edge", 0, 12, 10, 5, 0},
        {"zero width", 12, 12, 0, 5, 0},      {"negative height", 12, 12, 5, -5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CGraphicObject::IntersectsClipBox(canvas.dc.get(), row.x, row.y, row.w, row.h), row.meets);
    }
    // A null context is allowed and counts as no intersection.
    EXPECT_EQ(CGraphicObject::IntersectsClipBox(nullptr, 0, 0, 5, 5), 0);
}

} // namespace
