// The page manager's layers and the release of cached background bitmaps.

#include "ObjectDrawTestSupport.h"
#include "TestSupport.h"

#include "model/PageManager.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

using kvtest::Canvas;
using kvtest::makeObject;
using kvtest::solidImage;

// The six colours differ from one another and from white, so a single pixel read back tells which
// background or which layer's square was painted last at that spot.
constexpr COLORREF kPageBg = RGB(1, 1, 1), kFirstBg = RGB(2, 2, 2), kMasterBg = RGB(3, 3, 3);
constexpr COLORREF kMasterInk = RGB(100, 0, 0), kPageInk = RGB(0, 100, 0), kLayerInk = RGB(0, 0, 100);

// The rectangle runs from left to left + 10, so a probe at left + 5 and y = 5 falls well inside
// it. Squares go to the end of the page's object list, and nothing is painted until the manager
// draws.
void addSquare(CPage& page, int left, COLORREF colour, std::int32_t kind = KIND_RECTANGLE)
{
    auto o = makeObject(kind, {left, 0, left + 10, 10});
    o->m_nStyle = 3;
    o->m_crColour[0] = colour;
    page.m_pObjects.push_back(std::move(o));
}

// Two pages and both masters. Each layer has its own square at x = 0..29
// and one more at x = 40..49, where all three overlap; the master page also
// has a hot spot at x = 60..69.
struct Project {
    CPageManager pm;
    CPage* first;
    CPage* second;
    Project()
    {
        pm.m_nPageWidth = 80;
        pm.m_nPageHeight = 20;
        first = pm.AddPage(std::make_unique<CPage>());
        // NewPage also makes its page the current one. The drawing tests rely on this: second is
        // the page that Draw paints and the page that navigation leaves, while first is "Page 1"
        // and the source for m_bFromFirstPage.
        second = pm.NewPage();
        first->m_crBackground = kFirstBg;
        second->m_crBackground = kPageBg;
        pm.MasterPage().m_crBackground = kMasterBg;
        addSquare(pm.MasterPage(), 0, kMasterInk);
        addSquare(*second, 10, kPageInk);
        addSquare(pm.MasterLayer(), 20, kLayerInk);
        addSquare(pm.MasterPage(), 40, kMasterInk);
        addSquare(*second, 40, kPageInk);
        addSquare(pm.MasterLayer(), 40, kLayerInk);
        addSquare(pm.MasterPage(), 60, 0, KIND_HOTSPOT);
    }
};

TEST(PageManagerDraw, LayersInOrder)
{
    // The five colours are expected at (75, 15), (5, 5), (15, 5), (25, 5) and (45, 5). The first
    // point lies below and to the right of the squares, so it shows bare background. Where a layer
    // is not drawn, its own probe shows the background too.
    struct Row {
        const char* name;
        int withMasters;
        std::function<void(Project&)> setUp;
        COLORREF background, master, page, layer, overlap;
    };
    // Taking the background from the master page brings over its colour alone: with withMasters 0
    // the probe at x = 5 reads kMasterBg and not kMasterInk. While a master is edited, the current
    // page's square is missing even though withMasters is 1.
    const Row rows[] = {
        {"page alone", 0, [](Project&) {}, kPageBg, kPageBg, kPageInk, kPageBg, kPageInk},
        {"with masters, top layer last", 1, [](Project&) {}, kPageBg, kMasterInk, kPageInk, kLayerInk, kLayerInk},
        {"background from the master page", 0, [](Project& p) { p.second->m_bFromMasterPage = 1; }, kMasterBg,
         kMasterBg, kPageInk, kMasterBg, kPageInk},
        {"background from the first page", 0, [](Project& p) { p.second->m_bFromFirstPage = 1; }, kFirstBg,
         kFirstBg, kPageInk, kFirstBg, kPageInk},
        {"editing the master page shows it alone", 1, [](Project& p) { p.pm.EditMasterPage(); }, kMasterBg,
         kMasterInk, kMasterBg, kMasterBg, kMasterInk},
        {"editing the top layer shows it alone", 1, [](Project& p) { p.pm.EditMasterLayer(); },
         0xFFFFFF, 0xFFFFFF, 0xFFFFFF, kLayerInk, kLayerInk},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh project for each row, because setUp changes page flags or the current page and
        // would otherwise leak into the next row.
        Project p;
        row.setUp(p);
        // The canvas is 10 pixels larger than the 80 x 20 page both ways, which leaves (85, 25)
        // outside the page to show that Draw stays within its size.
        Canvas canvas(90, 30);
        p.pm.Draw(canvas.dc.get(), 1, row.withMasters);
        EXPECT_EQ(canvas.at(75, 15), row.background);
        EXPECT_EQ(canvas.at(5, 5), row.master);
        EXPECT_EQ(canvas.at(15, 5), row.page);
        EXPECT_EQ(canvas.at(25, 5), row.layer);
        EXPECT_EQ(canvas.at(45, 5), row.overlap);
        EXPECT_EQ(canvas.at(85, 25), Canvas::kPaper) << "the page's size only";
    }
}

