// Picking, the rubber band, moving and resizing with the tracker, how each
// gesture ends, the crop band, double clicks, cursors and the status text.

#include "ViewTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <functional>

using namespace model;

using editor::CObjectIconListBox;

namespace {

using viewtest::ViewTest;

// Gestures are given in page coordinates through the base fixture's press, move, release and drag,
// and their effect is read from the view's public state and the objects' rectangles. The helpers
// here add what the base fixture lacks: a bitmap, a group and the labels of the selection.
class ViewMouse : public ViewTest {
protected:
    // Builds the object by hand and pushes it straight onto the page. The pixel buffer has three
    // bytes for each pixel, so 40 by 20 takes 2400 bytes. The page owns the object; the returned
    // pointer is read back from the list because the local one is empty after the move, and it
    // dies when clearPage empties the list.
    CGraphicObject* addBitmap(const win::Rect& rect)
    {
        auto object = std::make_unique<CGraphicObject>();
        object->m_nKind = KIND_BITMAP;
        object->m_rect = rect;
        object->SetImage(0, rect.width(), rect.height(),
                         std::vector<std::uint8_t>(std::size_t(rect.width()) * rect.height() * 3, 90));
        object->m_strLabel = "Picture";
        page().m_pObjects.push_back(std::move(object));
        return page().m_pObjects.back().get();
    }
    // The group's rectangle is the union of its members' rectangles: {50,50,90,80} and
    // {150,100,200,140} give {50,50,200,140}. The vector is taken by value, so CreateGroup gets
    // the address of a list that ends with this call.
    CGraphicObject* groupOf(std::vector<CGraphicObject*> members)
    {
        win::Rect bounds;
        for (const CGraphicObject* m : members)
            bounds = bounds.united(m->m_rect);
        return page().CreateGroup(&members, bounds);
    }
    // A null entry becomes "(null)", so a broken selection shows up as a readable mismatch instead
    // of a crash inside the helper.
    std::vector<std::string> selectedLabels()
    {
        std::vector<std::string> out;
        for (const CGraphicObject* o : view->m_pSelection)
            out.push_back(o ? o->m_strLabel : "(null)");
        return out;
    }
};

TEST_F(ViewMouse, TheRubberBandSelectsWhatLiesWhollyInside)
{
    struct Row {
        const char* name;
        win::Rect band; // press at the top-left, release at the bottom-right
        std::vector<std::string> selected;
        // Set only where exactly one object is caught: a selection of two has no current object.
        bool current;
    };
    // Rectangle0 {50,50,54,54}, Rectangle1 {100,50,140,90}.
    const Row rows[] = {
        {"6 x 6 around the small one", {49, 49, 55, 55}, {"Rectangle0"}, true},
        {"5 x 100 selects nothing", {49, 0, 54, 100}, {}, false},
        {"100 x 5 selects nothing", {0, 49, 100, 54}, {}, false},
        {"bottom-right on the band's edge", {40, 40, 54, 60}, {}, false},
        {"left on the band's edge", {50, 45, 60, 60}, {"Rectangle0"}, true},
        {"top on the band's edge", {45, 50, 60, 60}, {"Rectangle0"}, true},
        {"both", {40, 40, 150, 100}, {"Rectangle0", "Rectangle1"}, false},
        {"dragged up and left", {150, 100, 40, 40}, {"Rectangle0", "Rectangle1"}, false},
    };
    // The rows count on this order of adding, since the labels Rectangle0 and Rectangle1 are
    // numbered from the page's counter. A left or top edge on the band's edge counts as inside, a
    // right edge does not: Rectangle0 ends at 54 and is missed by a band that ends at 54.
    addRectangle({50, 50, 54, 54});
    addRectangle({100, 50, 140, 90});
    // What one row selects is still selected when the next one presses, so each press must keep
    // clear of it. The closest is the "top" row: it presses at x 45 while Rectangle0, starting at
    // x 50, is current, and those five pixels are enough to start a band.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        drag(row.band.left, row.band.top, row.band.right, row.band.bottom);
        EXPECT_EQ(selectedLabels(), row.selected);
        EXPECT_EQ(view->m_pCurrentObject != nullptr, row.current);
        EXPECT_EQ(view->m_pTracker != nullptr, !row.selected.empty());
        if (row.selected.size() > 1) {
            // The tracker keeps its rectangle in window coordinates, hence the conversion.
            // {50,50,54,54} and {100,50,140,90} together span {50,50,140,90}.
            EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), (win::Rect{50, 50, 140, 90}));
        }
        EXPECT_FALSE(view->m_bRubberBand);
    }
}

