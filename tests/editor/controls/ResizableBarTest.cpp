// The resizable docking bar: its sizing edge by side, the drag that makes
// it thicker or thinner within its limits, the band shown meanwhile, the
// sizes it keeps across moves and floating, and what derived bars get.

#include "TestSupport.h"

#include "editor/controls/ResizableBar.h"
#include "platform/framework/CommandTarget.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

using editor::CResizableBar;

namespace {

// A bar with one disabled button, as the object list's strip button is.
class TestBar : public CResizableBar {
public:
    // Set by OnCreate, which has to run before the first OnSize, since OnSize moves the button
    // without a check.
    QPushButton* button = nullptr;
    // The client size as last reported to OnSize; the tests compare it with the size the widgets
    // really have.
    QSize lastSize;
    std::vector<QPoint> presses;
    // Counts presses on the button only. It goes up before the press reaches any handler, so it
    // shows that the hook sees events meant for children.
    int preTranslated = 0;

protected:
    int OnCreate() override
    {
        // As a child of the client area the button has its geometry in client coordinates, which
        // the press test relies on when it works out where the press must arrive.
        button = new QPushButton(ClientArea());
        // The object name is the command number as text: it matches the 1138 that the handlers in
        // the last test register.
        button->setObjectName(QStringLiteral("1138"));
        // A disabled widget does not accept mouse presses, so Qt passes them to its parent. The
        // last test also needs this state as its starting point, to see the handler enable the
        // button.
        button->setEnabled(false);
        return 0;
    }
    void OnSize(int cx, int cy) override
    {
        lastSize = QSize(cx, cy);
        // Keeps 5 pixels free at the left and right and puts the top 20 pixels above the client's
        // bottom. A client of 150 x 114 gives a button at (5, 94), 140 wide and 10 high.
        button->setGeometry(5, cy - 20, cx - 10, 10);
    }
    void OnLButtonDown(const QPoint& point) override
    {
        // The point is kept before the base handler runs, and the base handler still has to be
        // called: it is what starts the drag of a docked bar.
        presses.push_back(point);
        CResizableBar::OnLButtonDown(point);
    }
public:
    QWidget* ClientAreaForTest() const { return ClientArea(); }

protected:
    bool PreTranslateMessage(QObject* receiver, QEvent* event) override
    {
        if (receiver == button && event->type() == QEvent::MouseButtonPress)
            ++preTranslated;
        // False lets the event go on to its receiver; the press test needs both the count above
        // and the later OnLButtonDown.
        return false;
    }
};

// Each test gets a new frame and bar, so thicknesses changed by one test do not reach the next.
// Within a test they do carry over from one docking to the next, and the row tables allow for
// that.
class ResizableBarTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame.resize(900, 700);
        frame.setCentralWidget(new QWidget);
        // A small minimum for the central widget leaves the dock layout room to give a dragged bar
        // its full new thickness.
        frame.centralWidget()->setMinimumSize(50, 50);
        // The size given here is the source of later expectations: the floating size starts at 150
        // x 120 and the horizontal thickness at 120.
        bar.Create(&frame, QSize(150, 120), 0xE821);
        bar.setWindowTitle(QStringLiteral("Objects"));
        frame.show();
        // Geometry, grabs and mouse events need a window that is really up. A fatal failure in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }

    // Docks the bar at one side and returns once the layout is done, so that callers can read
    // geometry at once. It works from the floating state as well as from another side.
    void dock(Qt::DockWidgetArea area)
    {
        bar.setFloating(false);
        frame.addDockWidget(area, &bar);
        settle();
    }
    // Runs several rounds of event handling, because a layout request handled in one round can
    // post further resize and layout events for the next.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }
    // Finds the edge by its object name, as the bar offers its rectangle but the tests need the
    // widget itself to send mouse events to.
    QWidget* edge() { return bar.findChild<QWidget*>(QStringLiteral("sizingEdge")); }
    // The thickness on screen, as opposed to the stored one from GetHorzSize or GetVertSize. The
    // two can differ when the title needs more room than is stored.
    int thickness() const { return bar.IsHorzDocked() ? bar.height() : bar.width(); }

