// Bitmaps (plain, keyed, blended), bitmap buttons and video stills.

#include "ObjectDrawTestSupport.h"
#include "TestSupport.h"

#include "imaging/AlphaMap.h"
#include "imaging/ImageLib.h"

#include <gtest/gtest.h>

#include <functional>

using namespace model;

namespace {

using kvtest::Canvas;
using kvtest::makeImage;
using kvtest::makeObject;
using kvtest::solidImage;

// Neither colour of checker equals this one, so only pixels painted with it on purpose can drop
// out.
constexpr COLORREF kKey = RGB(255, 0, 255);

// Neighbouring pixels always differ: 0, 0 is blue and 1, 0 is red. A picture drawn one pixel off,
// or stretched, therefore fails the comparison at once.
COLORREF checker(int x, int y)
{
    return (x + y) % 2 ? RGB(200, 10, 10) : RGB(10, 10, 200);
}

// A 6 x 4 picture whose left column is the key colour.
std::vector<std::uint8_t> keyedImage()
{
    return makeImage(6, 4, [](int x, int y) { return x == 0 ? kKey : checker(x, y); });
}

// The rectangle is only 2 x 2 while the picture is 6 x 4, so a draw that took its size from the
// rectangle would show.
std::unique_ptr<CGraphicObject> bitmapAt(int x, int y)
{
    auto o = makeObject(KIND_BITMAP, {x, y, x + 2, y + 2});
    o->SetImage(0, 6, 4, makeImage(6, 4, checker));
    return o;
}

TEST(ObjectDrawBitmap, DrawsAtItsOwnSizeNotStretchedToTheRectangle)
{
    Canvas canvas(20, 20);
    auto o = bitmapAt(3, 5);
    o->Draw(canvas.dc.get(), 0, 0);
    // The box is half open: 3 + 6 = 9 and 5 + 4 = 9. Going by the rectangle it would have ended at
    // 5, 7.
    EXPECT_EQ(canvas.inkBox(), (win::Rect{3, 5, 9, 9}));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(canvas.at(3 + x, 5 + y), checker(x, y)) << x << "," << y;
}

// The object keeps its pictures in the surface's form between draws; every
// way its pixels change shows in the next draw.
TEST(ObjectDrawBitmap, RedrawsShowEveryChangeOfThePixels)
{
    struct Row {
        const char* name;
        std::function<void(CGraphicObject&)> change;
        COLORREF want;
    };
    const Row rows[] = {
        {"a new image of the same size", [](CGraphicObject& o) { o.SetImage(0, 3, 3, solidImage(3, 3, RGB(7, 8, 9))); },
         RGB(7, 8, 9)},
        {"pixels written in place",
         [](CGraphicObject& o) {
             // Steps of three touch the first byte of each pixel, its red, so RGB(1, 2, 3) becomes
             // RGB(250, 2, 3).
             for (std::size_t i = 0; i < o.m_pImage[0].size(); i += 3)
                 o.m_pImage[0][i] = 250;
             // Writing through m_pImage goes past SetImage, so the object has to be told;
             // otherwise the next draw could use the form it kept from the first.
             o.ImagesChanged();
         },
         RGB(250, 2, 3)},
        {"a copy of another object's images",
         [](CGraphicObject& o) {
             CGraphicObject other;
             // The other object gets the same kind and rectangle, so that the sample at 2, 2 still
             // lies on a bitmap after the copy.
             other.m_nKind = o.m_nKind;
             other.m_rect = o.m_rect;
             other.SetImage(0, 3, 3, solidImage(3, 3, RGB(40, 50, 60)));
             o.CopyFrom(other);
         },
         RGB(40, 50, 60)},
        {"the key colour",
         [](CGraphicObject& o) {
             // The key is the colour of the whole picture, so once it is switched on nothing is
             // left to draw and the paper shows.
             o.m_bTransparent[0] = 1;
             o.m_crColour[0] = RGB(1, 2, 3);
         },
         Canvas::kPaper},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(6, 6);
        auto o = makeObject(KIND_BITMAP, {1, 1, 4, 4});
        o->SetImage(0, 3, 3, solidImage(3, 3, RGB(1, 2, 3)));
        // This first draw is essential: it gives the object something to keep, which the change
        // must then make stale.
        o->Draw(canvas.dc.get(), 0, 0);
        ASSERT_EQ(canvas.at(2, 2), RGB(1, 2, 3));
        row.change(*o);
        // Wiping the canvas stops pixels of the first draw from passing for the second. The key
        // colour row depends on it, since it expects bare paper.
        canvas.image.fill(qRgb(GetRValue(Canvas::kPaper), GetGValue(Canvas::kPaper), GetBValue(Canvas::kPaper)));
        o->Draw(canvas.dc.get(), 0, 0);
        EXPECT_EQ(canvas.at(2, 2), row.want);
    }
}

TEST(ObjectDrawBitmap, StyleOneChoosesTheWorkingCopyWhenThereIsOne)
{
    struct Row {
        const char* name;
        int style;
        bool working;
        COLORREF want;
    };
    // Slot 0 holds the original and slot 1 the working copy. The copy is 2 x 2 against 3 x 3, and
    // the sample at 2, 2 lies inside both when drawn from 1, 1.
    const Row rows[] = {
        {"original", 0, true, RGB(1, 2, 3)},
        {"working copy", 1, true, RGB(4, 5, 6)},
        {"style 1 without a working copy", 1, false, RGB(1, 2, 3)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(10, 10);
        auto o = makeObject(KIND_BITMAP, {1, 1, 5, 5});
        o->m_nStyle = row.style;
        o->SetImage(0, 3, 3, solidImage(3, 3, RGB(1, 2, 3)));
        if (row.working)
            o->SetImage(1, 2, 2, solidImage(2, 2, RGB(4, 5, 6)));
        o->Draw(canvas.dc.get(), 0, 0);
        EXPECT_EQ(canvas.at(2, 2), row.want);
    }
}

TEST(ObjectDrawBitmap, KeyColourLeavesTheTargetUntouched)
{
    Canvas canvas(12, 8);
    auto o = makeObject(KIND_BITMAP, {2, 2, 8, 6});
    o->SetImage(0, 6, 4, keyedImage());
    o->m_bTransparent[0] = 1;
    o->m_crColour[0] = kKey;
    o->Draw(canvas.dc.get(), 0, 0);
    for (int y = 0; y < 4; ++y) {
        // Column 0 of the picture carries the key, so canvas column 2 keeps the paper and the
        // other five columns are drawn unshifted.
        EXPECT_EQ(canvas.at(2, 2 + y), Canvas::kPaper);
        for (int x = 1; x < 6; ++x)
            EXPECT_EQ(canvas.at(2 + x, 2 + y), checker(x, y));
    }
}

TEST(ObjectDrawBitmap, AlphaBlendsOverWhatIsAlreadyDrawn)
{
    const COLORREF under = RGB(0, 100, 200);
    const auto src = keyedImage();
    struct Row {
        const char* name;
        bool keyed;
        bool alphaMap;
    };
    const Row rows[] = {{"plain", false, false}, {"keyed", true, false}, {"alpha map", false, true},
                        {"alpha map and key", true, true}};
    // A 2 x 1 map: every even column blends fully, every odd one not at all.
    const auto alpha = makeImage(2, 1, [](int x, int) { return x == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(12, 8, under);
        auto o = makeObject(KIND_BITMAP, {3, 2, 9, 6});
        o->SetImage(0, 6, 4, src);
        o->m_bAlpha = 1;
        o->m_dOpacity = 0.6;
        // The key colour is set in every row but switched on only in the keyed ones. In the others
        // the left column must blend like any other pixel.
        o->m_bTransparent[0] = row.keyed;
        o->m_crColour[0] = kKey;
        if (row.alphaMap)
            o->SetImage(2, 2, 1, alpha);
        o->Draw(canvas.dc.get(), 0, 0);

        // The same blend done on a buffer of the colour underneath.
        auto want = solidImage(6, 4, under);
        if (row.alphaMap)
            BlendWithAlphaMap(want.data(), 6, 4, src.data(), 6, 4, alpha.data(), 2, 1, 0, 0, 0.6, kKey, row.keyed);
        else if (row.keyed)
            ImgBlendKeyed(want.data(), 6, 4, src.data(), 6, 4, 0, 0, 0.6, kKey);
        else
            ImgBlend(want.data(), 6, 4, src.data(), 6, 4, 0, 0, 0.6);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                // Rows are packed without padding, three bytes to a pixel: x = 2, y = 1 is pixel 8
                // and starts at byte 24.
                const auto* p = &want[std::size_t((y * 6 + x) * 3)];
                ASSERT_EQ(canvas.at(3 + x, 2 + y), RGB(p[0], p[1], p[2])) << x << "," << y;
            }
        // The picture covers columns 3 to 8, so 2 and 9 are its direct neighbours and must stay as
        // they were.
        EXPECT_EQ(canvas.at(2, 2), under);
        EXPECT_EQ(canvas.at(9, 2), under);
        if (row.keyed) {
            EXPECT_EQ(canvas.at(3, 2), under);
        }
        if (row.alphaMap) {
            EXPECT_EQ(canvas.at(3 + 3, 2), under) << "odd columns keep what was under them";
        }
    }
}

TEST(ObjectDrawBitmap, AlphaBlendsOverWhatIsUnderItWhereverTheContextPutsIt)
{
    // A ground that differs at every pixel; the object 6 x 4 at its place
    // in page units, the context moving page units by its origins.
    const auto ground = [](int x, int y) { return RGB(std::uint8_t(20 * x), std::uint8_t(30 * y), 90); };
    const auto src = keyedImage();
    // The six entries have different reds from 0 to 160, and the map is smaller than the picture.
    // A map started at the wrong column or row gives other values.
    const auto alpha = makeImage(3, 2, [](int x, int y) { return RGB(std::uint8_t(60 * x + 40 * y), 0, 0); });
    struct Row {
        const char* name;
        win::Point place;
        win::Point viewportOrg;
        win::Point windowOrg;
        win::Rect clip; // in device pixels; empty: none
    };
    const Row rows[] = {
        {"at the origin", {3, 2}, {0, 0}, {0, 0}, {}},
        {"moved by the viewport origin", {3, 2}, {5, 3}, {0, 0}, {}},
        {"moved by the window origin", {3, 2}, {0, 0}, {-4, -1}, {}},
        {"partly left of and below the surface", {-2, 6}, {0, 0}, {0, 0}, {}},
        {"partly right of the surface", {9, 1}, {0, 0}, {0, 0}, {}},
        {"clipped", {3, 2}, {0, 0}, {0, 0}, {5, 1, 8, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(12, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x)
                canvas.image.setPixel(x, y,
                                      qRgb(GetRValue(ground(x, y)), GetGValue(ground(x, y)), GetBValue(ground(x, y))));
        // The clip is set while both origins are still zero, so its numbers are device pixels, as
        // the comparison below assumes.
        if (!row.clip.isEmpty())
            canvas.dc->intersectClipRect(row.clip.left, row.clip.top, row.clip.right, row.clip.bottom);
        canvas.dc->setViewportOrg(row.viewportOrg.x, row.viewportOrg.y);
        canvas.dc->setWindowOrg(row.windowOrg.x, row.windowOrg.y);
        auto o = makeObject(KIND_BITMAP, {row.place.x, row.place.y, row.place.x + 6, row.place.y + 4});
        o->SetImage(0, 6, 4, src);
        o->SetImage(2, 3, 2, alpha);
        o->m_bAlpha = 1;
        o->m_dOpacity = 0.8;
        o->m_bTransparent[0] = 1;
        o->m_crColour[0] = kKey;
        o->Draw(canvas.dc.get(), 0, 0);

        // Device place of the object; the blend of what lay under it there.
        const int left = row.place.x + row.viewportOrg.x - row.windowOrg.x;
        const int top = row.place.y + row.viewportOrg.y - row.windowOrg.y;
        // The whole 6 x 4 area is blended even when part of it lies off the surface, so that
        // picture and map keep their alignment. With left = -2 the first two columns have no
        // ground and get black as a filler, which the loop over the 12 x 8 canvas never looks at.
        auto want = makeImage(6, 4, [&](int x, int y) {
            const int dx = left + x, dy = top + y;
            return dx >= 0 && dy >= 0 && dx < 12 && dy < 8 ? ground(dx, dy) : RGB(0, 0, 0);
        });
        BlendWithAlphaMap(want.data(), 6, 4, src.data(), 6, 4, alpha.data(), 3, 2, 0, 0, 0.8, kKey, 1);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 12; ++x) {
                // Pixels outside the object or the clip must still show the ground. For them p
                // stays null, and it is read only when inside is true.
                const bool inside = x >= left && x < left + 6 && y >= top && y < top + 4
                    && (row.clip.isEmpty() || row.clip.contains({x, y}));
                const auto* p = inside ? &want[std::size_t(((y - top) * 6 + x - left) * 3)] : nullptr;
                ASSERT_EQ(canvas.at(x, y), inside ? RGB(p[0], p[1], p[2]) : ground(x, y)) << x << "," << y;
            }
    }
}

TEST(ObjectDrawBitmap, ImagesOutsideTheClipBoxAreSkipped)
{
    // The three passes take the three ways of drawing: 0 plain, 1 with a key colour, 2 blended.
    // The picture ends at 8, 6, short of the clip that starts at 10, 10, and Draw reports 0 for
    // it.
    for (int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        Canvas canvas(20, 20);
        canvas.dc->intersectClipRect(10, 10, 20, 20);
        auto o = bitmapAt(2, 2);
        o->m_bTransparent[0] = kind == 1;
        o->m_bAlpha = kind == 2;
        EXPECT_EQ(o->Draw(canvas.dc.get(), 0, 0), 0);
        EXPECT_EQ(canvas.countNot(), 0);
    }
}

TEST(ObjectDrawBitmap, MissingImagesDrawNothing)
{
    for (int alpha : {0, 1}) {
        Canvas canvas(10, 10);
        auto o = makeObject(KIND_BITMAP, {1, 1, 8, 8});
        o->m_bAlpha = alpha;
        // No slot has an image here. Even with both the editing and the force argument set,
        // neither the plain nor the blended way may leave a mark.
        o->Draw(canvas.dc.get(), 1, 1);
        EXPECT_EQ(canvas.countNot(), 0);
    }
}

TEST(ObjectDrawBitmapButton, EachStateShowsItsImageAtItsOffset)
{
    struct Row {
        const char* name;
        int state;
        bool hasHighlight;
        win::Point at;
        COLORREF want;
    };
    // A want of 0 marks the rows that must draw nothing, so black cannot serve as an expected
    // colour here. A missing highlight does not fall back to the normal image.
    const Row rows[] = {
        {"normal", OBJSTATE_NORMAL, true, {4, 4}, RGB(1, 1, 1)},
        {"mouse over", OBJSTATE_MOUSEOVER, true, {4 + 3, 4 + 1}, RGB(2, 2, 2)},
        {"pressed", OBJSTATE_PRESSED, true, {4 - 2, 4 + 5}, RGB(3, 3, 3)},
        {"mouse over without an image", OBJSTATE_MOUSEOVER, false, {}, 0},
        {"unknown state", 7, true, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Canvas canvas(20, 20);
        auto o = makeObject(KIND_BITMAPBUTTON, {4, 4, 10, 10});
        o->SetImage(0, 4, 3, solidImage(4, 3, RGB(1, 1, 1)));
        if (row.hasHighlight)
            o->SetImage(1, 4, 3, solidImage(4, 3, RGB(2, 2, 2)));
        o->SetImage(2, 4, 3, solidImage(4, 3, RGB(3, 3, 3)));
        // Entry 0 moves the mouse-over image and entry 1 the pressed one; the normal image has no
        // offset. From 4, 4 the pressed image goes to 2, 9.
        o->m_ptOffset = {win::Point{3, 1}, win::Point{-2, 5}};
        o->SetState(row.state);
        o->Draw(canvas.dc.get(), 0, 0);
        if (!row.want) {
            EXPECT_EQ(canvas.countNot(), 0);
            continue;
        }
        // The size is that of the image, 4 x 3, and not of the 6 x 6 rectangle.
        EXPECT_EQ(canvas.inkBox(), (win::Rect{row.at.x, row.at.y, row.at.x + 4, row.at.y + 3}));
        EXPECT_EQ(canvas.at(row.at.x, row.at.y), row.want);
    }
}

TEST(ObjectDrawBitmapButton, EachImageHasItsOwnKeyColour)
{
    for (int state : {0, 1, 2}) {
        SCOPED_TRACE(state);
        Canvas canvas(12, 8);
        auto o = makeObject(KIND_BITMAPBUTTON, {2, 2, 8, 6});
        // The three keys differ only in their blue, which equals the state. All three slots get
        // the same picture with this key in its left column, so testing against another slot's key
        // would leave that column visible.
        const COLORREF key = RGB(9, 9, std::uint8_t(state));
        for (int slot = 0; slot < 3; ++slot)
            o->SetImage(slot, 6, 4, makeImage(6, 4, [&](int x, int y) { return x == 0 ? key : checker(x, y); }));
        o->m_bTransparent = {1, 1, 1};
        o->m_crColour = {RGB(9, 9, 0), RGB(9, 9, 1), RGB(9, 9, 2)};
        o->SetState(state);
        o->Draw(canvas.dc.get(), 0, 0);
        EXPECT_EQ(canvas.at(2, 3), Canvas::kPaper);
        EXPECT_EQ(canvas.at(3, 3), checker(1, 1));
    }
}

TEST(ObjectDrawVideo, StillFrameOrTheEditorsOutline)
{
    auto o = makeObject(KIND_VIDEO, {2, 2, 40, 30});
    o->m_crColour[1] = RGB(0, 200, 0);

    Canvas running(50, 40);
    o->Draw(running.dc.get(), 0, 0);
    EXPECT_EQ(running.countNot(), 0) << "no still: invisible in the player";

    Canvas editing(50, 40);
    o->Draw(editing.dc.get(), 1, 0);
    // The word covers the top-left corner; the far edges show the outline.
    for (int x = 2; x <= 40; ++x)
        EXPECT_EQ(editing.at(x, 30), RGB(0, 200, 0));
    for (int y = 20; y <= 30; ++y)
        EXPECT_EQ(editing.at(40, y), RGB(0, 200, 0));
    EXPECT_FALSE(editing.pixelsOf(0).empty()) << "the word in black";

    o->SetImage(0, 5, 5, solidImage(5, 5, RGB(7, 7, 7)));
    Canvas still(50, 40);
    o->Draw(still.dc.get(), 0, 0);
    // The still keeps its own 5 x 5 size within the larger rectangle, and outside the editor no
    // outline is added around it.
    EXPECT_EQ(still.inkBox(), (win::Rect{2, 2, 7, 7}));
}

} // namespace