TEST_F(ViewMouse, TheBandIsDrawnInvertedAndLeavesNothingBehind)
{
    // The rectangle lies outside every band drawn below, so the release selects nothing and no
    // tracker is left to spoil the comparison of whole images at the end.
    addRectangle({300, 200, 320, 220});
    view->Invalidate();
    const QImage before = view->ScreenImage();
    // Whether any pixel of a page row segment differs from `before`.
    const auto changed = [&](const QImage& now, int x1, int x2, int y) {
        for (int x = x1; x < x2; ++x) {
            if (now.pixel(at(x, y)) != before.pixel(at(x, y)))
                return true;
        }
        return false;
    };
    press(20, 20);
    move(80, 60);
    EXPECT_EQ(view->CurrentCursorId(), editor::IDC_RUBBER_BAND);
    // The band runs from (20,20) to (80,60), so its bottom edge is on row 60. The scan starts at
    // 21 and stops before 79 to stay clear of the side edges.
    EXPECT_TRUE(changed(view->ScreenImage(), 21, 79, 60));
    move(90, 70);
    // Only the latest band shows: the first one's bottom edge is gone.
    EXPECT_FALSE(changed(view->ScreenImage(), 21, 79, 60));
    EXPECT_TRUE(changed(view->ScreenImage(), 21, 89, 70));
    release(90, 70);
    EXPECT_EQ(view->ScreenImage(), before);
}

TEST_F(ViewMouse, PickingMarginIsFourPixelsOnlyWithACurrentObject)
{
    addRectangle({100, 100, 140, 130});
    // Without a current object a press 3 pixels outside starts a band.
    press(143, 110);
    EXPECT_TRUE(view->m_bRubberBand);
    // Released where it was pressed, the band has no extent and picks nothing, so there is still
    // no current object for the next half.
    release(143, 110);
    EXPECT_EQ(view->m_pCurrentObject, nullptr);

    click(120, 115);
    ASSERT_NE(view->m_pCurrentObject, nullptr);
    const win::Rect before = view->m_pCurrentObject->m_rect;
    // With one, the same press picks it, but starts no tracking.
    press(143, 110);
    EXPECT_FALSE(view->m_bRubberBand);
    EXPECT_FALSE(view->isTracking());
    // Without these moves the check on the rectangle would say little: a press that had started
    // tracking by mistake would now drag the object by (17,10).
    move(160, 120);
    release(160, 120);
    EXPECT_EQ(page().FindObjectByLabel("Rectangle0")->m_rect, before);
}