TEST(PageManagerDraw, MastersDrawInRunningModeWhileThePageIsEdited)
{
    Project p;
    addSquare(*p.second, 30, 0, KIND_HOTSPOT);
    Canvas canvas(90, 30);
    p.pm.Draw(canvas.dc.get(), 1, 1);
    // Without this check the loop below would pass on an empty list and prove nothing.
    EXPECT_TRUE(canvas.pixelsOf(0x808080).size() > 0) << "the page's own hot spot";
    for (const win::Point pt : canvas.pixelsOf(0x808080))
        EXPECT_LT(pt.x, 60) << "not the master page's";
    p.pm.EditMasterPage();
    Canvas master(90, 30);
    p.pm.Draw(master.dc.get(), 1, 1);
    EXPECT_FALSE(master.pixelsOf(0x808080).empty()) << "shown while the master itself is edited";
}

TEST(PageManagerDraw, NothingWithoutACurrentPage)
{
    CPageManager pm;
    pm.m_nPageWidth = pm.m_nPageHeight = 10;
    Canvas canvas(12, 12);
    // No page was added, so the manager has nothing current; Draw must return with the canvas
    // untouched, although a page size is set.
    pm.Draw(canvas.dc.get(), 1, 1);
    EXPECT_EQ(canvas.countNot(), 0);
}

TEST(PageManagerDraw, NavigationReleasesTheBitmapOfThePageLeft)
{
    // Each row starts on the second and last page. Moving to another ordinary page frees the
    // bitmap; standing still at the end, editing a master or adding a page keeps it.
    struct Row {
        const char* name;
        std::function<void(CPageManager&)> go;
        bool released;
    };
    const Row rows[] = {
        {"first", [](CPageManager& pm) { pm.GoToFirstPage(); }, true},
        {"previous", [](CPageManager& pm) { pm.GoToPreviousPage(); }, true},
        {"by name", [](CPageManager& pm) { pm.GoToPage("Page 1"); }, true},
        {"next at the end", [](CPageManager& pm) { pm.GoToNextPage(); }, false},
        {"last (already there)", [](CPageManager& pm) { pm.GoToLastPage(); }, false},
        {"master page", [](CPageManager& pm) { pm.EditMasterPage(); }, false},
        {"new page", [](CPageManager& pm) { pm.NewPage(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Project p;
        p.second->m_pBackground = solidImage(4, 4, 0);
        p.second->m_nBackgroundWidth = p.second->m_nBackgroundHeight = 4;
        p.second->m_bHasImage = 1;
        Canvas canvas(90, 30);
        p.pm.Draw(canvas.dc.get(), 1, 0);
        // Draw is what creates the bitmap. If it were missing here, the rows that expect a release
        // would pass without one.
        ASSERT_TRUE(p.second->m_hBackgroundBitmap);
        row.go(p.pm);
        EXPECT_EQ(!p.second->m_hBackgroundBitmap, row.released);
    }
}

} // namespace
