// The edit, arrange and group commands: the enable table, how each command
// ends (snapshot, modified flag, list, repaint), undo and redo, alignment,
// stacking, groups and keys.

#include "ViewTestSupport.h"

#include <QTest>

#include <functional>

using namespace model;

using editor::CBrimletView;
using editor::CObjectIconListBox;

namespace {

using viewtest::ViewTest;

// Objects are numbered by one counter across types, so the first one a test adds gets number 5.
// Tests that loop over rows call TearDown and SetUp themselves to start each row from this same
// page.
class ViewEdit : public ViewTest {
protected:
    // Rectangle0 and Rectangle1 at top level, Group4 of Rectangle2 and
    // Rectangle3.
    void SetUp() override
    {
        ViewTest::SetUp();
        a = addRectangle({10, 10, 30, 30});
        b = addRectangle({50, 40, 80, 60});
        m1 = addRectangle({100, 100, 120, 120});
        m2 = addRectangle({130, 110, 150, 140});
        std::vector<CGraphicObject*> members{m1, m2};
        // The rectangle given is the union of both members. The group goes just in front of its
        // first member, so the order from back to front is Rectangle0, Rectangle1, Rectangle2,
        // Group4, Rectangle3.
        group = page().CreateGroup(&members, {100, 100, 150, 140});
    }

    void select(std::vector<CGraphicObject*> objects, CGraphicObject* current)
    {
        // Writes the view's fields directly and so skips the mouse handling. The three have to
        // agree: with a current object the tracker lies around it, otherwise around the bounds of
        // the selection.
        view->m_pSelection = std::move(objects);
        view->m_pCurrentObject = current;
        if (current)
            view->SetTracker(current->m_rect, CBrimletView::kTrackerStyle);
        else
            view->SetTracker(view->GetSelectionBounds(), CBrimletView::kTrackerStyle);
    }
    void selectOne(CGraphicObject* object) { select({object}, object); }