// Each grab point lies two pixels inside an edge or corner, and the edge moves by the pointer's
// displacement, not to the pointer. The top-left grab goes from (102,82) to (112,88) and puts the
// corner at (110,86). Side handles ignore the other axis: "top" takes the 6 and drops the 10.
TEST_F(ViewMouse, EachHandleResizesAndTheInsideMoves)
{
    struct Row {
        const char* name;
        win::Point grab; // page point on the handle
        win::Rect result;
    };
    // Rectangle {100,80,200,140}; every drag goes (+10, +6).
    const Row rows[] = {
        {"top-left", {102, 82}, {110, 86, 200, 140}},
        {"top-right", {198, 82}, {100, 86, 210, 140}},
        {"bottom-right", {198, 138}, {100, 80, 210, 146}},
        {"bottom-left", {102, 138}, {110, 80, 200, 146}},
        {"top", {150, 82}, {100, 86, 200, 140}},
        {"right", {198, 110}, {100, 80, 210, 140}},
        {"bottom", {150, 138}, {100, 80, 200, 146}},
        {"left", {102, 110}, {110, 80, 200, 140}},
        {"inside", {130, 100}, {110, 86, 210, 146}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        CGraphicObject* rect = addRectangle({100, 80, 200, 140});
        click(150, 110);
        ASSERT_EQ(view->m_pCurrentObject, rect);
        // The flag is cleared and the slot read after the click, so that what is checked below
        // comes from the drag alone and not from picking the rectangle.
        doc->setModifiedFlag(false);
        const int slot = doc->m_nUndoSlot;
        drag(row.grab.x, row.grab.y, row.grab.x + 10, row.grab.y + 6);
        EXPECT_EQ(rect->m_rect, row.result);
        EXPECT_TRUE(doc->isModified());
        EXPECT_NE(doc->m_nUndoSlot, slot);
        EXPECT_FALSE(view->isTracking());
    }
}

// Each row measures its gesture against a bystander object that was changed behind the view's
// back: a refreshed list shows its new name, and a repaint shows its new colour.
TEST_F(ViewMouse, HowEachGestureEnds)
{
    // A press repaints the whole window already: only the snapshot, the
    // modified flag and the list tell.
    struct Row {
        const char* name;
        std::function<void()> gesture;
        viewtest::Ending ending;
    };
    // The expected values stand in the order snapshot, modified, listed, repainted. A move leaves
    // the list as it was, while drawing with the tool refreshes it. A double click on the
    // rectangle takes a snapshot without setting the modified flag, and one on the empty page only
    // repaints. The lambdas run later, inside endingOf, once the page has been set up for their
    // row.
    const Row rows[] = {
        {"move the picked rectangle", [this] { drag(150, 110, 170, 120); }, {true, true, false, true}},
        {"a rectangle with its tool",
         [this] {
             command(editor::ID_TOOL_RECTANGLE);
             drag(20, 20, 60, 50);
         },
         {true, true, true, true}},
        {"double click the rectangle", [this] { doubleClick(150, 110); }, {true, false, true, true}},
        {"double click the empty page", [this] { doubleClick(250, 60); }, {false, false, false, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        addBystander();
        addRectangle({100, 80, 200, 140});
        // The pick comes before the bystander is changed, since the click's own repaint would
        // otherwise show the new colour before the gesture starts.
        click(150, 110);
        // A fatal failure inside a helper only returns from that helper. The wrapper ends the test
        // here as well, so no ending is measured from a bad start.
        ASSERT_NO_FATAL_FAILURE(changeBystander());
        EXPECT_EQ(endingOf(row.gesture), row.ending);
    }
}

TEST_F(ViewMouse, ThePressOfANewPickTracksAtOnce)
{
    CGraphicObject* rect = addRectangle({100, 80, 200, 140});
    // No click comes first, so one press has to pick the rectangle and start the move:
    // {100,80,200,140} shifted by (20,10) is {120,90,220,150}.
    drag(150, 110, 170, 120);
    EXPECT_EQ(rect->m_rect, (win::Rect{120, 90, 220, 150}));
    EXPECT_EQ(view->m_pCurrentObject, rect);
}

TEST_F(ViewMouse, AClickWithoutAMoveChangesNothing)
{
    CGraphicObject* rect = addRectangle({100, 80, 200, 140});
    click(150, 110);
    // The first click picks the rectangle and may leave its own traces. Resetting here leaves the
    // second click, on an object that is already picked, as the one under test.
    doc->setModifiedFlag(false);
    const int slot = doc->m_nUndoSlot;
    click(150, 110);
    EXPECT_EQ(rect->m_rect, (win::Rect{100, 80, 200, 140}));
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(doc->m_nUndoSlot, slot);
}

TEST_F(ViewMouse, EscapeCancelsATrackerDrag)
{
    CGraphicObject* rect = addRectangle({100, 80, 200, 140});
    click(150, 110);
    press(150, 110);
    move(180, 130);
    EXPECT_TRUE(view->isTracking());
    key(Qt::Key_Escape);
    EXPECT_FALSE(view->isTracking());
    // The button is still down after Escape, so a release always follows. It must not apply the
    // cancelled move of (30,20).
    release(180, 130);
    EXPECT_EQ(rect->m_rect, (win::Rect{100, 80, 200, 140}));
}

// The bitmap is 40 by 20 and its bottom-right handle is dragged by (40,30). Freely that gives 80
// by 50. With Ctrl the width leads and the height follows from the ratio, 80 * 20 / 40 = 40, so
// the bottom ends at 120 instead of 130.
TEST_F(ViewMouse, CtrlKeepsABitmapsAspectRatio)
{
    struct Row {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        win::Rect result;
    };
    const Row rows[] = {
        {"with Ctrl", Qt::ControlModifier, {100, 80, 180, 120}},
        {"without", Qt::NoModifier, {100, 80, 180, 130}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearPage();
        CGraphicObject* bitmap = addBitmap({100, 80, 140, 100});
        click(120, 90);
        drag(138, 98, 178, 128, row.modifiers);
        EXPECT_EQ(bitmap->m_rect, row.result);
        ASSERT_NE(view->m_pTracker, nullptr);
        // The tracker has to end up on the corrected rectangle too, not on the one the pointer
        // described.
        EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), row.result);
    }
}

TEST_F(ViewMouse, ShiftClicksSelectSeveralAndTheirTrackerMovesThemAll)
{
    CGraphicObject* a = addRectangle({50, 50, 90, 80});
    CGraphicObject* b = addRectangle({150, 100, 200, 140});
    click(60, 60);
    click(160, 110, Qt::ShiftModifier);
    // The current object exists only for a selection of one, so adding a second object by Shift
    // clears it, and the tracker then spans both.
    EXPECT_EQ(view->m_pCurrentObject, nullptr);
    EXPECT_EQ(view->SelectedCount(), 2);
    ASSERT_NE(view->m_pTracker, nullptr);
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), (win::Rect{50, 50, 200, 140}));
    doc->setModifiedFlag(false);
    // The press at x 120 falls in the gap between the two rectangles, which end at 90 and start at
    // 150. It is the inside of the shared tracker that is grabbed, and both objects move by
    // (11,5).
    drag(120, 90, 131, 95);
    EXPECT_EQ(a->m_rect, (win::Rect{61, 55, 101, 85}));
    EXPECT_EQ(b->m_rect, (win::Rect{161, 105, 211, 145}));
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), (win::Rect{61, 55, 211, 145}));
}

