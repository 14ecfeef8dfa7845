// The page manager at run time: presses and moves go to the master top
// layer, the current page and the master page, stopping at the first layer
// with an object under the mouse.

#include "TestSupport.h"
#include "model/PageManager.h"

namespace {

CGraphicObject* addButton(CPage& page, const char* label, win::Rect rect)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = KIND_HOTSPOT;
    object->m_bActions = 1;
    object->m_strLabel = label;
    object->m_rect = rect;
    page.m_pObjects.push_back(std::move(object));
    return page.m_pObjects.back().get();
}

} // namespace

TEST(PageManagerRuntimeTest, LayersHideWhatLiesBeneathThem)
{
    CPageManager manager;
    EXPECT_EQ(manager.OnRunMouseDown(nullptr, 5, 5), nullptr) << "no current page";
    EXPECT_EQ(manager.OnRunMouseMove(nullptr, 0, 5, 5), nullptr);

    CPage* page = manager.NewPage();
    CGraphicObject* top = addButton(manager.MasterLayer(), "top", {0, 0, 10, 10});
    CGraphicObject* onPage = addButton(*page, "page", {0, 0, 20, 20});
    CGraphicObject* master = addButton(manager.MasterPage(), "master", {0, 0, 30, 30});
    // Without a current page nothing is asked, not even the master layers.
    manager.m_pCurrentPage = nullptr;
    EXPECT_EQ(manager.OnRunMouseDown(nullptr, 5, 5), nullptr);
    EXPECT_EQ(top->m_nState, OBJSTATE_NORMAL);
    manager.m_pCurrentPage = page;

    struct Row {
        int x;
        CGraphicObject* expected;
    };
    const Row rows[] = {{5, top}, {15, onPage}, {25, master}, {35, nullptr}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_EQ(manager.OnRunMouseDown(nullptr, row.x, row.x), row.expected);
        EXPECT_EQ(manager.OnRunMouseMove(nullptr, 0, row.x, row.x), row.expected);
    }

    // A layer that is not asked keeps its state: the page's hover survives a
    // move onto the top layer.
    manager.OnRunMouseMove(nullptr, 0, 15, 15);
    ASSERT_EQ(onPage->m_nState, OBJSTATE_MOUSEOVER);
    manager.OnRunMouseMove(nullptr, 0, 5, 5);
    EXPECT_EQ(onPage->m_nState, OBJSTATE_MOUSEOVER);
    EXPECT_EQ(page->m_pHoverObject, onPage);
}

TEST(PageManagerRuntimeTest, EnteringResetsOnlyTheCurrentPage)
{
    CPageManager manager;
    manager.EnterCurrentPage(nullptr); // no current page: nothing
    CPage* first = manager.NewPage();
    CGraphicObject* a = addButton(*first, "a", {0, 0, 10, 10});
    a->m_bHiddenInitial = 1;
    CPage* second = manager.NewPage();
    CGraphicObject* b = addButton(*second, "b", {0, 0, 10, 10});
    b->m_bHiddenInitial = 1;
    manager.m_pCurrentPage = second;
    manager.EnterCurrentPage(nullptr);
    EXPECT_EQ(b->m_bHidden, 1);
    EXPECT_EQ(a->m_bHidden, 0);
    EXPECT_EQ(manager.IsDirectSoundActive(), 0);
}
