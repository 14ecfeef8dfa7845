/*
 * Tests the tracker that moves and resizes a rectangle with the mouse. A hit code says which
 * handle, if any, lies under a point; beginTrack takes the press point, trackMove follows the
 * mouse, and endTrack or cancelTrack finishes the drag. endTrack returns whether the rectangle
 * changed, and the result is read from m_rect. Most drags here pass a null feedback callback,
 * which the tracker accepts; one test records the rectangles handed to it.
 */
#include "platform/framework/RectTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned kHandles = CRectTracker::dottedLine | CRectTracker::resizeInside;

TEST(RectTrackerTest, HitCodesNameTheHandleUnderThePoint)
{
    // A 100 x 60 tracker at (10, 20): handles inside its corners and at the
    // middles of its sides.
    const CRectTracker tracker({10, 20, 110, 80}, kHandles);
    struct Row {
        const char* name;
        win::Point p;
        int hit;
    };
    // The corner itself, (10, 20), hits the top-left handle although the drawn square starts at
    // (11, 21), so the hit area is larger than the square. The right outline at x = 110 still
    // counts as inside, while one pixel beyond the left or bottom edge hits nothing.
    const Row rows[] = {
        {"top-left square", {12, 22}, CRectTracker::hitTopLeft},
        {"top-left margin", {10, 20}, CRectTracker::hitTopLeft},
        {"top-right", {108, 22}, CRectTracker::hitTopRight},
        {"bottom-right", {108, 78}, CRectTracker::hitBottomRight},
        {"bottom-left", {12, 78}, CRectTracker::hitBottomLeft},
        {"top middle", {60, 22}, CRectTracker::hitTop},
        {"right middle", {108, 50}, CRectTracker::hitRight},
        {"bottom middle", {60, 78}, CRectTracker::hitBottom},
        {"left middle", {12, 50}, CRectTracker::hitLeft},
        {"inside", {40, 40}, CRectTracker::hitMiddle},
        {"on the right outline", {110, 40}, CRectTracker::hitMiddle},
        {"outside left", {9, 40}, CRectTracker::hitNothing},
        {"outside below", {40, 81}, CRectTracker::hitNothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tracker.HitTest(row.p), row.hit);
    }
}

TEST(RectTrackerTest, WithoutHandlesEveryPointInsideMoves)
{
    // The point (12, 22) would be the top-left handle with resizeInside set; without handles the
    // same press moves the whole rectangle.
    const CRectTracker tracker({10, 20, 110, 80}, CRectTracker::dottedLine);
    EXPECT_FALSE(tracker.hasHandles());
    EXPECT_EQ(tracker.HitTest({12, 22}), CRectTracker::hitMiddle);
    EXPECT_EQ(tracker.HitTest({5, 22}), CRectTracker::hitNothing);
}

TEST(RectTrackerTest, HandleSquaresSitAsTheViewDrawsThem)
{
    // The array is indexed by hit code. Squares are 4 pixels wide and start 1 pixel after the left
    // or top edge, 3 before the right or bottom one, and 1 before the middle: (10 + 110) / 2 = 60
    // gives 59 to 63. The right and bottom squares thus reach 1 pixel past the rectangle.
    const auto squares = CRectTracker::handleSquares({10, 20, 110, 80});
    EXPECT_EQ(squares[CRectTracker::hitTopLeft], (win::Rect{11, 21, 15, 25}));
    EXPECT_EQ(squares[CRectTracker::hitTopRight], (win::Rect{107, 21, 111, 25}));
    EXPECT_EQ(squares[CRectTracker::hitBottomRight], (win::Rect{107, 77, 111, 81}));
    EXPECT_EQ(squares[CRectTracker::hitBottomLeft], (win::Rect{11, 77, 15, 81}));
    EXPECT_EQ(squares[CRectTracker::hitTop], (win::Rect{59, 21, 63, 25}));
    EXPECT_EQ(squares[CRectTracker::hitRight], (win::Rect{107, 49, 111, 53}));
    EXPECT_EQ(squares[CRectTracker::hitBottom], (win::Rect{59, 77, 63, 81}));
    EXPECT_EQ(squares[CRectTracker::hitLeft], (win::Rect{11, 49, 15, 53}));
}