    // Drags the edge by `delta` pixels and lets the frame lay itself out.
    void dragEdge(QPoint delta)
    {
        QWidget* e = edge();
        const QPoint start = e->rect().center();
        QTest::mousePress(e, Qt::LeftButton, {}, start);
        // Move and release carry the same end point, so the whole drag is exactly `delta`: (0,
        // -40) from the centre ends 40 pixels above it.
        QTest::mouseMove(e, start + delta);
        QTest::mouseRelease(e, Qt::LeftButton, {}, start + delta);
        // The release only changes what the bar asks for; the frame gives it the new thickness
        // when the layout events run.
        settle();
    }

    // Must stay declared before the bar. Members are destroyed in reverse order, so the bar leaves
    // the frame first; the other way round the frame would delete a child that is not on the heap.
    QMainWindow frame;
    TestBar bar;
};

TEST_F(ResizableBarTest, TheEdgeFacesTheClientArea)
{
    struct Row {
        const char* name;
        Qt::DockWidgetArea area;
        unsigned side;
        // Checks the 6 pixel depth and the side that must touch the content. QRect's bottom and
        // right are the last pixel inside, so equal values mean that the two rectangles end on the
        // same pixel.
        std::function<bool(const QRect& edge, const QRect& bar)> placed;
        Qt::CursorShape cursor;
    };
    const Row rows[] = {
        {"top", Qt::TopDockWidgetArea, CResizableBar::AFX_IDW_DOCKBAR_TOP,
         [](const QRect& e, const QRect& b) { return e.bottom() == b.bottom() && e.height() == 6; }, Qt::SizeVerCursor},
        {"bottom", Qt::BottomDockWidgetArea, CResizableBar::AFX_IDW_DOCKBAR_BOTTOM,
         [](const QRect& e, const QRect& b) { return e.top() == b.top() && e.height() == 6; }, Qt::SizeVerCursor},
        {"left", Qt::LeftDockWidgetArea, CResizableBar::AFX_IDW_DOCKBAR_LEFT,
         [](const QRect& e, const QRect& b) { return e.right() == b.right() && e.width() == 6; }, Qt::SizeHorCursor},
        {"right", Qt::RightDockWidgetArea, CResizableBar::AFX_IDW_DOCKBAR_RIGHT,
         [](const QRect& e, const QRect& b) { return e.left() == b.left() && e.width() == 6; }, Qt::SizeHorCursor},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dock(row.area);
        EXPECT_EQ(bar.GetDockSide(), row.side);
        // The content rectangle is in the bar's own coordinates, like GetEdgeRect, and leaves out
        // the title, so the two can be compared directly.
        const QRect content = bar.widget()->geometry();
        EXPECT_TRUE(row.placed(bar.GetEdgeRect(), content))
            << bar.GetEdgeRect().x() << "," << bar.GetEdgeRect().y() << " " << bar.GetEdgeRect().width() << "x"
            << bar.GetEdgeRect().height();
        EXPECT_TRUE(edge()->isVisible());
        EXPECT_EQ(edge()->cursor().shape(), row.cursor);
        // The client area gives up the edge and nothing else.
        const QSize client = bar.lastSize;
        // Only the direction across the bar loses the 6 pixels: docked at the left, the client is
        // 6 narrower than the content and just as high.
        EXPECT_EQ(client.width() + (bar.IsVertDocked() ? 6 : 0), content.width());
        EXPECT_EQ(client.height() + (bar.IsHorzDocked() ? 6 : 0), content.height());
    }
    // A floating bar has no side that faces the frame's client area, so side, rectangle and edge
    // widget must all be gone together.
    bar.setFloating(true);
    settle();
    EXPECT_EQ(bar.GetDockSide(), 0u);
    EXPECT_TRUE(bar.GetEdgeRect().isEmpty());
    EXPECT_FALSE(edge()->isVisible());
}