// The view reads Shift from a press's flags and nothing else: a middle
// button held under the left one changes no pick.
TEST_F(ViewMouse, AMiddleButtonHeldDuringALeftPressChangesNothing)
{
    struct Row {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool adds;
    };
    const Row rows[] = {{"plain press", Qt::NoModifier, false}, {"shift press", Qt::ShiftModifier, true}};
    CGraphicObject* a = addRectangle({50, 50, 90, 80});
    CGraphicObject* b = addRectangle({150, 100, 200, 140});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A plain click brings the selection back to the first rectangle alone, whatever the
        // previous row left selected.
        click(60, 60);
        ASSERT_EQ(view->m_pCurrentObject, a);
        const QPointF p(at(160, 110));
        // The events are built by hand because the set of held buttons matters here: left and
        // middle on the press, and only middle on the release, when the left button is already up.
        QMouseEvent down(QEvent::MouseButtonPress, p, surface()->mapToGlobal(p), Qt::LeftButton,
                         Qt::LeftButton | Qt::MiddleButton, row.modifiers);
        QApplication::sendEvent(surface(), &down);
        QMouseEvent up(QEvent::MouseButtonRelease, p, surface()->mapToGlobal(p), Qt::LeftButton, Qt::MiddleButton,
                       row.modifiers);
        QApplication::sendEvent(surface(), &up);
        EXPECT_EQ(view->m_pCurrentObject, row.adds ? nullptr : b);
        EXPECT_EQ(view->SelectedCount(), row.adds ? 2 : 1);
        EXPECT_EQ(view->IsSelected(a), row.adds);
        EXPECT_TRUE(view->IsSelected(b));
        EXPECT_FALSE(view->isTracking());
    }
}