TEST(RectTrackerTest, EachHandleMovesItsEdges)
{
    struct Row {
        const char* name;
        win::Point press;
        win::Rect result;
    };
    // Every drag moves the mouse by (+7, +5).
    const Row rows[] = {
        {"top-left", {12, 22}, {17, 25, 110, 80}},
        {"top-right", {108, 22}, {10, 25, 117, 80}},
        {"bottom-right", {108, 78}, {10, 20, 117, 85}},
        {"bottom-left", {12, 78}, {17, 20, 110, 85}},
        {"top", {60, 22}, {10, 25, 110, 80}},
        {"right", {108, 50}, {10, 20, 117, 80}},
        {"bottom", {60, 78}, {10, 20, 110, 85}},
        {"left", {12, 50}, {17, 20, 110, 80}},
        {"middle", {40, 40}, {17, 25, 117, 85}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRectTracker tracker({10, 20, 110, 80}, kHandles);
        ASSERT_TRUE(tracker.beginTrack(row.press, nullptr));
        // The drag is measured from the press point, not from the edge, so pressing at 12 does not
        // make the left edge jump there: it goes from 10 to 17. A side handle ignores the other
        // axis, as the top one turns 20 into 25 and leaves x alone.
        tracker.trackMove({row.press.x + 7, row.press.y + 5});
        EXPECT_TRUE(tracker.endTrack());
        EXPECT_EQ(tracker.m_rect, row.result);
    }
}

TEST(RectTrackerTest, ChangesOnlyAfterARealMoveAndANormalRelease)
{
    struct Row {
        const char* name;
        std::vector<win::Point> moves;
        bool cancel;
        bool changed;
    };
    // What counts is where the drag ends against where it began, not whether the mouse moved:
    // going to (50, 50) and back to (40, 40) is no change. A cancelled drag must leave the old
    // rectangle in place.
    const Row rows[] = {
        {"press and release", {}, false, false},
        {"move to the same point", {{40, 40}}, false, false},
        {"away and back", {{50, 50}, {40, 40}}, false, false},
        {"moved", {{45, 40}}, false, true},
        {"moved and cancelled", {{45, 40}}, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRectTracker tracker({10, 20, 110, 80}, kHandles);
        ASSERT_TRUE(tracker.beginTrack({40, 40}, nullptr));
        for (const win::Point& p : row.moves)
            tracker.trackMove(p);
        bool changed = false;
        if (row.cancel)
            tracker.cancelTrack();
        else
            changed = tracker.endTrack();
        EXPECT_EQ(changed, row.changed);
        EXPECT_FALSE(tracker.isTracking());
        if (!row.changed) {
            EXPECT_EQ(tracker.m_rect, (win::Rect{10, 20, 110, 80}));
        }
    }
}

TEST(RectTrackerTest, FeedbackIsDrawnAndErasedInPairs)
{
    CRectTracker tracker({10, 20, 110, 80}, kHandles);
    std::vector<win::Rect> drawn;
    ASSERT_TRUE(tracker.beginTrack({40, 40}, [&](const win::Rect& r) { drawn.push_back(r); }));
    tracker.trackMove({41, 40});
    tracker.trackMove({42, 40});
    tracker.endTrack();
    // The press draws nothing. The first move draws the rectangle at 11; the second passes 11
    // again to erase it, then draws 12; the release erases 12. Each rectangle thus comes twice, as
    // drawing by inversion needs, and an odd count would leave an outline on the screen.
    const std::vector<win::Rect> expected{
        {11, 20, 111, 80}, {11, 20, 111, 80}, {12, 20, 112, 80}, {12, 20, 112, 80}};
    EXPECT_EQ(drawn, expected);
}

TEST(RectTrackerTest, APressOffTheTrackerStartsNothing)
{
    CRectTracker tracker({10, 20, 110, 80}, kHandles);
    EXPECT_FALSE(tracker.beginTrack({200, 200}, nullptr));
    EXPECT_FALSE(tracker.isTracking());
    // Ending without a started drag is allowed and reports no change.
    EXPECT_FALSE(tracker.endTrack());
}

TEST(RectTrackerTest, AnInvertedDragEndsNormalized)
{
    CRectTracker tracker({10, 20, 110, 80}, kHandles);
    ASSERT_TRUE(tracker.beginTrack({108, 50}, nullptr));
    // The right handle moves by -2 - 108 = -110, which takes the right edge from 110 to 0, past
    // the left edge at 10. The release swaps the two, so left is 0 and right is 10.
    tracker.trackMove({-2, 50});
    EXPECT_TRUE(tracker.endTrack());
    EXPECT_EQ(tracker.m_rect, (win::Rect{0, 20, 10, 80}));
}

} // namespace