TEST_F(ResizableBarTest, TheEdgeIsAThreeDFrame)
{
    // One upright and one flat strip, since the same frame has to come out right when either
    // dimension is only 6 pixels.
    for (const Qt::DockWidgetArea area : {Qt::RightDockWidgetArea, Qt::TopDockWidgetArea}) {
        SCOPED_TRACE(area);
        dock(area);
        // RGB32 pixels read back with full alpha, which is why the constants below start with FF.
        const QImage shown = edge()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int w = shown.width();
        const int h = shown.height();
        const QRgb light = 0xFFFFFFFFu;
        const QRgb dark = 0xFF808080u;
        const QRgb face = edge()->palette().window().color().rgb();
        EXPECT_EQ(shown.pixel(0, 0), light);
        EXPECT_EQ(shown.pixel(0, h / 2), light);
        EXPECT_EQ(shown.pixel(w / 2, 0), light);
        EXPECT_EQ(shown.pixel(w - 1, h / 2), dark);
        EXPECT_EQ(shown.pixel(w / 2, h - 1), dark);
        // Where light and dark lines meet, dark wins: the right and bottom lines run the full
        // length, and the light ones stop a pixel short.
        EXPECT_EQ(shown.pixel(w - 1, 0), dark);
        EXPECT_EQ(shown.pixel(0, h - 1), dark);
        // Samples the inside. The fallback to 1 keeps the point off the light line at 0 if a side
        // is very thin; at 6 pixels the index is 3.
        EXPECT_EQ(shown.pixel(w / 2 > 1 ? w / 2 : 1, h / 2 > 1 ? h / 2 : 1), face);
    }
}

TEST_F(ResizableBarTest, DraggingTheEdgeSetsTheThicknessWithinItsLimits)
{
    struct Row {
        const char* name;
        Qt::DockWidgetArea area;
        QPoint drag;
        int change; // of the stored thickness; INT_MIN: clamped to the minimum
    };
    const Row rows[] = {
        {"bottom dragged up grows", Qt::BottomDockWidgetArea, {0, -40}, 40},
        {"bottom dragged down shrinks", Qt::BottomDockWidgetArea, {0, 30}, -30},
        {"top dragged down grows", Qt::TopDockWidgetArea, {0, 35}, 35},
        {"left dragged right grows", Qt::LeftDockWidgetArea, {50, 0}, 50},
        {"right dragged left grows", Qt::RightDockWidgetArea, {-45, 0}, 45},
        {"right dragged right shrinks", Qt::RightDockWidgetArea, {60, 0}, -60},
        {"never below 32 pixels nor what the title needs", Qt::BottomDockWidgetArea, {0, 2000}, INT_MIN},
        {"a move across the bar changes nothing", Qt::LeftDockWidgetArea, {0, 70}, 0},
    };
    // All rows use the same bar, so each starts from the thickness the last one of its orientation
    // left. At the bottom, 120 grows to 160 in the first row and shrinks to 130 in the second, and
    // the top row then takes it to 165.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dock(row.area);
        // Read after docking, because the orientation decides which of the two stored sizes
        // counts.
        const int before = bar.IsHorzDocked() ? bar.GetHorzSize().height() : bar.GetVertSize().width();
        dragEdge(row.drag);
        EXPECT_FALSE(bar.IsSizing());
        const int after = bar.IsHorzDocked() ? bar.GetHorzSize().height() : bar.GetVertSize().width();
        // The title's buttons may need more than the minimum.
        const QSize least = bar.minimumSizeHint();
        // INT_MIN can be no real change, so it marks the row whose drag goes far past the limit.
        // There the result depends on the size hint and not on the thickness before.
        if (row.change == INT_MIN)
            EXPECT_EQ(after, std::max(32, bar.IsHorzDocked() ? least.height() : least.width()));
        else
            EXPECT_EQ(after, before + row.change);
        // Qt does not lay a dock widget out below its minimum size hint, so the screen shows the
        // larger of the hint and the stored value.
        EXPECT_EQ(thickness(), std::max(after, bar.IsHorzDocked() ? least.height() : least.width()));
    }
}

