// The page manager at run time: presses, moves and releases go to the
// master top layer, the current page and the master page, stopping at the
// first layer with an object under the mouse; page commands move between
// the pages.

#include "TestSupport.h"
#include "model/PageManager.h"

using namespace model;

namespace {

// Places buttons on the master top layer, the current page and the master page, calls the
// manager's run-time entry points without a window, and checks which object answers and what is
// left behind. Mouse calls need a current page, and without one they return null and leave their
// outputs alone. Page commands pick a page by its place in the list or by name and then enter it,
// which shows in the hidden flag being reset from its initial value. The button helper returns a
// borrowed pointer, as the page it was added to owns the object.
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
    // Three squares share the corner 0,0 with sides of 10, 20 and 30, so a point further down the
    // diagonal leaves one layer after another behind.
    CGraphicObject* top = addButton(manager.MasterLayer(), "top", {0, 0, 10, 10});
    CGraphicObject* onPage = addButton(*page, "page", {0, 0, 20, 20});
    CGraphicObject* master = addButton(manager.MasterPage(), "master", {0, 0, 30, 30});
    // Without a current page nothing is asked, not even the master layers.
    manager.m_pCurrentPage = nullptr;
    EXPECT_EQ(manager.OnRunMouseDown(nullptr, 5, 5), nullptr);
    // The top button covers 5,5, so a normal state proves that its layer was not even asked.
    EXPECT_EQ(top->m_nState, OBJSTATE_NORMAL);
    manager.m_pCurrentPage = page;

    struct Row {
        int x;
        CGraphicObject* expected;
    };
    // At 5 all three buttons overlap and the top layer wins; 15 is outside the top button, 25 is
    // inside the master page's button only, and 35 hits nothing.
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
    // The page still holds its hover object too, because only a move that reaches the page can end
    // the hover.
    EXPECT_EQ(page->m_pHoverObject, onPage);
}

TEST(PageManagerRuntimeTest, EnteringResetsOnlyTheCurrentPage)
{
    CPageManager manager;
    manager.EnterCurrentPage(nullptr); // no current page: nothing
    CPage* first = manager.NewPage();
    CGraphicObject* a = addButton(*first, "a", {0, 0, 10, 10});
    // Sets only the initial flag; the object stays visible until its page is entered, which makes
    // entering observable.
    a->m_bHiddenInitial = 1;
    CPage* second = manager.NewPage();
    CGraphicObject* b = addButton(*second, "b", {0, 0, 10, 10});
    b->m_bHiddenInitial = 1;
    // Chosen explicitly, so the result does not depend on which page NewPage leaves current.
    manager.m_pCurrentPage = second;
    manager.EnterCurrentPage(nullptr);
    EXPECT_EQ(b->m_bHidden, 1);
    EXPECT_EQ(a->m_bHidden, 0);
    // Entering a page does not create DirectSound by itself.
    EXPECT_EQ(manager.IsDirectSoundActive(), 0);
}

TEST(PageManagerRuntimeTest, AReleaseHandsBackTheCommandOfTheLayerWithTheObject)
{
    CPageManager manager;
    // Marker values that no button here uses: they show whether the outputs were written.
    std::int32_t command = 99;
    std::string param = "kept";
    EXPECT_EQ(manager.OnRunMouseUp(nullptr, {5, 5}, nullptr, command, param), nullptr) << "no current page";
    EXPECT_EQ(command, 99);
    EXPECT_EQ(param, "kept");

    CPage* page = manager.NewPage();
    addButton(manager.MasterLayer(), "top", {0, 0, 10, 10})->m_nCommand = CMD_LASTPAGE;
    CGraphicObject* onPage = addButton(*page, "page", {0, 0, 20, 20});
    onPage->m_nCommand = CMD_GOTOPAGE;
    onPage->m_strCommand = "Page 9";
    addButton(manager.MasterPage(), "master", {0, 0, 30, 30})->m_nCommand = CMD_NEXTPAGE;
    struct Row {
        int at;
        std::int32_t command;
        const char* param;
    };
    // With a current page both outputs are overwritten. At 35 no layer has an object, and 99 and
    // "stale" still become 0 and an empty text.
    const Row rows[] = {{5, CMD_LASTPAGE, ""}, {15, CMD_GOTOPAGE, "Page 9"}, {25, CMD_NEXTPAGE, ""}, {35, 0, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at);
        command = 99;
        param = "stale";
        manager.OnRunMouseUp(nullptr, {row.at, row.at}, nullptr, command, param);
        EXPECT_EQ(command, row.command);
        EXPECT_EQ(param, row.param);
    }
}

TEST(PageManagerRuntimeTest, PageCommandsMoveAndEnterThePage)
{
    struct Row {
        const char* name;
        int from;
        std::int32_t command;
        const char* param;
        // The expected return value, which tells whether the command was a page command and not
        // whether the page changed.
        bool moves;
        const char* expected;
    };
    // Next on the last page and previous on the first stay where they are but still return true.
    // Names are compared with case, so "c" does not find page C and B remains current. Commands
    // that are not about pages return false and change nothing.
    const Row rows[] = {
        {"next", 0, CMD_NEXTPAGE, "", true, "B"},
        {"next at the end", 2, CMD_NEXTPAGE, "", true, "C"},
        {"previous", 1, CMD_PREVPAGE, "", true, "A"},
        {"previous at the start", 0, CMD_PREVPAGE, "", true, "A"},
        {"first", 2, CMD_FIRSTPAGE, "", true, "A"},
        {"last", 0, CMD_LASTPAGE, "", true, "C"},
        {"by name", 0, CMD_GOTOPAGE, "C", true, "C"},
        {"by a name no page has", 1, CMD_GOTOPAGE, "c", true, "B"},
        {"run another project", 1, CMD_RUNPROJECT, "other.kvx", false, "B"},
        {"minimize", 1, CMD_MINIMIZE, "", false, "B"},
        {"nothing", 1, CMD_NONE, "", false, "B"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh manager for each row, since entering a page alters the flags the next row would
        // look at.
        CPageManager manager;
        for (const char* name : {"A", "B", "C"}) {
            CPage* page = manager.NewPage();
            page->m_strName = name;
            addButton(*page, "shown until entered", {0, 0, 10, 10})->m_bHiddenInitial = 1;
        }
        // Pages are numbered from 0 in the order they were created, so from 2 means page C.
        manager.m_pCurrentPage = manager.m_pPages[std::size_t(row.from)].get();
        EXPECT_EQ(manager.GoByPageCommand(nullptr, row.command, row.param), row.moves);
        EXPECT_EQ(manager.m_pCurrentPage->m_strName, row.expected);
        // The flag turns 1 only through entering, so this also shows that a page is entered again
        // when the command ends on the same one.
        EXPECT_EQ(manager.m_pCurrentPage->m_pObjects.front()->m_bHidden, row.moves ? 1 : 0) << "entered";
    }
}