    // The page holds the objects; these are plain pointers to them. They must not be used once a
    // command has deleted the object, and each SetUp sets them anew.
    CGraphicObject* a = nullptr;
    CGraphicObject* b = nullptr;
    CGraphicObject* m1 = nullptr;
    CGraphicObject* m2 = nullptr;
    CGraphicObject* group = nullptr;
};

TEST_F(ViewEdit, TheEnableTable)
{
    // Two leaves no object current, which is what separates the commands that need a current
    // object from those that need a selection. Member makes an object current that belongs to a
    // group.
    enum class Sel { None, Rect, Two, Group, Member };
    struct Row {
        const char* name;
        int command;
        Sel selection;
        bool enabled;
    };
    // Being enabled does not mean that a command has an effect: the nudges are on with nothing
    // selected, and the properties are on for two objects although they open for a current one
    // alone.
    const Row rows[] = {
        {"delete, nothing", editor::ID_EDIT_DELETE, Sel::None, false},
        {"delete, current", editor::ID_EDIT_DELETE, Sel::Rect, true},
        {"delete, two", editor::ID_EDIT_DELETE, Sel::Two, true},
        {"hide, current", editor::ID_EDIT_HIDE_SHOW, Sel::Rect, true},
        {"hide, two", editor::ID_EDIT_HIDE_SHOW, Sel::Two, false},
        {"to front, rectangle", editor::ID_BRING_TO_FRONT, Sel::Rect, true},
        {"to front, group", editor::ID_BRING_TO_FRONT, Sel::Group, false},
        {"to back, group", editor::ID_SEND_TO_BACK, Sel::Group, false},
        {"forward, group", editor::ID_BRING_FORWARD, Sel::Group, true},
        {"backward, nothing", editor::ID_SEND_BACKWARD, Sel::None, false},
        {"nudge, nothing", editor::ID_MOVE_UP, Sel::None, true},
        {"nudge right, nothing", editor::ID_MOVE_RIGHT, Sel::None, true},
        {"align, current", editor::ID_ALIGN_LEFT, Sel::Rect, false},
        {"align, two", editor::ID_ALIGN_BOTTOM, Sel::Two, true},
        {"group, one", editor::ID_GROUP, Sel::Rect, false},
        {"group, two", editor::ID_GROUP, Sel::Two, true},
        {"ungroup, group", editor::ID_UNGROUP, Sel::Group, true},
        {"ungroup, rectangle", editor::ID_UNGROUP, Sel::Rect, false},
        {"add to group, two", editor::ID_ADD_TO_GROUP, Sel::Two, true},
        {"add to group, one", editor::ID_ADD_TO_GROUP, Sel::Rect, false},
        {"remove from group, member", editor::ID_REMOVE_FROM_GROUP, Sel::Member, true},
        {"remove from group, rectangle", editor::ID_REMOVE_FROM_GROUP, Sel::Rect, false},
        {"select all, nothing", editor::ID_EDIT_SELECT_ALL, Sel::None, true},
        {"properties, nothing", editor::ID_OBJECT_PROPERTIES, Sel::None, false},
        {"properties, two", editor::ID_OBJECT_PROPERTIES, Sel::Two, true},
        {"undo, fresh ring", editor::ID_EDIT_UNDO, Sel::None, true},
        {"redo, fresh ring", editor::ID_EDIT_REDO, Sel::None, false},
        {"group manager", editor::ID_GROUP_MANAGER, Sel::None, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The commands are merely asked for their state and not run, so the rows can share one
        // page.
        switch (row.selection) {
        case Sel::None: select({}, nullptr); break;
        case Sel::Rect: selectOne(a); break;
        case Sel::Two: select({a, b}, nullptr); break;
        case Sel::Group: selectOne(group); break;
        case Sel::Member: selectOne(m1); break;
        }
        EXPECT_EQ(commandUi(row.command).enabled(), row.enabled);
    }
}

TEST_F(ViewEdit, HowEachCommandEnds)
{
    struct Row {
        const char* name;
        int command;
        std::function<void()> setup;
        viewtest::Ending ending; // snapshot, modified, listed, repainted
    };
    // The setups capture the fixture and not the objects. The pointers are read when the setup
    // runs, after SetUp has replaced them; a copy taken here would point to objects of an earlier
    // page.
    const auto one = [this] { selectOne(a); };
    const auto two = [this] { select({a, b}, nullptr); };
    const auto theGroup = [this] { selectOne(group); };
    const auto aAndGroup = [this] { select({a, group}, nullptr); };
    // The flags are independent of each other. Grouping a single object sets the modified flag
    // without a snapshot, and adding to a missing group takes a snapshot although no object joins
    // anything.
    const Row rows[] = {
        {"delete", editor::ID_EDIT_DELETE, one, {true, true, true, true}},
        {"hide", editor::ID_EDIT_HIDE_SHOW, one, {true, true, true, true}},
        {"to front", editor::ID_BRING_TO_FRONT, one, {true, true, true, true}},
        {"to back", editor::ID_SEND_TO_BACK, one, {true, true, true, true}},
        {"forward", editor::ID_BRING_FORWARD, one, {true, true, true, true}},
        {"backward", editor::ID_SEND_BACKWARD, one, {true, true, true, true}},
        // A nudge repaints only where the objects were and are.
        {"nudge up", editor::ID_MOVE_UP, one, {false, true, false, false}},
        {"nudge left, two", editor::ID_MOVE_LEFT, two, {false, true, false, false}},
        {"align left", editor::ID_ALIGN_LEFT, two, {true, true, false, true}},
        {"group", editor::ID_GROUP, two, {true, true, true, true}},
        {"group, one selected", editor::ID_GROUP, [this] { select({a}, nullptr); }, {false, true, false, false}},
        {"ungroup", editor::ID_UNGROUP, theGroup, {true, true, true, true}},
        {"add to group", editor::ID_ADD_TO_GROUP, aAndGroup, {true, true, true, true}},
        {"add to group, no group", editor::ID_ADD_TO_GROUP, two, {true, true, false, false}},
        {"remove from group", editor::ID_REMOVE_FROM_GROUP, [this] { selectOne(m1); }, {true, true, true, true}},
        {"select all", editor::ID_EDIT_SELECT_ALL, one, {false, false, false, true}},
        {"properties", editor::ID_OBJECT_PROPERTIES, one, {false, false, true, true}},
        {"properties, nothing", editor::ID_OBJECT_PROPERTIES, two, {false, false, false, true}},
        {"undo, fresh ring", editor::ID_EDIT_UNDO, one, {false, false, true, true}},
        {"group manager", editor::ID_GROUP_MANAGER, one, {true, false, true, true}},
        {"page properties", editor::ID_PAGE_PROPERTIES, one, {false, false, true, true}},
        {"rulers", editor::ID_VIEW_RULERS, one, {false, false, false, true}},
        {"pointer", editor::ID_TOOL_POINTER, one, {false, false, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A command changes the objects, the undo ring and the modified flag, so each row gets a
        // fresh page. The setup comes afterwards because it needs the new objects.
        TearDown();
        SetUp();
        addBystander();
        row.setup();
        // A fatal assertion inside a helper leaves only that helper. The wrapper makes it end this
        // test too.
        ASSERT_NO_FATAL_FAILURE(changeBystander());
        // The handler itself: the flag is set even where the menu item is off.
        EXPECT_EQ(endingOf([&] { ASSERT_TRUE(view->onCommand(row.command)); }), row.ending);
    }
}

TEST_F(ViewEdit, UndoAndRedoGoAsDeepAsTheRing)
{
    // With the fixture's objects gone, the number of objects equals the number of edits still in
    // effect.
    clearPage();
    // Four edits: four rectangles, each after a snapshot.
    for (int i = 0; i < 4; ++i) {
        command(editor::ID_TOOL_RECTANGLE);
        // Each rectangle is 30 wide and starts 40 after the last one, so there are 10 pixels
        // between them and no drag starts on an earlier rectangle.
        drag(10 + 40 * i, 10, 40 + 40 * i, 40);
    }
    ASSERT_EQ(page().m_pObjects.size(), 4u);
    // Four edits, but three steps back: the ring does not reach the empty page, and the first
    // rectangle stays.
    for (std::size_t expected : {3u, 2u, 1u}) {
        ASSERT_TRUE(commandUi(editor::ID_EDIT_UNDO).enabled());
        key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(page().m_pObjects.size(), expected);
        // Nothing may stay selected after an undo, as the view's plain pointers would refer to the
        // list from before it.
        EXPECT_EQ(view->m_pCurrentObject, nullptr);
        EXPECT_EQ(view->m_pTracker, nullptr);
        EXPECT_TRUE(view->m_pSelection.empty());
    }
    EXPECT_FALSE(commandUi(editor::ID_EDIT_UNDO).enabled());
    // The command is sent although its item is off, and it must change nothing.
    command(editor::ID_EDIT_UNDO);
    EXPECT_EQ(page().m_pObjects.size(), 1u);
    // Redo retraces the same three steps, and the item goes off when the newest state is reached.
    for (std::size_t expected : {2u, 3u, 4u}) {
        ASSERT_TRUE(commandUi(editor::ID_EDIT_REDO).enabled());
        key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(page().m_pObjects.size(), expected);
    }
    EXPECT_FALSE(commandUi(editor::ID_EDIT_REDO).enabled());
}

TEST_F(ViewEdit, UndoAfterDeletingTwoRestoresThemAndDeleteAfterUndoDeletesNothing)
{
    select({a, b}, nullptr);
    key(Qt::Key_Delete);
    // Both objects go, and the rest keep their order. From here on the test compares labels, since
    // the pointers of the deleted objects are no longer good.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Rectangle2", "Group4", "Rectangle3"}));
    command(editor::ID_EDIT_UNDO);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Rectangle0", "Rectangle1", "Rectangle2", "Group4", "Rectangle3"}));
    // The undo has brought the objects back but not their selection, so the delete finds nothing
    // to work on and all five remain.
    command(editor::ID_EDIT_DELETE);
    EXPECT_EQ(page().m_pObjects.size(), 5u);
}

TEST_F(ViewEdit, DeletingAGroupDeletesItsMembersAndOtherGroupsForgetThem)
{
    CGraphicObject* c = addRectangle({200, 10, 220, 30});
    std::vector<CGraphicObject*> outer{group, c};
    // A group within a group: the new one holds Group4 and Rectangle5 and becomes Group6. The one
    // made below is Group7.
    CGraphicObject* nest = page().CreateGroup(&outer, {100, 10, 220, 140});
    std::vector<CGraphicObject*> other{b};
    CGraphicObject* keeper = page().CreateGroup(&other, b->m_rect);
    // The name is put in by hand, although Rectangle2 belongs to Group4. Deleting has to clear it
    // from every group that lists it, not only from the object's own.
    keeper->m_members.push_back("Rectangle2");
    selectOne(nest);
    command(editor::ID_EDIT_DELETE);
    // The deletion goes down through both levels: Group6, then Rectangle5 and Group4, then
    // Rectangle2 and Rectangle3. Group7 stays because it was not part of the nest.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Rectangle0", "Rectangle1", "Group7"}));
    EXPECT_EQ(keeper->m_members, (std::vector<std::string>{"Rectangle1"}));
    EXPECT_EQ(view->m_pCurrentObject, nullptr);
}

TEST_F(ViewEdit, SpaceHidesAndTheListBarBringsItBack)
{
    selectOne(a);
    key(Qt::Key_Space);
    // Both flags change together, the present state and the initial one, on hiding as well as on
    // showing.
    EXPECT_TRUE(a->m_bHidden);
    EXPECT_TRUE(a->m_bHiddenInitial);
    EXPECT_EQ(view->m_pCurrentObject, nullptr);
    EXPECT_TRUE(view->m_pSelection.empty());
    // Hidden objects cannot be picked in the view.
    click(20, 20);
    EXPECT_EQ(view->m_pCurrentObject, nullptr);
    // The object list still selects it, and Space shows it again.
    CObjectIconListBox* list = frame->objects->List();
    // The line number is negative if the object is not listed. The assertion stops the test before
    // such a number is used to fetch an item.
    const int line = list->FindObject(a);
    ASSERT_GE(line, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
    EXPECT_EQ(view->m_pCurrentObject, a);
    // Space works as a switch: the same key that hid the object shows it, as long as it is the
    // current one.
    key(Qt::Key_Space);
    EXPECT_FALSE(a->m_bHidden);
    EXPECT_FALSE(a->m_bHiddenInitial);
}

TEST_F(ViewEdit, StackingCommandsMoveTheObjectAndSelectItsLine)
{
    struct Row {
        const char* name;
        int command;
        std::vector<std::string> order;
    };
    // The labels run from back to front, and Rectangle1 starts second. One step forward swaps it
    // with Rectangle2; one step backward already puts it at the very back, so that row expects the
    // same order as the one for sending to the back.
    const Row rows[] = {
        {"to front", editor::ID_BRING_TO_FRONT, {"Rectangle0", "Rectangle2", "Group4", "Rectangle3", "Rectangle1"}},
        {"to back", editor::ID_SEND_TO_BACK, {"Rectangle1", "Rectangle0", "Rectangle2", "Group4", "Rectangle3"}},
        {"forward", editor::ID_BRING_FORWARD, {"Rectangle0", "Rectangle2", "Rectangle1", "Group4", "Rectangle3"}},
        {"backward", editor::ID_SEND_BACKWARD, {"Rectangle1", "Rectangle0", "Rectangle2", "Group4", "Rectangle3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        selectOne(b);
        command(row.command);
        EXPECT_EQ(labels(), row.order);
        // The line is looked up and not written as a number, so the check holds whatever order the
        // list uses.
        EXPECT_EQ(frame->objects->List()->currentRow(), frame->objects->List()->FindObject(b));
    }
}

TEST_F(ViewEdit, ForwardOnAGroupMovesTheGroupAndEachMember)
{
    selectOne(group);
    command(editor::ID_BRING_FORWARD);
    // The group steps past Rectangle3, then each member steps once.
    EXPECT_EQ(labels(), (std::vector<std::string>{"Rectangle0", "Rectangle1", "Rectangle2", "Rectangle3", "Group4"}));
}

TEST_F(ViewEdit, ThreeArrowKeysMoveThreePixelsAndLeaveTheRingAlone)
{
    selectOne(a);
    // The slot is remembered because a nudge takes no snapshot: four key presses must leave it
    // where it was.
    const int slot = doc->m_nUndoSlot;
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(a->m_rect, (win::Rect{13, 11, 33, 31}));
    EXPECT_EQ(doc->m_nUndoSlot, slot);
    // The tracker keeps its rectangle in client coordinates, so it is converted back before it is
    // compared with the object.
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), a->m_rect);

    selectOne(group);
    key(Qt::Key_Left);
    key(Qt::Key_Up);
    // Moving a group moves its members by the same amount, here one pixel left and one up, and its
    // own rectangle goes with them.
    EXPECT_EQ(m1->m_rect, (win::Rect{99, 99, 119, 119}));
    EXPECT_EQ(group->m_rect, (win::Rect{99, 99, 149, 139}));

    select({a, b}, nullptr);
    key(Qt::Key_Up);
    // The object was left at {13, 11} by the keys above, so one step up gives 10 and not 9.
    EXPECT_EQ(a->m_rect, (win::Rect{13, 10, 33, 30}));
    EXPECT_EQ(b->m_rect, (win::Rect{50, 39, 80, 59}));
}

TEST_F(ViewEdit, AlignmentFollowsTheObjectSelectedFirst)
{
    struct Row {
        const char* name;
        int command;
        win::Rect b, c;
    };
    // Reference a {10,10,30,30}; b {50,40,80,60}; c {100,70,110,90}.
    const Row rows[] = {
        {"left", editor::ID_ALIGN_LEFT, {10, 40, 40, 60}, {10, 70, 20, 90}},
        {"right", editor::ID_ALIGN_RIGHT, {0, 40, 30, 60}, {20, 70, 30, 90}},
        {"top", editor::ID_ALIGN_TOP, {50, 10, 80, 30}, {100, 10, 110, 30}},
        {"bottom", editor::ID_ALIGN_BOTTOM, {50, 10, 80, 30}, {100, 10, 110, 30}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // Placed clear of the group, which starts at y = 100, so the click at (105, 80) meets this
        // rectangle.
        CGraphicObject* c = addRectangle({100, 70, 110, 90});
        // The clicks choose a first, so it is the reference.
        click(20, 20);
        click(60, 50, Qt::ShiftModifier);
        click(105, 80, Qt::ShiftModifier);
        command(row.command);
        EXPECT_EQ(a->m_rect, (win::Rect{10, 10, 30, 30}));
        EXPECT_EQ(b->m_rect, row.b);
        EXPECT_EQ(c->m_rect, row.c);
    }
}

TEST_F(ViewEdit, AfterARubberBandTheReferenceIsTheHindmost)
{
    clearPage();
    // The first one added is the hindmost but lies further right. Aligning to it moves the other
    // from x = 20 to 60; if the leftmost object were the reference, this one would move to 20
    // instead.
    CGraphicObject* back = addRectangle({60, 20, 80, 40});
    CGraphicObject* front = addRectangle({20, 60, 40, 80});
    drag(5, 5, 100, 100);
    command(editor::ID_ALIGN_LEFT);
    EXPECT_EQ(front->m_rect, (win::Rect{60, 60, 80, 80}));
    EXPECT_EQ(back->m_rect, (win::Rect{60, 20, 80, 40}));
}

TEST_F(ViewEdit, GroupAndUngroup)
{
    click(20, 20);
    click(60, 50, Qt::ShiftModifier);
    key(Qt::Key_G, Qt::ControlModifier);
    // The group is looked up by its label, as the command returns nothing. The fixture has used
    // the numbers 0 to 4.
    CGraphicObject* made = page().FindObjectByLabel("Group5");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_members, (std::vector<std::string>{"Rectangle0", "Rectangle1"}));
    // The union of {10, 10, 30, 30} and {50, 40, 80, 60}.
    EXPECT_EQ(made->m_rect, (win::Rect{10, 10, 80, 60}));
    EXPECT_EQ(a->m_strGroup, "Group5");
    EXPECT_EQ(view->m_pCurrentObject, made);
    EXPECT_EQ(view->m_pSelection, (std::vector<CGraphicObject*>{made}));
    // Placed just in front of its first member.
    EXPECT_EQ(labels()[1], "Group5");
    EXPECT_EQ(frame->objects->List()->currentRow(), frame->objects->List()->FindObject(made));

    key(Qt::Key_U, Qt::ControlModifier);
    // Ungrouping removes the group object itself, so the check goes by label and leaves the old
    // pointer alone.
    EXPECT_EQ(page().FindObjectByLabel("Group5"), nullptr);
    EXPECT_TRUE(a->m_strGroup.empty());
    EXPECT_TRUE(b->m_strGroup.empty());
    EXPECT_EQ(view->m_pCurrentObject, nullptr);
    EXPECT_EQ(view->m_pTracker, nullptr);
}

TEST_F(ViewEdit, AddToGroupTakesTheLastGroupOfTheSelection)
{
    std::vector<CGraphicObject*> second{b};
    CGraphicObject* target = page().CreateGroup(&second, b->m_rect);
    // Two groups are selected. The last one receives the others, and the first becomes a member
    // like any other object.
    select({group, a, target}, nullptr);
    command(editor::ID_ADD_TO_GROUP);
    // The member it had stays first, and the new ones follow in the order of the selection.
    EXPECT_EQ(target->m_members, (std::vector<std::string>{"Rectangle1", "Group4", "Rectangle0"}));
    EXPECT_EQ(group->m_strGroup, target->m_strLabel);
    EXPECT_EQ(a->m_strGroup, target->m_strLabel);
    // The rectangle grows to hold the new members: left and top come from Rectangle0, right and
    // bottom from Group4.
    EXPECT_EQ(target->m_rect, (win::Rect{10, 10, 150, 140}));
    EXPECT_TRUE(view->m_pSelection.empty());
}

TEST_F(ViewEdit, AddToGroupWithoutAGroupSaysSo)
{
    select({a, b}, nullptr);
    command(editor::ID_ADD_TO_GROUP);
    // Fatal, because the next check reads the first message and would go out of range if there
    // were none.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("You have to select the objects to be added to the group\n"
                                                    "and also the group!\nIn this selection there is no group!"));
    EXPECT_TRUE(a->m_strGroup.empty());
}

TEST_F(ViewEdit, RemoveFromGroupShrinksTheGroup)
{
    selectOne(m2);
    command(editor::ID_REMOVE_FROM_GROUP);
    EXPECT_TRUE(m2->m_strGroup.empty());
    EXPECT_EQ(group->m_members, (std::vector<std::string>{"Rectangle2"}));
    // With one member left, the rectangle shrinks from {100, 100, 150, 140} to that member's {100,
    // 100, 120, 120}.
    EXPECT_EQ(group->m_rect, m1->m_rect);
}

TEST_F(ViewEdit, SelectAllTakesEveryTopLevelObject)
{
    // One object is hidden and one is locked in place. Neither keeps it out of the selection; only
    // the members of the group are left out, as the group stands for them.
    a->m_bHidden = 1;
    b->m_bLockPos = 1;
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(view->m_pSelection, (std::vector<CGraphicObject*>{a, b, group}));
    EXPECT_EQ(view->m_pCurrentObject, nullptr);
    // The tracker encloses the hidden object as well: without it the left and top sides would be
    // 50 and 40.
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), (win::Rect{10, 10, 150, 140}));
}

TEST_F(ViewEdit, PropertiesOpenForTheCurrentObjectOnly)
{
    select({a, b}, nullptr);
    command(editor::ID_OBJECT_PROPERTIES);
    // Two objects are selected but none is current, so no dialog opens, even though the menu item
    // is enabled in that state.
    EXPECT_TRUE(dialogs.objectProperties.empty());
    selectOne(b);
    command(editor::ID_OBJECT_PROPERTIES);
    EXPECT_EQ(dialogs.objectProperties, (std::vector<std::string>{"Rectangle1"}));
}

TEST_F(ViewEdit, TheGroupManagerRunsAndTheViewLetsGo)
{
    // Something has to be selected first, or the two null checks at the end would hold without the
    // command doing anything.
    selectOne(a);
    command(editor::ID_GROUP_MANAGER);
    EXPECT_EQ(dialogs.groupManagerRuns, 1);
    EXPECT_EQ(view->m_pCurrentObject, nullptr);
    EXPECT_EQ(view->m_pTracker, nullptr);
}

} // namespace