TEST_F(ResizableBarTest, AtItsLeastThicknessTheBarShowsWhatItKeeps)
{
    for (const Qt::DockWidgetArea area : {Qt::BottomDockWidgetArea, Qt::RightDockWidgetArea}) {
        SCOPED_TRACE(area);
        dock(area);
        const bool horizontal = bar.IsHorzDocked();
        // Reads the stored thickness anew at each call, while the orientation stays fixed for the
        // pass through the loop.
        const auto kept = [&] { return horizontal ? bar.GetHorzSize().height() : bar.GetVertSize().width(); };
        // 2000 pixels are more than the whole frame measures, so the drag must end at the limit.
        dragEdge(horizontal ? QPoint(0, 2000) : QPoint(2000, 0));
        // Stored and shown thickness must meet at the limit. Were 32 stored while 40 is shown, a
        // drag of 10 would store 42 and move the bar by only 2.
        EXPECT_EQ(kept(), thickness());
        EXPECT_GE(kept(), 32);
        // The next drag takes effect from its first pixel.
        const int least = thickness();
        dragEdge(horizontal ? QPoint(0, -10) : QPoint(-10, 0));
        EXPECT_EQ(thickness(), least + 10);
        EXPECT_EQ(kept(), least + 10);
    }
}

TEST_F(ResizableBarTest, ThicknessStopsAtTheFramesClientHeightMore)
{
    frame.setMenuBar(new QMenuBar);
    // A menu bar with an entry takes up height, so the test can tell the frame's client height
    // from its full height.
    frame.menuBar()->addMenu(QStringLiteral("&File"));
    dock(Qt::BottomDockWidgetArea);
    const int before = bar.GetHorzSize().height();
    const int client = frame.height() - frame.menuBar()->height();
    dragEdge({0, -5000});
    // The limit is on growth, not on the final thickness: a menu bar of 20 pixels, say, leaves 680
    // of the 700, and a bar of 120 could reach 800.
    EXPECT_EQ(bar.GetHorzSize().height(), before + client);
}

TEST_F(ResizableBarTest, ShowsAnInvertedBandWhileSizing)
{
    dock(Qt::LeftDockWidgetArea);
    QWidget* e = edge();
    const QPoint start = e->rect().center();
    // Grabbed before the press, so that it holds the frame without the band and can serve as the
    // reference for each pixel.
    const QImage underneath = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::mousePress(e, Qt::LeftButton, {}, start);
    ASSERT_TRUE(bar.IsSizing());
    // The band belongs to the frame and not to the bar, since it has to move over the central
    // widget as well.
    auto* band = frame.findChild<QWidget*>(QStringLiteral("sizingTracker"));
    ASSERT_NE(band, nullptr);
    EXPECT_TRUE(band->isVisible());
    // The band: the edge less 4 pixels at the bottom, 1 pixel inside, on the frame.
    QRect tracker = bar.GetEdgeRect();
    tracker.setBottom(tracker.bottom() - 4);
    // Moving the corner by 1 and taking 2 off the size leaves out one pixel on each side: from the
    // 6 pixel edge a band 4 pixels wide remains.
    const QRect expected(bar.mapTo(&frame, tracker.topLeft()) + QPoint(1, 1), tracker.size() - QSize(2, 2));
    EXPECT_EQ(band->geometry(), expected);
    const QImage shown = band->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int inverted = 0, kept = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb under = underneath.pixel(expected.topLeft() + QPoint(x, y));
            const QRgb pixel = shown.pixel(x, y);
            // The chequered pattern follows frame coordinates, not the band's own. At frame
            // position (10, 20) the sum is even and the pixel is inverted; its neighbour at (11,
            // 20) is left as it was.
            if (((expected.left() + x + expected.top() + y) & 1) == 0) {
                // Inverting the whole value also clears the alpha byte, so it is set again: white
                // 0xFFFFFFFF becomes 0xFF000000.
                inverted += pixel == ((~under) | 0xFF000000u);
            } else {
                kept += pixel == under;
            }
        }
    // A pixel that does not fit its half of the pattern adds to neither count, so one wrong pixel
    // makes the sum too small.
    EXPECT_EQ(inverted + kept, shown.width() * shown.height());

    QTest::mouseMove(e, start + QPoint(25, 0));
    // The band follows the mouse during the drag by the same 25 pixels, measured from where the
    // press was.
    EXPECT_EQ(band->geometry(), expected.translated(25, 0));
    QTest::mouseRelease(e, Qt::LeftButton, {}, start + QPoint(25, 0));
    EXPECT_FALSE(band->isVisible());
}

