// Page backgrounds, the cached background bitmap, object drawing with clones
// and label lists, and the editor's hit test.

#include "ObjectDrawTestSupport.h"
#include "TestSupport.h"

#include "core/Archive.h"
#include "model/Page.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace model;

namespace {

using kvtest::Canvas;
using kvtest::makeImage;
using kvtest::makeObject;
using kvtest::solidImage;

// Gives each pixel a colour that tells its position, so a shifted or swapped copy shows up. The
// channels are cut to eight bits, so colours repeat every 128 pixels (x = 130 gives 4, as x = 2
// does); the images here stay at 100 or less. The fixed 77 keeps every value different from white.
COLORREF gradient(int x, int y)
{
    return RGB(std::uint8_t(x * 2), std::uint8_t(y * 2), 77);
}

// Replaces the page's image as a whole. The size fields must match the pixels, three bytes each,
// and the cached bitmap is dropped last so that the next draw builds a new one from them.
void setBackground(CPage& page, int w, int h, std::vector<std::uint8_t> pixels)
{
    page.FreeBackgroundPixels();
    page.m_pBackground = std::move(pixels);
    page.m_nBackgroundWidth = w;
    page.m_nBackgroundHeight = h;
    page.m_bHasImage = 1;
    page.DeleteBackgroundBitmap();
}

// The page is not const because the same Serialize call both writes and reads, depending on the
// archive it is given.
QByteArray storePage(CPage& page)
{
    return core::storedBytes([&page](core::Archive& ar) { page.Serialize(ar); });
}

TEST(PageBackground, ColourFillsThePage)
{
    CPage page;
    page.m_crBackground = RGB(1, 2, 3);
    page.m_nPageWidth = 30;
    page.m_nPageHeight = 20;
    // The canvas is larger than the page on both sides, so the ink box proves that the fill stops
    // at the page's edge. Right and bottom are exclusive, which makes (29, 19) the last filled
    // pixel.
    Canvas canvas(40, 30);
    page.DrawBackground(canvas.dc.get(), nullptr);
    EXPECT_EQ(canvas.inkBox(), (win::Rect{0, 0, 30, 20}));
    EXPECT_EQ(canvas.at(29, 19), RGB(1, 2, 3));
    // A null device context has to be accepted; the test passes this step by returning.
    page.DrawBackground(nullptr, nullptr);
}

TEST(PageBackground, ImageAtItsOwnSizeOrNothingWithoutPixels)
{
    CPage page;
    page.m_nPageWidth = 60;
    page.m_nPageHeight = 50;
    // The image is smaller than the page and tiling is off, so it must appear unstretched at the
    // top left, with the rest of the page left unpainted.
    setBackground(page, 40, 30, makeImage(40, 30, gradient));
    Canvas canvas(70, 60);
    page.DrawBackground(canvas.dc.get(), nullptr);
    EXPECT_EQ(canvas.inkBox(), (win::Rect{0, 0, 40, 30}));
    EXPECT_EQ(canvas.at(39, 29), gradient(39, 29));
    EXPECT_TRUE(page.m_hBackgroundBitmap) << "cached for the next paint";

    CPage flagOnly;
    // The image flag alone, with no pixels behind it, suppresses the colour fill as well, so the
    // canvas stays blank.
    flagOnly.m_bHasImage = 1;
    flagOnly.m_nPageWidth = 60;
    flagOnly.m_nPageHeight = 50;
    Canvas untouched(70, 60);
    flagOnly.DrawBackground(untouched.dc.get(), nullptr);
    EXPECT_EQ(untouched.countNot(), 0);
}

TEST(PageBackground, TilesWithWhiteStripsBeyondThePage)
{
    CPage page;
    page.m_nPageWidth = 250;
    page.m_nPageHeight = 180;
    page.m_bTile = 1;
    // Tiles of 100 on a 250 by 180 page reach 300 by 200, so the last column and row stick out
    // past the page and have to be covered by the white strips.
    setBackground(page, 100, 100, makeImage(100, 100, gradient));
    Canvas canvas(360, 290);
    page.DrawBackground(canvas.dc.get(), nullptr);

    constexpr COLORREF white = 0xFFFFFF;
    // 3 columns and 2 rows of tiles from (0, 0).
    for (int y = 0; y <= 180; ++y)
        for (int x = 0; x <= 250; ++x)
            ASSERT_EQ(canvas.at(x, y), gradient(x % 100, y % 100)) << x << "," << y;
    // The page's edge counts as inside: x = 250 and y = 180 still show the tile, and the strips
    // begin at 251 and 181. They end one tile size past the page, at 250 + 100 = 350 and 180 + 100
    // = 280.
    for (const win::Rect strip : {win::Rect{0, 181, 251, 280}, win::Rect{251, 0, 350, 280}})
        for (int y = strip.top; y < strip.bottom; ++y)
            for (int x = strip.left; x < strip.right; ++x)
                ASSERT_EQ(canvas.at(x, y), white) << x << "," << y;
    // The first pixels past the strips keep the paper colour, so painting has an outer limit too.
    EXPECT_EQ(canvas.at(350, 10), Canvas::kPaper);
    EXPECT_EQ(canvas.at(10, 280), Canvas::kPaper);
}

TEST(PageBackground, TilingDrawsOnlyWhatTheClipBoxShows)
{
    // A page far larger than the target with a one-pixel tile: only the
    // visible tiles are drawn, so this returns at once.
    CPage page;
    // The size is still below the largest 32-bit int, 2147483647, but a loop over every tile of
    // such a page would not finish in useful time.
    page.m_nPageWidth = 2000000000;
    page.m_nPageHeight = 2000000000;
    page.m_bTile = 1;
    setBackground(page, 1, 1, solidImage(1, 1, RGB(5, 6, 7)));
    Canvas canvas(64, 48);
    page.DrawBackground(canvas.dc.get(), nullptr);
    EXPECT_EQ(int(canvas.pixelsOf(RGB(5, 6, 7)).size()), 64 * 48);

    // A clipped repaint gives the same pixels inside the clip.
    CPage small;
    small.m_nPageWidth = 50;
    small.m_nPageHeight = 40;
    small.m_bTile = 1;
    setBackground(small, 7, 5, makeImage(7, 5, gradient));
    Canvas whole(64, 48), part(64, 48);
    small.DrawBackground(whole.dc.get(), nullptr);
    // The clip starts at x = 20, which is 6 pixels into a 7-pixel tile, and runs past the 50 by 40
    // page. Skipping hidden tiles must therefore keep the pattern anchored at the page's corner,
    // and the strips must respect the clip as well.
    part.dc->intersectClipRect(20, 10, 58, 47);
    small.DrawBackground(part.dc.get(), nullptr);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(part.at(x, y), x >= 20 && x < 58 && y >= 10 && y < 47 ? whole.at(x, y) : Canvas::kPaper)
                << x << "," << y;
}

TEST(PageBackground, FirstPageIndirection)
{
    CPage first, other;
    first.m_crBackground = RGB(9, 9, 9);
    other.m_crBackground = RGB(7, 7, 7);
    for (CPage* p : {&first, &other}) {
        p->m_nPageWidth = 10;
        p->m_nPageHeight = 10;
    }
    struct Row {
        const char* name;
        CPage* page;
        int fromFirst;
        CPage* firstGiven;
        COLORREF want;
    };
    // The first page's background is used when the flag is set and a first page is given; with
    // null the page falls back to its own. The last row makes sure that a first page with the flag
    // set, pointing at itself, still draws normally.
    const Row rows[] = {
        {"own", &other, 0, &first, RGB(7, 7, 7)},
        {"from first page", &other, 1, &first, RGB(9, 9, 9)},
        {"from first page, none given", &other, 1, nullptr, RGB(7, 7, 7)},
        {"the first page itself", &first, 1, &first, RGB(9, 9, 9)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.page->m_bFromFirstPage = row.fromFirst;
        Canvas canvas(12, 12);
        row.page->DrawBackground(canvas.dc.get(), row.firstGiven);
        EXPECT_EQ(canvas.at(5, 5), row.want);
    }
}

TEST(PageBackground, PrintingStretchesThePixelsOverThePage)
{
    CPage page;
    page.m_nPageWidth = 40;
    page.m_nPageHeight = 20;
    // One red and one blue pixel spread over 40 units meet near x = 20, so the samples at 5 and 35
    // lie well away from any blending at the seam.
    setBackground(page, 2, 1, makeImage(2, 1, [](int x, int) { return x ? RGB(0, 0, 255) : RGB(255, 0, 0); }));
    auto printer = gdi::DeviceContext::createPrinter(50, 30, 96);
    page.DrawBackground(printer.get(), nullptr);
    EXPECT_EQ(printer->getPixel(5, 15), RGB(255, 0, 0));
    EXPECT_EQ(printer->getPixel(35, 15), RGB(0, 0, 255));
    // This point is on the paper but outside the 40 by 20 page, so the stretch must not reach it.
    EXPECT_EQ(printer->getPixel(45, 25), RGB(255, 255, 255));
}

TEST(PageBackground, LoadingARecordDropsTheCachedBitmap)
{
    CPage saved;
    saved.m_nPageWidth = saved.m_nPageHeight = 8;
    setBackground(saved, 8, 8, solidImage(8, 8, RGB(0, 250, 0)));
    const QByteArray record = storePage(saved);

    CPage page;
    page.m_nPageWidth = page.m_nPageHeight = 8;
    setBackground(page, 8, 8, solidImage(8, 8, RGB(250, 0, 0)));
    Canvas before(8, 8);
    // Drawing first puts the red bitmap in the cache; without this step the load would have
    // nothing stale to drop.
    page.DrawBackground(before.dc.get(), nullptr);
    ASSERT_EQ(before.at(3, 3), RGB(250, 0, 0));
    ASSERT_TRUE(page.m_hBackgroundBitmap);

    core::Archive in(record);
    page.Serialize(in);
    EXPECT_FALSE(page.m_hBackgroundBitmap);
    Canvas after(8, 8);
    page.DrawBackground(after.dc.get(), nullptr);
    EXPECT_EQ(after.at(3, 3), RGB(0, 250, 0));
}

TEST(PageBackground, ReplacedPixelsAreNoticedWithoutDroppingTheBitmap)
{
    CPage page;
    page.m_nPageWidth = page.m_nPageHeight = 6;
    setBackground(page, 6, 6, solidImage(6, 6, RGB(250, 0, 0)));
    Canvas before(6, 6);
    page.DrawBackground(before.dc.get(), nullptr);
    ASSERT_TRUE(page.m_hBackgroundBitmap);
    // The pixels are swapped directly, without the DeleteBackgroundBitmap call that setBackground
    // makes. The 6 by 6 case keeps the size, so comparing dimensions alone would miss it; the 3 by
    // 2 case changes both.
    for (const auto& [w, h] : {std::pair{6, 6}, std::pair{3, 2}}) {
        SCOPED_TRACE(w);
        page.m_pBackground = solidImage(w, h, RGB(0, 0, 250));
        page.m_nBackgroundWidth = w;
        page.m_nBackgroundHeight = h;
        Canvas after(6, 6);
        page.DrawBackground(after.dc.get(), nullptr);
        EXPECT_EQ(after.at(1, 1), RGB(0, 0, 250));
    }
}

TEST(PageBackground, PaletteAndCacheHandling)
{
    CPage page;
    ASSERT_TRUE(page.m_palette);
    const auto& entries = page.m_palette->entries();
    ASSERT_EQ(entries.size(), 255u);
    // Channel values wrap at 256: for entry 17 red is 272 - 256 = 16, while green is 68 and needs
    // no wrap.
    EXPECT_EQ(entries[17].red, (16 * 17) % 256);
    EXPECT_EQ(entries[17].green, (4 * 17) % 256);
    EXPECT_EQ(entries[254].blue, 254);

    page.MakeBackgroundBitmap();
    EXPECT_FALSE(page.m_hBackgroundBitmap) << "no pixels, no bitmap";
    setBackground(page, 3, 2, solidImage(3, 2, 0));
    page.MakeBackgroundBitmap();
    ASSERT_TRUE(page.m_hBackgroundBitmap);
    EXPECT_EQ(page.m_hBackgroundBitmap->width(), 3);
    page.DeleteBackgroundBitmap();
    EXPECT_FALSE(page.m_hBackgroundBitmap);
}

// A page with three coloured squares labelled a, b and c.
struct ThreeSquares {
    CPage page;
    ThreeSquares()
    {
        const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
        for (int i = 0; i < 3; ++i) {
            // The squares are 8 wide and start 10 apart, at x = 1, 11 and 21, which leaves a
            // two-pixel gap between neighbours. Tests sample their centres at 5 + 10 * i and use
            // the gap for misses.
            auto o = makeObject(KIND_RECTANGLE, {1 + 10 * i, 1, 9 + 10 * i, 9}, std::string(1, char('a' + i)));
            o->m_nStyle = 3;
            o->m_crColour[0] = colours[i];
            page.m_pObjects.push_back(std::move(o));
        }
    }
    // The index is not checked, and the reference lasts as long as the page holds that object.
    CGraphicObject& at(std::size_t i) { return *page.m_pObjects[i]; }
};

TEST(PageObjects, LabelListsChooseWhatIsDrawnAndCarryTheForceFlag)
{
    struct Row {
        const char* name;
        std::vector<std::string> labels;
        bool useList;
        int force;
        bool hideB;
        std::array<bool, 3> drawn;
    };
    // The force flag works through the list: it shows a hidden object that is listed, but without
    // a list a hidden object stays hidden even when the flag is 1. Labels that match nothing are
    // ignored.
    const Row rows[] = {
        {"no list draws everything visible", {}, false, 1, true, {true, false, true}},
        {"listed only", {"c"}, true, 0, false, {false, false, true}},
        {"forced hidden", {"b", "a"}, true, 1, true, {true, true, false}},
        {"not forced", {"b"}, true, 0, true, {false, false, false}},
        {"unknown label", {"zz"}, true, 1, false, {false, false, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ThreeSquares s;
        s.at(1).m_bHidden = row.hideB;
        Canvas canvas(32, 10);
        // A null list means draw everything; a list, even an empty one, restricts drawing to its
        // entries.
        s.page.DrawObjects(canvas.dc.get(), 0, row.useList ? &row.labels : nullptr, row.force);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(canvas.at(5 + 10 * i, 5) != Canvas::kPaper, row.drawn[std::size_t(i)]) << i;
    }
}

TEST(PageObjects, AnEntryPerMatchDrawsTheObjectAgain)
{
    // A half-transparent blend over itself shows how often it was drawn.
    auto draws = [](int times) {
        CPage page;
        auto o = makeObject(KIND_BITMAP, {0, 0, 4, 4}, "x");
        o->SetImage(0, 4, 4, solidImage(4, 4, RGB(255, 255, 255)));
        o->m_bAlpha = 1;
        page.m_pObjects.push_back(std::move(o));
        // Repeats the same label, so the list has as many matches for the one object as draws are
        // wanted.
        const std::vector<std::string> labels(std::size_t(times), "x");
        Canvas canvas(4, 4, 0);
        page.DrawObjects(canvas.dc.get(), 0, &labels, 0);
        return canvas.at(1, 1);
    };
    // White blended over the black canvas gives about half white after one draw and about three
    // quarters after two, so the results differ if the second entry draws again.
    EXPECT_NE(draws(1), draws(2));
    EXPECT_EQ(draws(0), 0u);
}

TEST(PageObjects, ClonesFollowTheirSourceAtEveryDraw)
{
    CPage page;
    auto source = makeObject(KIND_BITMAPBUTTON, {0, 0, 4, 3}, "src");
    source->SetImage(0, 4, 3, solidImage(4, 3, RGB(1, 1, 1)));
    source->m_crColour = {RGB(5, 5, 5), RGB(6, 6, 6), RGB(7, 7, 7)};
    source->m_bTransparent = {0, 1, 0};
    source->m_ptOffset = {win::Point{1, 2}, win::Point{3, 4}};
    // The clone starts with a different kind and a 1 by 1 rectangle, so whatever matches the
    // source afterwards was taken over during the draw. Its link to the source is the label in
    // m_strText.
    auto clone = makeObject(KIND_BITMAP, {10, 10, 11, 11}, "copy");
    clone->m_bClone = 1;
    clone->m_strText = "src";
    page.m_pObjects.push_back(std::move(source));
    page.m_pObjects.push_back(std::move(clone));
    CGraphicObject& src = *page.m_pObjects[0];
    CGraphicObject& copy = *page.m_pObjects[1];

    Canvas canvas(30, 30);
    page.DrawObjects(canvas.dc.get(), 1);
    EXPECT_EQ(copy.m_nKind, KIND_BITMAPBUTTON);
    // The clone keeps its own top-left corner and takes the source's size: 10 + 4 by 10 + 3.
    EXPECT_EQ(copy.m_rect, (win::Rect{10, 10, 14, 13}));
    EXPECT_EQ(copy.m_crColour, src.m_crColour);
    EXPECT_EQ(copy.m_bTransparent, src.m_bTransparent);
    EXPECT_EQ(copy.m_ptOffset, src.m_ptOffset);
    EXPECT_EQ(canvas.at(12, 11), RGB(1, 1, 1));

    // The source changes: the next draw shows the change.
    src.SetImage(0, 6, 5, solidImage(6, 5, RGB(2, 2, 2)));
    src.SetImage(1, 2, 2, solidImage(2, 2, RGB(3, 3, 3)));
    src.m_rect = {0, 0, 6, 5};
    Canvas again(30, 30);
    page.DrawObjects(again.dc.get(), 1);
    EXPECT_EQ(copy.m_rect, (win::Rect{10, 10, 16, 15}));
    EXPECT_EQ(copy.m_imageSize[1], (win::Size{2, 2}));
    EXPECT_EQ(again.at(15, 14), RGB(2, 2, 2));

    // A source without an image leaves the clone's image as it was; a
    // deleted source leaves the whole clone as it was.
    src.FreeImage(1);
    page.DrawObjects(again.dc.get(), 1);
    EXPECT_TRUE(copy.HasImage(1));
    // Erasing frees the source, so src must not be used from here on. The clone moves to index 0,
    // but copy stays valid because the list holds pointers, not the objects themselves.
    page.m_pObjects.erase(page.m_pObjects.begin());
    Canvas orphan(30, 30);
    page.DrawObjects(orphan.dc.get(), 1);
    EXPECT_EQ(copy.m_rect, (win::Rect{10, 10, 16, 15}));
    EXPECT_EQ(orphan.at(15, 14), RGB(2, 2, 2));
}

TEST(PageObjects, ClonesCopyTheirSourcesPixelsOnlyAfterAChange)
{
    // Each row changes the page after a first draw; the second draw shows
    // the clone at (10, 10) in the colour of what it then follows, and
    // copies pixels only when there is something new to copy.
    struct Row {
        const char* name;
        std::function<void(CPage&)> change;
        bool copied;
        COLORREF shown;
    };
    const COLORREF first = RGB(1, 1, 1), second = RGB(2, 2, 2), other = RGB(9, 9, 9);
    // The clone sits at index 0 and its source at index 1, so the source lookup has to see objects
    // that come later in the drawing order.
    const auto source = [](CPage& page) -> CGraphicObject& { return *page.m_pObjects[1]; };
    const Row rows[] = {
        {"nothing", [](CPage&) {}, false, first},
        {"the source moved",
         [&](CPage& page) {
             // The size stays 4 by 3, so moving the source must change neither the clone's place
             // nor its pixels.
             source(page).m_rect = {2, 2, 6, 5};
         },
         false, first},
        {"new source pixels", [&](CPage& page) { source(page).SetImage(0, 4, 3, solidImage(4, 3, second)); }, true,
         second},
        {"source pixels written in place",
         [&](CPage& page) {
             CGraphicObject& s = source(page);
             // Writing through the buffer changes neither its size nor its address, so
             // ImagesChanged has to announce the new content. Filling all bytes with 2 gives the
             // colour second.
             std::fill(s.m_pImage[0].begin(), s.m_pImage[0].end(), std::uint8_t(2));
             s.ImagesChanged();
         },
         true, second},
        {"the source renamed", [&](CPage& page) { source(page).m_strLabel = "renamed"; }, false, first},
        {"the source deleted", [](CPage& page) { page.m_pObjects.erase(page.m_pObjects.begin() + 1); }, false, first},
        {"another object takes the label in front",
         [&](CPage& page) {
             // Later in the list means further in front, so this object takes over the label from
             // the older source, which is still on the page.
             auto newer = makeObject(KIND_BITMAP, {0, 20, 4, 23}, "src");
             newer->SetImage(0, 4, 3, solidImage(4, 3, other));
             page.m_pObjects.push_back(std::move(newer));
         },
         true, other},
        {"the source replaced in its place",
         [&](CPage& page) {
             // The new object has the same index, label and image size as the old one, so none of
             // these can show that the pixels differ.
             auto replacement = makeObject(KIND_BITMAP, {0, 0, 4, 3}, "src");
             replacement->SetImage(0, 4, 3, solidImage(4, 3, other));
             page.m_pObjects[1] = std::move(replacement);
         },
         true, other},
        {"the clone's own pixels dropped", [](CPage& page) { page.m_pObjects[0]->FreeImage(0); }, true, first},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPage page;
        auto clone = makeObject(KIND_BITMAP, {10, 10, 11, 11}, "copy");
        clone->m_bClone = 1;
        clone->m_strText = "src";
        page.m_pObjects.push_back(std::move(clone));
        auto src = makeObject(KIND_BITMAP, {0, 0, 4, 3}, "src");
        src->SetImage(0, 4, 3, solidImage(4, 3, first));
        page.m_pObjects.push_back(std::move(src));
        CGraphicObject& copy = *page.m_pObjects[0];

        Canvas canvas(30, 30);
        page.DrawObjects(canvas.dc.get(), 1);
        ASSERT_EQ(canvas.at(11, 11), first);
        // The revision is read after the first draw, which already made the first copy, so a later
        // difference comes from the change and the draw that follows it.
        const std::uint64_t before = copy.ImageRevision();
        row.change(page);
        Canvas again(30, 30);
        page.DrawObjects(again.dc.get(), 1);
        EXPECT_EQ(again.at(11, 11), row.shown);
        EXPECT_EQ(copy.ImageRevision() != before, row.copied);
        // A third draw has nothing new to copy.
        const std::uint64_t after = copy.ImageRevision();
        page.DrawObjects(again.dc.get(), 1);
        EXPECT_EQ(copy.ImageRevision(), after);
    }
}

TEST(PageObjects, ClonesFindTheFrontMostSourceAmongMany)
{
    // Many clones of many sources, some labels twice: each clone shows the
    // front-most object of its label, as the page's own lookup finds it.
    CPage page;
    // Forty sources share thirty labels, so s0 to s9 exist twice. Clone 3 must show source 33,
    // which follows it in the list, so the lookup cannot rely on what has been drawn so far. Clone
    // 15 has a single source and shows red 15.
    for (int i = 0; i < 40; ++i) {
        auto src = makeObject(KIND_BITMAP, {0, 0, 1, 1}, "s" + std::to_string(i % 30));
        src->SetImage(0, 1, 1, solidImage(1, 1, RGB(std::uint8_t(i), 0, 0)));
        page.m_pObjects.push_back(std::move(src));
        auto clone = makeObject(KIND_BITMAP, {i, 5, i + 1, 6}, "c" + std::to_string(i));
        clone->m_bClone = 1;
        clone->m_strText = "s" + std::to_string(i % 30);
        page.m_pObjects.push_back(std::move(clone));
    }
    Canvas canvas(40, 8);
    page.DrawObjects(canvas.dc.get(), 1);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const CGraphicObject* expected = page.FindObjectByLabel("s" + std::to_string(i % 30));
        ASSERT_NE(expected, nullptr);
        // Sources are single pixels whose red byte is their number, so the first byte identifies
        // which one was copied.
        EXPECT_EQ(canvas.at(i, 5), RGB(expected->m_pImage[0][0], 0, 0));
    }
}

TEST(PageObjects, ACloneNamingItselfIsDrawnAsItIs)
{
    CPage page;
    // The label and the source name are equal, so the lookup finds the clone itself; the draw must
    // neither loop nor lose the clone's own image.
    auto self = makeObject(KIND_BITMAP, {0, 0, 4, 4}, "me");
    self->m_bClone = 1;
    self->m_strText = "me";
    self->SetImage(0, 2, 2, solidImage(2, 2, RGB(4, 4, 4)));
    page.m_pObjects.push_back(std::move(self));
    Canvas canvas(6, 6);
    page.DrawObjects(canvas.dc.get(), 0);
    EXPECT_EQ(canvas.at(1, 1), RGB(4, 4, 4));
}

TEST(PageLookups, LabelsAndTheEditorsHitTest)
{
    ThreeSquares s;
    s.at(2).m_strLabel = "a";
    EXPECT_EQ(s.page.FindObjectByLabel("a"), &s.at(2)) << "the later of two";
    EXPECT_EQ(s.page.FindObjectByLabel("A"), nullptr) << "case-sensitive";
    EXPECT_EQ(s.page.FindObjectPosition(&s.at(1)), 1u);

    // Stack all three on one spot: the front-most pickable one wins.
    for (int i = 0; i < 3; ++i)
        s.at(std::size_t(i)).m_rect = {0, 0, 10, 10};
    struct Row {
        const char* name;
        std::function<void(ThreeSquares&)> change;
        int want; // index, -1 none
    };
    const Row rows[] = {
        {"front-most", [](ThreeSquares&) {}, 2},
        {"hidden skipped", [](ThreeSquares& t) { t.at(2).m_bHidden = 1; }, 1},
        {"group member skipped", [](ThreeSquares& t) { t.at(2).m_strGroup = "g"; }, 1},
        {"locked skipped", [](ThreeSquares& t) { t.at(2).m_bLockPos = 1; }, 1},
        {"none left",
         [](ThreeSquares& t) {
             for (int i = 0; i < 3; ++i)
                 t.at(std::size_t(i)).m_bLockPos = 1;
         },
         -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets fresh squares, so a flag set by one row cannot affect the next.
        ThreeSquares t;
        for (int i = 0; i < 3; ++i)
            t.at(std::size_t(i)).m_rect = {0, 0, 10, 10};
        row.change(t);
        // An object that is hidden, grouped or locked does not block the point: the search goes on
        // to the one behind it, and gives null when none is left.
        CGraphicObject* hit = t.page.HitTestForEdit(5, 5, 0);
        EXPECT_EQ(hit, row.want < 0 ? nullptr : &t.at(std::size_t(row.want)));
    }
    ThreeSquares t;
    // The first square covers x from 1 up to but not including 9, and the second starts at 11. So
    // 8 hits, 10 falls between them, and a margin of 1 widens the second square's left edge to 10.
    EXPECT_EQ(t.page.HitTestForEdit(8, 5, 0), &t.at(0));
    EXPECT_EQ(t.page.HitTestForEdit(10, 5, 0), nullptr) << "between the squares";
    EXPECT_EQ(t.page.HitTestForEdit(10, 5, 1), &t.at(1)) << "the margin reaches the next one";
}

TEST(PageSound, PagesMakeAndDropTheirWavePlayer)
{
    auto page = std::make_unique<CPage>();
    EXPECT_FALSE(page->m_sound.isPlaying());
    EXPECT_FALSE(page->m_sound.Open("missing.wav"));
    EXPECT_FALSE(page->m_sound.Play());
    // Stopping a player that never opened a file must be harmless.
    page->m_sound.Stop();

    struct Window : media::SoundNotifyWindow {
        int posted = 0;
        void postMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override { ++posted; }
    } window;
    page->m_sound.setCallbackWnd(&window);
    EXPECT_EQ(page->m_sound.getCallbackWnd(), &window);
    // The player holds a plain pointer to the window. As window is declared after page it would be
    // destroyed first, so the page is dropped here while the window still exists.
    page.reset();
    EXPECT_EQ(window.posted, 0) << "nothing played, nothing ended";
}

} // namespace
