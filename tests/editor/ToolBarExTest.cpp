// The flat toolbar's looks as pixel maps (raised under the mouse, sunken
// when pushed or checked, disabled embossed, etched separators, the
// gripper) and its hot tracking on the real widget.

#include "EditorTestSupport.h"

#include "editor/CommandIds.h"
#include "editor/PageListBar.h"
#include "editor/ResourceIds.h"
#include "editor/ToolBarEx.h"
#include "platform/gdi/DeviceContext.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using editor::CToolBarEx;

// The four colours must differ, since they are the case labels in nameOf() and each stands for one
// letter in a map. kInk is left out of kColours: it belongs to the button image, so a '#' in a map
// can only come from the image's own pixels.
constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kLight = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDark = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kInk = RGB(0x00, 0x00, 0x80);
const CToolBarEx::Colours kColours{kFace, kLight, kDark};

// One-letter names of the colours in a pixel map.
char nameOf(COLORREF c)
{
    switch (c) {
    case kFace: return '.';
    case kLight: return 'L';
    case kDark: return 'D';
    case kInk: return '#';
    // A colour outside the palette becomes '?', which no expected map contains, so a stray blend
    // or a wrong shade fails the comparison and shows its place.
    default: return '?';
    }
}

// The picture as rows of colour names.
std::vector<std::string> pixelMap(const QImage& image)
{
    std::vector<std::string> rows;
    // createOnImage() wants an image it may write to, but only getPixel() is called on this
    // context, so the caller's picture stays unchanged.
    auto dc = gdi::DeviceContext::createOnImage(const_cast<QImage&>(image));
    for (int y = 0; y < image.height(); ++y) {
        std::string row;
        for (int x = 0; x < image.width(); ++x)
            row += nameOf(dc->getPixel(x, y));
        rows.push_back(row);
    }
    return rows;
}

// A 16 x 15 button image with ink in a 2 x 2 block at (7, 6); the rest clear.
QImage testImage()
{
    // The format has an alpha channel so that the clear pixels can let the button face through. A
    // new QImage has undefined contents, hence the fill before the ink is set.
    QImage image(CToolBarEx::kImageWidth, CToolBarEx::kImageHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 6; y < 8; ++y)
        for (int x = 7; x < 9; ++x)
            image.setPixel(x, y, qRgb(0x00, 0x00, 0x80));
    return image;
}

// The image is not filled here, so the face pixels in the map have to come from DrawButton itself.
std::vector<std::string> drawButton(const CToolBarEx::ButtonState& state)
{
    QImage image(CToolBarEx::kButtonWidth, CToolBarEx::kButtonHeight, QImage::Format_RGB32);
    auto dc = gdi::DeviceContext::createOnImage(image);
    CToolBarEx::DrawButton(*dc, {0, 0, image.width(), image.height()}, testImage(), state, kColours);
    return pixelMap(image);
}