TEST_F(ResizableBarTest, LosingTheMouseCancelsTheSizing)
{
    dock(Qt::BottomDockWidgetArea);
    const int before = bar.GetHorzSize().height();
    QWidget* e = edge();
    const QPoint start = e->rect().center();
    QTest::mousePress(e, Qt::LeftButton, {}, start);
    // Leaves a change of 50 pixels pending, so that a cancel that stored it after all would show
    // in the last check.
    QTest::mouseMove(e, start + QPoint(0, -50));
    ASSERT_TRUE(bar.IsSizing());
    QWidget other;
    other.show();
    // A grab by another widget takes the mouse away from the edge in the middle of its drag.
    other.grabMouse();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar.IsSizing(); }, 2000));
    // Given back before `other` is destroyed and before events are handled again, so the mouse is
    // free for what follows.
    other.releaseMouse();
    settle();
    EXPECT_EQ(bar.GetHorzSize().height(), before);
}

TEST_F(ResizableBarTest, KeepsItsWidthFromLeftToRight)
{
    dock(Qt::LeftDockWidgetArea);
    dragEdge({60, 0});
    const int width = bar.GetVertSize().width();
    EXPECT_EQ(bar.width(), width);
    // Left and right share the stored vertical size, so the dragged width must survive the move
    // although dock() ends floating and adds the bar anew.
    dock(Qt::RightDockWidgetArea);
    EXPECT_EQ(bar.GetDockSide(), CResizableBar::AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(bar.width(), width);
    EXPECT_EQ(bar.GetEdgeRect().left(), bar.widget()->geometry().left());
    // The other orientation has a thickness of its own.
    dock(Qt::BottomDockWidgetArea);
    EXPECT_EQ(bar.height(), bar.GetHorzSize().height());
    EXPECT_EQ(bar.GetHorzSize().height(), 120);
}

TEST_F(ResizableBarTest, FloatingItKeepsItsOwnSizeNoSmallerThan32)
{
    dock(Qt::LeftDockWidgetArea);
    bar.setFloating(true);
    settle();
    // The floating size is kept apart from the docked ones, so the bar returns to the size it was
    // created with.
    EXPECT_EQ(bar.size(), QSize(150, 120));
    bar.resize(10, 10);
    settle();
    // At least, not exactly, 32: the floating window may need more for its title.
    EXPECT_GE(bar.width(), 32);
    EXPECT_GE(bar.height(), 32);
    bar.resize(260, 180);
    settle();
    // Resizing the floating window stores its size, and the layout rows below start from this 260
    // x 180.
    EXPECT_EQ(bar.GetFloatSize(), QSize(260, 180));

    struct Row {
        const char* name;
        int length;
        unsigned mode;
        QSize result;
    };
    // The rows depend on their order. LM_LENGTHY stores the height of 32; the third row answers 32
    // x 32 without storing the width; so the commit of 300 gives 300 x 32, with the height still
    // from the second row.
    const Row rows[] = {
        {"most recent width", 0, CResizableBar::LM_MRUWIDTH, {260, 180}},
        {"a height below the minimum", 10, CResizableBar::LM_LENGTHY, {260, 32}},
        {"a width below the minimum, not stored", 5, 0, {32, 32}},
        {"a width committed", 300, CResizableBar::LM_COMMIT, {300, 32}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(bar.CalcDynamicLayout(row.length, row.mode), row.result);
    }
    // Docked layouts come from the fixed layout.
    EXPECT_EQ(bar.CalcDynamicLayout(0, CResizableBar::LM_HORZDOCK | CResizableBar::LM_HORZ | CResizableBar::LM_STRETCH),
              QSize(32767, 120));
    // Without stretching, the length follows the frame: 900 pixels wide gives 904, where the
    // stretched layout above gives 32767.
    EXPECT_EQ(bar.CalcFixedLayout(false, true), QSize(frame.width() + 4, 120));
}

TEST_F(ResizableBarTest, DoubleClickInTheClientFloatsADockedBar)
{
    dock(Qt::RightDockWidgetArea);
    QTest::mouseDClick(bar.ClientAreaForTest(), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_TRUE(bar.isFloating());
    // A second double-click must not dock the bar again: it only works from docked to floating.
    QTest::mouseDClick(bar.ClientAreaForTest(), Qt::LeftButton, {}, QPoint(20, 20));
    settle();
    EXPECT_TRUE(bar.isFloating());

    // Docked again, a press in the client still drags it.
    dock(Qt::LeftDockWidgetArea);
    ASSERT_FALSE(bar.isFloating());
    QTest::mousePress(bar.ClientAreaForTest(), Qt::LeftButton, {}, QPoint(30, 30));
    // Moves 50 pixels to the right, well past Qt's usual start distance for a drag.
    QTest::mouseMove(bar.ClientAreaForTest(), QPoint(80, 40));
    EXPECT_EQ(QWidget::mouseGrabber(), &bar);
    // The release goes to the bar, as it holds the mouse now. The middle of the 900 x 700 frame is
    // turned into bar coordinates by way of the screen.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.mapFromGlobal(frame.mapToGlobal(QPoint(450, 350))));
    settle();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(ResizableBarTest, APressInTheClientDragsADockedBarAsItsTitleWould)
{
    dock(Qt::RightDockWidgetArea);
    QWidget* client = bar.ClientAreaForTest();
    const QPoint start(30, 30);
    QTest::mousePress(client, Qt::LeftButton, {}, start);
    QTest::mouseMove(client, start + QPoint(-40, 10));
    // The bar's own drag has begun and holds the mouse.
    ASSERT_EQ(QWidget::mouseGrabber(), &bar);
    // Over the middle of the central widget there is no dock area to drop on, so letting go here
    // leaves the bar floating.
    const QPoint middle = frame.centralWidget()->mapToGlobal(frame.centralWidget()->rect().center());
    QTest::mouseMove(&bar, bar.mapFromGlobal(middle));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.mapFromGlobal(middle));
    settle();
    EXPECT_TRUE(bar.isFloating());
    // The drag has to give the mouse back; a grab left over would draw later input to the bar.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(ResizableBarTest, DerivedBarsGetSizesPressesAndEveryEvent)
{
    dock(Qt::BottomDockWidgetArea);
    EXPECT_EQ(bar.lastSize, bar.ClientAreaForTest()->size());
    // A press on the disabled button falls through to the bar.
    QTest::mousePress(bar.button, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(bar.button, Qt::LeftButton, {}, QPoint(3, 3));
    // The release is not counted, and neither is the press when it goes on to the parent, because
    // the receiver is then no longer the button.
    EXPECT_EQ(bar.preTranslated, 1);
    ASSERT_EQ(bar.presses.size(), 1u);
    // The point arrives in client coordinates: (3, 3) on a button at (5, cy - 20) becomes (8, cy -
    // 17).
    EXPECT_EQ(bar.presses[0], bar.button->geometry().topLeft() + QPoint(3, 3));
    EXPECT_EQ(bar.preTranslated, 1);
}

TEST_F(ResizableBarTest, UpdatesItsButtonsFromTheCommandTargets)
{
    // A command target that either handles 1138 by enabling it or has no handler at all, the two
    // cases the update has to tell apart.
    struct Handlers : app::CommandTarget {
        explicit Handlers(bool handle)
        {
            if (handle)
                onUpdateId(1138, [](app::CommandUi& ui) { ui.enable(true); });
        }
    };
    Handlers none(false);
    Handlers some(true);
    bar.OnUpdateCmdUI(&some, true);
    EXPECT_TRUE(bar.button->isEnabled());
    // With false, a button without a handler keeps its state, here the enabled one from the call
    // before.
    bar.OnUpdateCmdUI(&none, false);
    EXPECT_TRUE(bar.button->isEnabled());
    // With true, the same missing handler disables the button.
    bar.OnUpdateCmdUI(&none, true);
    EXPECT_FALSE(bar.button->isEnabled());
}

} // namespace