TEST_F(ViewMouse, AfterAScrollTheSelectionsTrackerStillSurroundsItAndMovesIt)
{
    // The page is made larger than the 500 by 300 window so that both scroll bars have room to
    // move. The pending events are handled before the test scrolls.
    doc->m_nWidth = 1000;
    doc->m_nHeight = 800;
    view->setFixedSize(500, 300);
    QApplication::processEvents();
    CGraphicObject* a = addRectangle({150, 50, 190, 80});
    CGraphicObject* b = addRectangle({250, 100, 300, 140});
    click(160, 60);
    click(260, 110, Qt::ShiftModifier);
    ASSERT_EQ(view->SelectedCount(), 2);
    view->horizontalScrollBar()->setValue(100);
    view->verticalScrollBar()->setValue(30);
    ASSERT_EQ(view->ClientToPage({0, 0}), (win::Point{100, 30}));
    ASSERT_NE(view->m_pTracker, nullptr);
    // The page rectangle must stay the same while the window rectangle shifts by the scroll:
    // {150,50,300,140} on the page is now {50,20,200,110} in the window.
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), (win::Rect{150, 50, 300, 140}));
    EXPECT_TRUE(view->m_pTracker->hasHandles());
    // Where the tracker stood in the window before the scroll is empty
    // page now: a press there moves nothing.
    drag(350, 150, 360, 155);
    // Page point (350,150) is window point (250,120) at this scroll. That is inside
    // {150,50,300,140}, where the tracker stood before, but outside the selection on the page, so
    // a tracker left behind would have moved both objects.
    EXPECT_EQ(a->m_rect, (win::Rect{150, 50, 190, 80}));
    EXPECT_EQ(b->m_rect, (win::Rect{250, 100, 300, 140}));
    // The drag on the empty page ended as a band with nothing in it, so both objects have to be
    // picked again before the second scroll.
    click(160, 60);
    click(260, 110, Qt::ShiftModifier);
    view->horizontalScrollBar()->setValue(120);
    drag(220, 90, 230, 95);
    EXPECT_EQ(a->m_rect, (win::Rect{160, 55, 200, 85}));
    EXPECT_EQ(b->m_rect, (win::Rect{260, 105, 310, 145}));
}

// A selection of several objects is never resized. The objects follow the tracker's top-left
// corner, so a handle that leaves this corner in place has no effect on them. Dragging the corner
// itself by (-12,-7) takes 50,50 to 38,43 and 150,100 to 138,93.
TEST_F(ViewMouse, OnlyTheTopLeftDisplacementMovesASelection)
{
    CGraphicObject* a = addRectangle({50, 50, 90, 80});
    CGraphicObject* b = addRectangle({150, 100, 200, 140});
    click(60, 60);
    click(160, 110, Qt::ShiftModifier);
    // The bottom-right handle resizes the tracker: nothing moves.
    drag(198, 138, 230, 170);
    EXPECT_EQ(a->m_rect, (win::Rect{50, 50, 90, 80}));
    EXPECT_EQ(b->m_rect, (win::Rect{150, 100, 200, 140}));
    // The top-left handle moves them by its displacement only.
    drag(52, 52, 40, 45);
    EXPECT_EQ(a->m_rect, (win::Rect{38, 43, 78, 73}));
    EXPECT_EQ(b->m_rect, (win::Rect{138, 93, 188, 133}));
}