TEST(ToolBarExLooks, ButtonFramesAndImagePlaces)
{
    struct Row {
        const char* name;
        // The rows give the flags in the order enabled, checked, pushed, hot. The "pushed" row
        // therefore also has the mouse over the button, while "checked" looks sunken without it.
        CToolBarEx::ButtonState state;
        char topLeft;     // row 0 and column 0 (but the last pixel of each)
        char bottomRight; // last row and last column
        int imageShift;   // pressed and checked buttons move the image by 1
    };
    const Row rows[] = {
        {"normal", {true, false, false, false}, '.', '.', 0},
        {"hot", {true, false, false, true}, 'L', 'D', 0},
        {"pushed", {true, false, true, true}, 'D', 'L', 1},
        {"checked", {true, true, false, false}, 'D', 'L', 1},
        {"hot but disabled", {false, false, false, true}, '.', '.', 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> map = drawButton(row.state);
        const int w = CToolBarEx::kButtonWidth;
        const int h = CToolBarEx::kButtonHeight;
        // The top edge stops one pixel short, because the top right corner belongs to the right
        // edge. The bottom left corner likewise belongs to the bottom edge, which is compared over
        // its full width.
        EXPECT_EQ(map[0].substr(0, std::size_t(w - 1)), std::string(std::size_t(w - 1), row.topLeft));
        for (int y = 0; y < h - 1; ++y)
            EXPECT_EQ(map[std::size_t(y)][0], row.topLeft) << y;
        EXPECT_EQ(map[std::size_t(h - 1)], std::string(std::size_t(w), row.bottomRight));
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(map[std::size_t(y)][std::size_t(w - 1)], row.bottomRight) << y;
        // A disabled button has no ink to look for; its embossed image has a test of its own.
        if (!row.state.enabled)
            continue;
        // Image offset (23 - 16) / 2 = 3, (22 - 15) / 2 = 3; ink at (7, 6).
        const int x = 3 + 7 + row.imageShift;
        const int y = 3 + 6 + row.imageShift;
        // Four columns are read, starting one to the left of the ink. A normal button has x = 10
        // and y = 9, so columns 9 to 12 must read ".##."; a pushed one moves to x = 11 and y = 10.
        // The face pixels on either side catch an image that is one column off.
        EXPECT_EQ(map[std::size_t(y)].substr(std::size_t(x - 1), 4), std::string(".##."));
        EXPECT_EQ(map[std::size_t(y + 1)].substr(std::size_t(x - 1), 4), std::string(".##."));
        EXPECT_EQ(map[std::size_t(y + 2)].substr(std::size_t(x - 1), 4), std::string("...."));
    }
}

TEST(ToolBarExLooks, DisabledImageIsEmbossedInHighlightAndShadow)
{
    const std::vector<std::string> map = drawButton({false, false, false, false});
    // The ink block in shadow at its place, its highlight copy one pixel
    // right and down showing where the shadow does not cover it.
    const std::vector<std::string> expected = {
        "......",
        ".DD...",
        ".DDL..",
        "..LL..",
        "......",
    };
    // The window covers rows 8 to 12 and columns 9 to 14. The ink lands at (10, 9), so the shadow
    // fills columns 10 and 11 of rows 9 and 10. The highlight, one further each way, would fill
    // columns 11 and 12 of rows 10 and 11, but loses (11, 10) to the shadow.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(map[8 + i].substr(9, 6), expected[i]) << i;
    // The whole button is searched, not just the window above, so that no pixel keeps the image's
    // own colour.
    for (const std::string& row : map)
        EXPECT_EQ(row.find('#'), std::string::npos);
}

TEST(ToolBarExLooks, SeparatorsAndGripper)
{
    struct Row {
        const char* name;
        Qt::Orientation orientation;
        bool separator;
        int width;
        int height;
        std::vector<std::string> map;
    };
    // The separator is two pixels thick and centred: 8 pixels give columns 3 and 4, or rows 3 and
    // 4 when docked vertically. The gripper is two raised ridges of three pixels each, beginning 4
    // pixels in. In a 12 pixel bar they run from 4 to 7 across it, which leaves 4 pixels free on
    // both sides.
    const Row rows[] = {
        // An etched 3-D frame: shadow at the top-left, highlight at the
        // bottom-right, which takes the last row and column whole.
        {"separator docked horizontally", Qt::Horizontal, true, 8, 3, {"...DL...", "...DL...", "...LL..."}},
        {"separator docked vertically", Qt::Vertical, true, 3, 8, {"...", "...", "...", "DDL", "LLL", "...", "...", "..."}},
        {"separator wider than 8 pixels is not drawn", Qt::Horizontal, true, 9, 1, {"........."}},
        {"gripper docked horizontally", Qt::Horizontal, false, 12, 12,
         {"............", "............", "............", "............", "....LLDLLD..", "....L.DL.D..",
          "....L.DL.D..", "....DDDDDD..", "............", "............", "............", "............"}},
        {"gripper docked vertically", Qt::Vertical, false, 12, 12,
         {"............", "............", "............", "............", "....LLLD....", "....L..D....",
          "....DDDD....", "....LLLD....", "....L..D....", "....DDDD....", "............", "............"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(row.width, row.height, QImage::Format_RGB32);
        auto dc = gdi::DeviceContext::createOnImage(image);
        // These two helpers draw only their lines, so the face is laid down first. The separator
        // that is too wide must leave exactly this fill.
        dc->fillSolidRect({0, 0, row.width, row.height}, kFace);
        if (row.separator)
            CToolBarEx::DrawSeparatorLine(*dc, {0, 0, row.width, row.height}, row.orientation, kColours);
        else
            CToolBarEx::DrawGripper(*dc, {0, 0, row.width, row.height}, row.orientation, kColours);
        EXPECT_EQ(pixelMap(image), row.map);
    }
}

TEST(ToolBarExTracking, HotButtonFollowsTheMouseAndDropsAfterLeaving)
{
    kvtest::EditorSession session;
    ASSERT_TRUE(session.start());
    CToolBarEx* bar = session.frame().toolBar(editor::IDR_MAINFRAME);
    QWidget* strip = bar->buttonStrip();
    const QRect open = bar->buttonRect(editor::ID_FILE_OPEN);
    const QRect save = bar->buttonRect(editor::ID_FILE_SAVE);
    // An empty rectangle would mean the button was not found, and its centre would send the mouse
    // to a meaningless place.
    ASSERT_FALSE(open.isEmpty() || save.isEmpty());
    QTest::mouseMove(strip, open.center());
    // hotButton() gives a position in the bar, with -1 for no hot button.
    EXPECT_EQ(bar->hotButton(), 1);
    EXPECT_EQ(session.frame().messageText(), QStringLiteral("Open an existing project"));
    // The tooltip event is sent directly, so the test does not depend on the hover delay.
    QHelpEvent help(QEvent::ToolTip, open.center(), strip->mapToGlobal(open.center()));
    QCoreApplication::sendEvent(strip, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Open"));
    QTest::mouseMove(strip, save.center());
    EXPECT_EQ(bar->hotButton(), 2);
    QTest::mouseMove(&session.frame(), QPoint(400, 400));
    // Leaving the strip does not drop the hot button at once; it stays until the tracking interval
    // has run out. The wait below adds 150 ms to that interval for a late timer.
    EXPECT_EQ(bar->hotButton(), 2);
    QTest::qWait(CToolBarEx::kHotTrackingMs + 150);
    EXPECT_EQ(bar->hotButton(), -1);

    // A disabled button never rises.
    session.command(editor::ID_FILE_CLOSE);
    // Save must really be disabled by now, or the -1 below would say nothing about disabled
    // buttons.
    ASSERT_FALSE(bar->buttonAction(editor::ID_FILE_SAVE)->isEnabled());
    QTest::mouseMove(strip, save.center());
    EXPECT_EQ(bar->hotButton(), -1);
}

TEST(ToolBarExTracking, AClickTriggersTheButtonUnlessThePressLeavesIt)
{
    kvtest::EditorSession session;
    ASSERT_TRUE(session.start());
    CToolBarEx* bar = session.frame().toolBar(editor::IDR_MAINFRAME);
    QWidget* strip = bar->buttonStrip();
    QAction* action = bar->buttonAction(editor::ID_VIEW_PAGE_LIST);
    const QRect button = bar->buttonRect(editor::ID_VIEW_PAGE_LIST);
    ASSERT_TRUE(action->isChecked());
    QTest::mousePress(strip, Qt::LeftButton, {}, button.center());
    // The release lands 40 pixels past the right edge at the same height. The press began on the
    // button, but the toggle must keep its state.
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(button.right() + 40, button.center().y()));
    session.settle();
    EXPECT_TRUE(action->isChecked());
    QTest::mouseClick(strip, Qt::LeftButton, {}, button.center());
    session.settle();
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(session.frame().pageListBar()->isVisible());
}

// Drags the bar by its gripper to the middle of the frame, where it floats.
void floatBar(CToolBarEx& bar, QWidget& frame)
{
    // The gripper lies at the leading end of the bar, so the handle is 4 pixels from the left edge
    // when horizontal and 4 from the top when vertical, centred the other way.
    const QPoint handle = bar.orientation() == Qt::Horizontal ? QPoint(4, bar.height() / 2)
                                                              : QPoint(bar.width() / 2, 4);
    // Both ends of the drag are fixed in global coordinates up front, because the bar itself moves
    // during it. Each event then maps its point back through the bar's position at that moment.
    const QPoint start = bar.mapToGlobal(handle);
    const QPoint target = frame.mapToGlobal(frame.rect().center());
    const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(bar.mapFromGlobal(global)), QPointF(global), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &event);
        // As between a user's moves.
        QCoreApplication::processEvents();
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // A first step of 30 pixels each way gets past Qt's usual drag start distance before the bar
    // is taken to its target.
    send(QEvent::MouseMove, start + QPoint(30, 30), Qt::LeftButton);
    send(QEvent::MouseMove, target, Qt::LeftButton);
    // The buttons argument holds the state after the event, so it is empty on release.
    send(QEvent::MouseButtonRelease, target, Qt::NoButton);
}

TEST(ToolBarExFloating, EachFloatingBarShowsItsTitleAndClosesFromItsFrame)
{
    kvtest::EditorSession session;
    ASSERT_TRUE(session.start());
    struct Row {
        int id;
        const char* title;
        int toggle; // 0: no menu entry
    };
    const Row rows[] = {
        {editor::IDR_PAGE_TOOLS, "Page Tools", editor::ID_VIEW_PAGE_TOOLS},
        {editor::IDR_SELECTION_TOOLS, "Selection Tools", editor::ID_VIEW_OBJECT_TOOLS},
        {editor::IDR_EFFECTS, "Effects", editor::ID_VIEW_EFFECTS},
        {editor::IDR_COMPILE_RUN, "Compile and Run", 0},
        {editor::IDR_TOOLS, "Tools", editor::ID_VIEW_TOOLS},
        {editor::IDR_MAINFRAME, "", editor::ID_VIEW_TOOLBAR},
    };
    // The bars share one session and all float to the same spot. They may cover each other, which
    // does no harm because floatBar() sends its events straight to the bar and not through the
    // window under the mouse.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        CToolBarEx* bar = session.frame().toolBar(row.id);
        ASSERT_NE(bar, nullptr);
        floatBar(*bar, session.frame());
        session.settle();
        ASSERT_TRUE(bar->isFloating());
        EXPECT_TRUE(bar->hasFloatingCaption());
        EXPECT_TRUE(bar->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(bar->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(bar->windowTitle(), QString::fromLatin1(row.title));
        EXPECT_TRUE(bar->isVisible());
        // Its frame's close box hides it, and the toggle's check mark follows.
        EXPECT_TRUE(bar->close());
        session.settle();
        EXPECT_TRUE(bar->isHidden());
        // Without a toggle there is no check mark to compare and no command to bring the bar back,
        // so this bar stays hidden for the remaining rows.
        if (row.toggle == 0)
            continue;
        EXPECT_EQ(session.state(row.toggle).check(), 0);
        // Each action bound to the command must agree with the command's own state.
        for (QAction* action : session.frame().commandActions(row.toggle))
            EXPECT_FALSE(action->isChecked());
        // The same command shows the bar again, and it must return floating with its caption, not
        // docked.
        session.command(row.toggle);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(bar->hasFloatingCaption());
        EXPECT_EQ(session.state(row.toggle).check(), 1);
    }
}

TEST(ToolBarExTracking, CheckedToggleButtonIsDrawnSunken)
{
    kvtest::EditorSession session;
    ASSERT_TRUE(session.start());
    CToolBarEx* bar = session.frame().toolBar(editor::IDR_MAINFRAME);
    const QRect pageList = bar->buttonRect(editor::ID_VIEW_PAGE_LIST);
    ASSERT_TRUE(bar->buttonAction(editor::ID_VIEW_PAGE_LIST)->isChecked());
    // Each call grabs the button afresh, so the second one sees the toggled state. The corner
    // pixel belongs to the top left edge, which is shadow when checked and plain face at rest. The
    // channels are repacked because QRgb and COLORREF order them differently.
    const auto corner = [&] {
        const QImage image = bar->buttonStrip()->grab(pageList).toImage();
        return RGB(qRed(image.pixel(0, 0)), qGreen(image.pixel(0, 0)), qBlue(image.pixel(0, 0)));
    };
    EXPECT_EQ(corner(), bar->colours().shadow);
    session.command(editor::ID_VIEW_PAGE_LIST);
    EXPECT_EQ(corner(), bar->colours().face);
}

} // namespace