TEST_F(ViewMouse, AGroupDraggedByAHandleMovesAndKeepsItsSize)
{
    CGraphicObject* a = addRectangle({50, 50, 90, 80});
    CGraphicObject* b = addRectangle({150, 100, 200, 140});
    CGraphicObject* group = groupOf({a, b});
    click(60, 60);
    // The click lands on a member, yet the group becomes current: members are not picked by
    // themselves.
    ASSERT_EQ(view->m_pCurrentObject, group);
    drag(52, 52, 62, 57);
    EXPECT_EQ(a->m_rect, (win::Rect{60, 55, 100, 85}));
    EXPECT_EQ(b->m_rect, (win::Rect{160, 105, 210, 145}));
    EXPECT_EQ(group->m_rect, (win::Rect{60, 55, 210, 145}));
    // The group's corner is at (210,145) after the first drag, so this grabs the bottom-right
    // handle. The top-left corner stays put and the group neither grows nor moves.
    drag(208, 143, 230, 170);
    EXPECT_EQ(group->m_rect, (win::Rect{60, 55, 210, 145}));
}

TEST_F(ViewMouse, ATextPickedWithTheMouseHasNoHandles)
{
    CGraphicObject* text = page().AddText(60, 60);
    // The page is painted before the text's rectangle is read, so that the click is aimed at the
    // rectangle as it stands after drawing.
    view->Invalidate();
    view->ScreenImage();
    click(text->m_rect.left + 2, text->m_rect.top + 2);
    ASSERT_EQ(view->m_pCurrentObject, text);
    ASSERT_NE(view->m_pTracker, nullptr);
    EXPECT_FALSE(view->m_pTracker->hasHandles());
    // A resize of the window makes it again, with handles.
    view->setFixedSize(kClientWidth + 2, kClientHeight);
    QApplication::processEvents();
    EXPECT_TRUE(view->m_pTracker->hasHandles());
}

TEST_F(ViewMouse, TheCropBandHandsItsRectangleOver)
{
    view->m_bCropMode = 1;
    move(100, 90);
    EXPECT_EQ(view->CurrentCursorId(), editor::IDC_CROP);
    // Dragged up and to the left, so the rectangle must come out with its sides in order: from
    // (120,100) to (60,40) gives {60,40,120,100}. The release ends crop mode but leaves m_rectDrag
    // filled for whoever takes it over.
    drag(120, 100, 60, 40);
    EXPECT_FALSE(view->m_bCropMode);
    EXPECT_FALSE(view->m_bMouseDown);
    EXPECT_EQ(view->m_rectDrag, (win::Rect{60, 40, 120, 100}));
}

TEST_F(ViewMouse, ADoubleClickOnAnObjectOpensItsProperties)
{
    addRectangle({100, 80, 200, 140});
    const int slot = doc->m_nUndoSlot;
    doubleClick(150, 110);
    EXPECT_EQ(dialogs.objectProperties, (std::vector<std::string>{"Rectangle0"}));
    // Opening the properties takes a snapshot first, although the recording dialog changes nothing
    // in the object.
    EXPECT_NE(doc->m_nUndoSlot, slot);
    ASSERT_NE(view->m_pTracker, nullptr);
    EXPECT_TRUE(view->m_pTracker->hasHandles());
    EXPECT_TRUE(dialogs.pageProperties.empty());
}

TEST_F(ViewMouse, ADoubleClickNearThePageBorderOpensThePageProperties)
{
    struct Row {
        const char* name;
        win::Point p;
        bool opens;
    };
    const Row rows[] = {
        {"two pixels left of the page", {-2, 100}, true},
        {"ten pixels left", {-10, 100}, false},
        {"on the right edge", {401, 100}, true},
        {"two below the bottom", {200, 252}, true},
        {"inside the page", {200, 100}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this a row that opens the dialog would make the following ones look as if they
        // had opened it too.
        dialogs.pageProperties.clear();
        doubleClick(row.p.x, row.p.y);
        EXPECT_EQ(!dialogs.pageProperties.empty(), row.opens);
    }
}

TEST_F(ViewMouse, CursorsFollowTheTrackerAndTheKeys)
{
    addRectangle({100, 80, 200, 140});
    struct Row {
        const char* name;
        win::Point p;
        int cursor;
    };
    // Before the pick there is no tracker, so the cursor only tells that an object lies under the
    // pointer. After the click the same point gives the move cursor, the "inside" row.
    move(150, 110);
    EXPECT_EQ(view->CurrentCursorId(), editor::IDC_OVER_OBJECT);
    click(150, 110);
    const Row rows[] = {
        {"top-left", {102, 82}, editor::IDC_SIZE_NWSE},   {"bottom-right", {198, 138}, editor::IDC_SIZE_NWSE},
        {"top-right", {198, 82}, editor::IDC_SIZE_NESW},  {"bottom-left", {102, 138}, editor::IDC_SIZE_NESW},
        {"top", {150, 82}, editor::IDC_SIZE_NS},          {"bottom", {150, 138}, editor::IDC_SIZE_NS},
        {"left", {102, 110}, editor::IDC_SIZE_WE},        {"right", {198, 110}, editor::IDC_SIZE_WE},
        {"inside", {150, 110}, editor::IDC_SIZE_ALL},     {"outside", {300, 200}, editor::IDC_TRACKER_ARROW},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        move(row.p.x, row.p.y);
        EXPECT_EQ(view->CurrentCursorId(), row.cursor);
    }
    // The same point gave the plain arrow in the last row, so Shift alone makes the difference.
    move(300, 200, Qt::ShiftModifier);
    EXPECT_EQ(view->CurrentCursorId(), editor::IDC_ADD_TO_SELECTION);
}

TEST_F(ViewMouse, TheStatusPaneShowsThePositionAndTheSelection)
{
    CGraphicObject* a = addRectangle({50, 50, 90, 80});
    CGraphicObject* b = addRectangle({150, 100, 200, 140});
    move(10, 20);
    EXPECT_EQ(frame->status, QStringLiteral("(10,20)  "));
    click(60, 60);
    move(61, 62);
    EXPECT_EQ(frame->status, QStringLiteral("(61,62)  Rectangle0 selected"));
    click(160, 110, Qt::ShiftModifier);
    move(0, 0);
    EXPECT_EQ(frame->status, QStringLiteral("(0,0)  2 objects selected"));
    // The group is made on the page directly, behind the view's back. The old selection and
    // tracker still belong to the two members and must go before the click can pick the group. Its
    // label is Group2 because the two rectangles took numbers 0 and 1.
    groupOf({a, b});
    view->ClearSelection();
    view->DeleteTracker();
    click(60, 60);
    move(1, 1);
    EXPECT_EQ(frame->status, QStringLiteral("(1,1)  Group2 selected; Group of 2 objects."));
}

TEST_F(ViewMouse, AfterACommandTheStatusPaneNamesTheSelectionAsItIsThen)
{
    for (int x : {50, 150, 250})
        addRectangle({x, 50, x + 40, 80});
    click(60, 60);
    move(61, 62);
    ASSERT_EQ(frame->status, QStringLiteral("(61,62)  Rectangle0 selected"));
    // The pointer does not move from here on, so the position stays (61,62) while the text after
    // it must follow each command.
    key(Qt::Key_Delete);
    EXPECT_EQ(frame->status, QStringLiteral("(61,62)  "));
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(frame->status, QStringLiteral("(61,62)  2 objects selected"));
    // A line picked in the object list is named too.
    CObjectIconListBox* list = frame->objects->List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(frame->status, QStringLiteral("(61,62)  Rectangle2 selected"));
}

TEST_F(ViewMouse, APressHidesTheBalloon)
{
    ASSERT_TRUE(view->m_bubble.IsCreated());
    EXPECT_TRUE(view->m_bubble.m_bRollOpen);
    view->m_bubble.Show(200, 200, QStringLiteral("Resized:\nthe picture was resampled"));
    // The balloon must be seen to be up first; otherwise the last check would pass without
    // anything having been hidden.
    ASSERT_TRUE(view->m_bubble.IsShown());
    click(10, 10);
    EXPECT_FALSE(view->m_bubble.IsShown());
}

} // namespace
