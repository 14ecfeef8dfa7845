// The flat toolbar's looks as pixel maps (raised under the mouse, sunken
// when pushed or checked, disabled embossed, etched separators, the
// gripper) and its hot tracking on the real widget.

#include "editor/EditorTestSupport.h"

#include "editor/bars/PageListBar.h"
#include "editor/bars/ToolBarEx.h"
#include "editor/resources/CommandIds.h"
#include "editor/resources/MenuResources.h"
#include "editor/resources/ResourceIds.h"
#include "platform/framework/FrameWndNotify.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

using editor::CToolBarEx;

// The drawing tests pass these colours in themselves, so the expected maps do not depend on the
// system's colour scheme. They have to stay distinct, because nameOf() turns each into one letter
// of a pixel map. The tests on a real toolbar compare with the bar's own colours() instead.
constexpr COLORREF kFace = RGB(0xC0, 0xC0, 0xC0);
constexpr COLORREF kLight = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDark = RGB(0x80, 0x80, 0x80);
// The ink is a colour of the button image and not of the toolbar, so it is not part of kColours. A
// '#' in a map therefore means that the image itself was copied there.
constexpr COLORREF kInk = RGB(0x00, 0x00, 0x80);
const CToolBarEx::Colours kColours{kFace, kLight, kDark};

// One-letter names of the colours in a pixel map.
char nameOf(COLORREF c)
{
    // A colour outside the palette becomes '?', which no expected map contains, so a blended or
    // stray pixel fails the comparison.
    switch (c) {
    case kFace: return '.';
    case kLight: return 'L';
    case kDark: return 'D';
    case kInk: return '#';
    default: return '?';
    }
}

// The picture as rows of colour names.
std::vector<std::string> pixelMap(const QImage& image)
{
    std::vector<std::string> rows;
    // The device context wants an image it could write to, hence the cast. Only getPixel is called
    // on it here.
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
    // The format needs an alpha channel: the cleared pixels are transparent and must let the
    // button's face through, while qRgb gives the ink full opacity.
    QImage image(CToolBarEx::kImageWidth, CToolBarEx::kImageHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 6; y < 8; ++y)
        for (int x = 7; x < 9; ++x)
            image.setPixel(x, y, qRgb(0x00, 0x00, 0x80));
    return image;
}

std::vector<std::string> drawButton(const CToolBarEx::ButtonState& state)
{
    // The image is not filled first, so DrawButton has to paint the face itself for the '.'
    // letters to appear in the map.
    QImage image(CToolBarEx::kButtonWidth, CToolBarEx::kButtonHeight, QImage::Format_RGB32);
    auto dc = gdi::DeviceContext::createOnImage(image);
    CToolBarEx::DrawButton(*dc, {0, 0, image.width(), image.height()}, testImage(), state, kColours);
    return pixelMap(image);
}

TEST(ToolBarExLooks, ButtonFramesAndImagePlaces)
{
    struct Row {
        const char* name;
        // The four flags are, in order, enabled, checked, pushed and hot. A pushed button is also
        // hot, since the mouse is on it.
        CToolBarEx::ButtonState state;
        char topLeft;     // row 0 and column 0 (but the last pixel of each)
        char bottomRight; // last row and last column
        int imageShift;   // pressed and checked buttons move the image by 1
    };
    // A raised frame is light at the top and left, and a sunken one swaps the two colours. A
    // disabled button gets no frame even when it is marked hot.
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
        // The top row is compared without its last pixel, because the corner belongs to the
        // right-hand column. With a width of 23, that leaves 22 letters.
        EXPECT_EQ(map[0].substr(0, std::size_t(w - 1)), std::string(std::size_t(w - 1), row.topLeft));
        for (int y = 0; y < h - 1; ++y)
            EXPECT_EQ(map[std::size_t(y)][0], row.topLeft) << y;
        // The bottom row is compared whole: it and the last column are drawn over the ends of the
        // top and left edges.
        EXPECT_EQ(map[std::size_t(h - 1)], std::string(std::size_t(w), row.bottomRight));
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(map[std::size_t(y)][std::size_t(w - 1)], row.bottomRight) << y;
        // A disabled image is embossed instead of drawn in ink; the next test covers that look.
        if (!row.state.enabled)
            continue;
        // Image offset (23 - 16) / 2 = 3, (22 - 15) / 2 = 3; ink at (7, 6).
        const int x = 3 + 7 + row.imageShift;
        const int y = 3 + 6 + row.imageShift;
        EXPECT_EQ(map[std::size_t(y)].substr(std::size_t(x - 1), 4), std::string(".##."));
        EXPECT_EQ(map[std::size_t(y + 1)].substr(std::size_t(x - 1), 4), std::string(".##."));
        // The row just below the ink must be bare, so the block is exactly two rows high.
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
    // The window starts at column 9 and row 8, one pixel outside the ink block at (10, 9). Shadow
    // fills columns 10 and 11 of rows 9 and 10. The highlight copy would fill columns 11 and 12 of
    // rows 10 and 11, but loses (11, 10) to the shadow.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(map[8 + i].substr(9, 6), expected[i]) << i;
    // No pixel of the button may keep the image's own colour.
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
    // For a bar 8 wide the separator's two lines fall on columns 3 and 4, the middle. The gripper
    // is two small raised frames, each 3 by 4, side by side on a horizontal bar; on a vertical bar
    // they are 4 by 3 and stand one above the other.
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
        // Unlike DrawButton, these two calls only add lines, so the face has to be there first. It
        // also makes "not drawn" visible as a row of '.' letters.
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
    // An empty rectangle would make its centre meaningless and the mouse moves below would prove
    // nothing.
    ASSERT_FALSE(open.isEmpty() || save.isEmpty());
    QTest::mouseMove(strip, open.center());
    // hotButton() gives the button's position, not its command: Open is 1, Save is 2, and -1 means
    // that no button is hot.
    EXPECT_EQ(bar->hotButton(), 1);
    EXPECT_EQ(session.frame().messageText(), QStringLiteral("Open an existing project"));
    // The help event is sent by hand, which spares the test the wait for the tooltip delay.
    QHelpEvent help(QEvent::ToolTip, open.center(), strip->mapToGlobal(open.center()));
    QCoreApplication::sendEvent(strip, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Open"));
    QTest::mouseMove(strip, save.center());
    EXPECT_EQ(bar->hotButton(), 2);
    QTest::mouseMove(&session.frame(), QPoint(400, 400));
    // Leaving the strip does not drop the hot button at once. It stays until the tracking timer
    // next looks at the mouse, so the test waits one period plus 150 ms for a slow machine.
    EXPECT_EQ(bar->hotButton(), 2);
    QTest::qWait(CToolBarEx::kHotTrackingMs + 150);
    EXPECT_EQ(bar->hotButton(), -1);

    // A disabled button never rises.
    session.command(editor::ID_FILE_CLOSE);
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
    // The release comes 40 pixels to the right of the button's edge, so the press ended outside
    // and must not trigger the action.
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(button.right() + 40, button.center().y()));
    session.settle();
    EXPECT_TRUE(action->isChecked());
    // Press and release on the same button do trigger it. The toggle was checked, so it goes off
    // and the page list bar disappears with it.
    QTest::mouseClick(strip, Qt::LeftButton, {}, button.center());
    session.settle();
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(session.frame().pageListBar()->isVisible());
}

// Drags the bar by its gripper to the middle of the frame, where it floats.
void floatBar(CToolBarEx& bar, QWidget& frame)
{
    // The gripper is at the bar's leading end: 4 pixels in from the left and halfway down on a
    // horizontal bar, 4 pixels from the top and halfway across on a vertical one.
    const QPoint handle = bar.orientation() == Qt::Horizontal ? QPoint(4, bar.height() / 2)
                                                              : QPoint(bar.width() / 2, 4);
    // Both points are fixed in screen coordinates before the drag. The bar moves while it is
    // dragged, so send() works out the local position anew for each event.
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
    // The bar is first pulled a short way from where it was pressed, then carried to the target,
    // so that the drag is under way before the long move.
    send(QEvent::MouseMove, start + QPoint(30, 30), Qt::LeftButton);
    send(QEvent::MouseMove, target, Qt::LeftButton);
    // The list of held buttons is empty on release, since the left button is no longer down at
    // that moment.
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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        CToolBarEx* bar = session.frame().toolBar(row.id);
        // The bar is used through a pointer from here on, so a missing one has to end the test.
        ASSERT_NE(bar, nullptr);
        floatBar(*bar, session.frame());
        session.settle();
        // The checks on the caption, the window flags and the closing make sense only for a bar
        // that really came loose, so this one is fatal.
        ASSERT_TRUE(bar->isFloating());
        EXPECT_TRUE(bar->hasFloatingCaption());
        EXPECT_TRUE(bar->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(bar->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(bar->windowTitle(), QString::fromLatin1(row.title));
        EXPECT_TRUE(bar->isVisible());
        // Wide enough for the title beside the title bar's buttons.
        EXPECT_GT(bar->width(), QFontMetrics(bar->font()).horizontalAdvance(bar->windowTitle()) + 40);
        // Its frame's close box hides it, and the toggle's check mark follows.
        EXPECT_TRUE(bar->close());
        session.settle();
        EXPECT_TRUE(bar->isHidden());
        // This bar has no command that could bring it back, so it stays hidden and the remaining
        // checks do not apply.
        if (row.toggle == 0)
            continue;
        EXPECT_EQ(session.state(row.toggle).check(), 0);
        // A command may have more than one action, and all of them must lose their check mark, not
        // just the command's own state.
        for (QAction* action : session.frame().commandActions(row.toggle))
            EXPECT_FALSE(action->isChecked());
        // The same command shows the bar again, and it comes back floating with its caption
        // instead of docked.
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
    // Grabs the button anew at each call, so the same lambda can be used before and after the
    // command. The top-left pixel is enough: it has the shadow colour on a sunken button and the
    // face colour on a flat one.
    const auto corner = [&] {
        const QImage image = bar->buttonStrip()->grab(pageList).toImage();
        return RGB(qRed(image.pixel(0, 0)), qGreen(image.pixel(0, 0)), qBlue(image.pixel(0, 0)));
    };
    EXPECT_EQ(corner(), bar->colours().shadow);
    session.command(editor::ID_VIEW_PAGE_LIST);
    EXPECT_EQ(corner(), bar->colours().face);
}

// One custom-draw notification as the parent got it.
struct Notified {
    // Comparison takes in all the fields, the rectangle too. NotifySpy leaves the rectangle empty,
    // while AnsweringFrame fills it in.
    std::uint32_t stage = 0;
    std::uintptr_t item = 0;
    std::uint32_t state = 0;
    QRect rect;
    friend bool operator==(const Notified&, const Notified&) = default;
};

// The test framework finds this function by its name and uses it when a comparison fails. The
// rectangle is compared but not printed, so two entries that read alike may still differ in it.
void PrintTo(const Notified& n, std::ostream* os)
{
    *os << "{stage " << n.stage << ", item " << n.item << ", state " << n.state << "}";
}

// Takes the main frame's notifications on their way, leaving its answer.
class NotifySpy : public QObject {
public:
    std::vector<Notified> notified;
    std::vector<app::NMHDR> headers;
    std::vector<std::uintptr_t> wParams;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter sees all of the frame's events and picks out the notifications by their type.
        if (event->type() == app::NotifyEvent::type()) {
            auto* notify = static_cast<app::NotifyEvent*>(event);
            // The common header is the first member of a custom-draw record, so a reference to it
            // can be read as the whole record.
            const auto& nmcd = reinterpret_cast<const app::NMCUSTOMDRAW&>(notify->header());
            // The values are copied, because the event and its header need not outlast the paint
            // that sent them.
            headers.push_back(notify->header());
            wParams.push_back(notify->wParam());
            notified.push_back({nmcd.dwDrawStage, nmcd.dwItemSpec, nmcd.uItemState, {}});
        }
        // Returning false lets the event travel on to the frame, so its own answer still decides
        // how the toolbar paints.
        return false;
    }
};

TEST(ToolBarExCustomDraw, TheMainFrameGetsThePrePaintAndAnswersZero)
{
    kvtest::EditorSession session;
    ASSERT_TRUE(session.start());
    CToolBarEx* bar = session.frame().toolBar(editor::IDR_MAINFRAME);
    NotifySpy spy;
    // The filter is in place just for this one repaint, which paints before it returns.
    // Notifications from starting the session or from the grab further down are therefore not
    // counted.
    session.frame().installEventFilter(&spy);
    bar->buttonStrip()->repaint();
    session.frame().removeEventFilter(&spy);
    // A single entry is itself the proof that the frame asked for nothing more: item notifications
    // would have added others.
    ASSERT_EQ(spy.notified.size(), 1u);
    EXPECT_EQ(spy.notified[0].stage, app::CDDS_PREPAINT);
    EXPECT_EQ(spy.headers[0].code, app::NM_CUSTOMDRAW);
    EXPECT_EQ(spy.headers[0].hwndFrom, bar);
    EXPECT_EQ(spy.headers[0].idFrom, std::uintptr_t(app::AFX_IDW_TOOLBAR));
    EXPECT_EQ(spy.wParams[0], std::uintptr_t(app::AFX_IDW_TOOLBAR));
    // Answered 0: no item notifications, and the toolbar paints every button.
    const QRect open = bar->buttonRect(editor::ID_FILE_OPEN);
    const QImage shown = bar->buttonStrip()->grab(open).toImage();
    // Counts the pixels that differ from the face. More than 20 of them means that an image was
    // really painted on the Open button.
    int notFace = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            notFace += RGB(qRed(shown.pixel(x, y)), qGreen(shown.pixel(x, y)), qBlue(shown.pixel(x, y)))
                != bar->colours().face;
    EXPECT_GT(notFace, 20);
}

// A parent that asks for every notification and skips the default painting
// of one button.
class AnsweringFrame : public app::MdiFrameWnd {
public:
    AnsweringFrame()
    {
        // Only New and Open get handlers here, so they are the two enabled buttons and the others
        // are disabled. The update function of Open also sets its check, which makes it the one
        // checked button.
        onCommandId(editor::ID_FILE_NEW, [] {});
        onCommandId(
            editor::ID_FILE_OPEN, [] {}, [](app::CommandUi& ui) { ui.setCheck(1); });
    }

    std::vector<Notified> notified;
    // The command whose button is not to be painted. With 0 nothing is skipped, since 0 marks a
    // separator and separators send no item notification.
    std::uintptr_t skipped = 0;

protected:
    bool onNotify(std::uintptr_t, app::NMHDR* header, std::intptr_t* result) override
    {
        auto* nmcd = reinterpret_cast<app::NMCUSTOMDRAW*>(header);
        const win::Rect& r = nmcd->rc;
        // The rectangle is rebuilt from left, top, width and height, so that it compares equal to
        // the QRect that buttonRect() gives.
        notified.push_back(
            {nmcd->dwDrawStage, nmcd->dwItemSpec, nmcd->uItemState, QRect(r.left, r.top, r.width(), r.height())});
        // The answer to the first stage decides what follows. Asking for item drawing brings one
        // notification per button, and asking for post-paint brings the closing one. The answer to
        // a button's own stage then either skips its painting or asks for its post-paint.
        if (nmcd->dwDrawStage == app::CDDS_PREPAINT)
            *result = app::CDRF_NOTIFYITEMDRAW | app::CDRF_NOTIFYPOSTPAINT;
        else if (nmcd->dwDrawStage == app::CDDS_ITEMPREPAINT)
            *result = nmcd->dwItemSpec == skipped ? app::CDRF_SKIPDEFAULT : app::CDRF_NOTIFYPOSTPAINT;
        else
            *result = 0;
        // Returning true marks the notification as handled, so that the value in result is taken
        // as the answer.
        return true;
    }
};

class ToolBarExParent : public testing::Test {
protected:
    void SetUp() override
    {
        // The bar is a child of the frame, which deletes it; the fixture keeps a plain pointer and
        // must not delete it.
        bar = new CToolBarEx(&frame);
        ASSERT_TRUE(bar->LoadToolBar(editor::toolBarResource(editor::IDR_MAINFRAME), frame));
        frame.addToolBar(bar);
        frame.resize(600, 200);
        frame.show();
        // Repaints and notifications need a window that is really on screen, so the tests wait for
        // that.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        // Brings the buttons' enabled and checked states up to date from the frame's handlers. The
        // expected item states in the tests depend on this having run.
        frame.onIdleUpdateCmdUI();
        QCoreApplication::processEvents();
    }
    QImage shown(int commandId) { return bar->buttonStrip()->grab(bar->buttonRect(commandId)).toImage(); }

    AnsweringFrame frame;
    CToolBarEx* bar = nullptr;
};

TEST_F(ToolBarExParent, ItemNotificationsAsTheParentAsksAndSkippedButtonsStayBlank)
{
    frame.skipped = editor::ID_FILE_SAVE;
    // Showing the window has already caused notifications, which must not mix with those of the
    // repaint below.
    frame.notified.clear();
    bar->buttonStrip()->repaint();
    const std::vector<int>& buttons = editor::toolBarResource(editor::IDR_MAINFRAME).buttons;
    // The expected order is the bar's pre-paint, then a pre-paint and post-paint pair for each
    // button in resource order, then the bar's post-paint.
    std::vector<Notified> expected = {{app::CDDS_PREPAINT, 0, 0, {}}};
    for (int id : buttons) {
        // An id of 0 is a separator, which gets no notification of its own.
        if (id == 0)
            continue;
        // Open ends up with the checked flag alone, New with no flag at all, and the rest with the
        // disabled flag.
        std::uint32_t state = id == editor::ID_FILE_NEW || id == editor::ID_FILE_OPEN ? 0 : app::CDIS_DISABLED;
        if (id == editor::ID_FILE_OPEN)
            state |= app::CDIS_CHECKED;
        expected.push_back({app::CDDS_ITEMPREPAINT, std::uintptr_t(id), state, bar->buttonRect(id)});
        // A button whose painting was skipped gets no post-paint either, so Save adds one entry
        // instead of two.
        if (id != editor::ID_FILE_SAVE)
            expected.push_back({app::CDDS_ITEMPOSTPAINT, std::uintptr_t(id), state, bar->buttonRect(id)});
    }
    expected.push_back({app::CDDS_POSTPAINT, 0, 0, {}});
    EXPECT_EQ(frame.notified, expected);

    // The skipped button is left as the face; the others are drawn.
    const QImage save = shown(editor::ID_FILE_SAVE);
    const QImage open = shown(editor::ID_FILE_OPEN);
    // The top-left corner, the centre and the bottom-right corner have the same colour, so neither
    // a frame nor an image was painted there.
    EXPECT_EQ(save.pixel(0, 0), save.pixel(save.width() / 2, save.height() / 2));
    EXPECT_EQ(save.pixel(0, 0), save.pixel(save.width() - 1, save.height() - 1));
    EXPECT_NE(open.pixel(0, 0), save.pixel(0, 0)); // sunken: checked

    // A paint of one button tells of that button alone.
    frame.notified.clear();
    bar->buttonStrip()->repaint(bar->buttonRect(editor::ID_FILE_NEW));
    // Four entries are the bar's pre-paint, the pair for New and the bar's post-paint. New's
    // pre-paint is therefore at index 1.
    ASSERT_EQ(frame.notified.size(), 4u);
    EXPECT_EQ(frame.notified[1].item, std::uintptr_t(editor::ID_FILE_NEW));
}

TEST_F(ToolBarExParent, ALabelledButtonHasItsImageAtTheTopAndItsTextBelow)
{
    EXPECT_EQ(bar->imageOffset(), QPoint(3, 3));
    const LOGFONT& font = bar->labelFont().logFont();
    EXPECT_EQ(font.lfHeight, 6);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(font.lfWeight, 400);

    // A button of 50 by 40 leaves clear room below a 16 by 15 image. The image is centred across,
    // (50 - 16) / 2 = 17, and once there is a label it keeps 3 pixels from the top.
    bar->SetSizes(QSize(50, 40), QSize(16, 15));
    bar->SetButtonText(0, QStringLiteral("New"));
    EXPECT_EQ(bar->GetButtonText(0), QStringLiteral("New"));
    EXPECT_EQ(bar->imageOffset(), QPoint(17, 3));
    // The bar grows to the buttons' height.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->buttonStrip()->height() == 40; }, 2000));
    const QRect rect = bar->buttonRect(editor::ID_FILE_NEW);
    ASSERT_EQ(rect.size(), QSize(50, 40));
    const QImage button = shown(editor::ID_FILE_NEW);
    const QImage image = bar->buttonImage(editor::ID_FILE_NEW);
    // The image at the offset, as drawn over the face.
    int matching = 0, opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                ++opaque;
                matching += (button.pixel(17 + x, 3 + y) & 0xFFFFFFu) == (image.pixel(x, y) & 0xFFFFFFu);
            }
    // Without this check an image with no opaque pixels would pass, with 0 matches out of 0.
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(matching, opaque);
    // The label's black ink: below the image, in the label rectangle
    // (3 in from the sides, 3 up from the bottom), centred across.
    int minX = 99, maxX = -1, minY = 99, maxY = -1;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x)
            if ((button.pixel(x, y) & 0xFFFFFFu) == 0 && (y < 3 || y >= 18)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no label drawn";
    // The label has to stay within rows 19 to 36 and columns 3 to 46. Row 18 is searched too, so
    // ink there fails and at least one empty row separates the image from the text.
    EXPECT_GE(minY, 3 + 15 + 1);
    EXPECT_LE(maxY, 40 - 3 - 1);
    EXPECT_GE(minX, 3);
    EXPECT_LE(maxX, 50 - 3 - 1);
    // Two pixels of play around the middle at 25 allow for uneven space beside the letters and for
    // the rounding of the division.
    EXPECT_LE(std::abs((minX + maxX) / 2 - 25), 2);
    // Without labels the image is centred again.
    bar->SetButtonText(0, QString());
    EXPECT_FALSE(bar->hasTextLabels());
    // Removing the only label gives the image the full height again: (40 - 15) / 2 = 12 down,
    // while the 17 across stays as it was.
    EXPECT_EQ(bar->imageOffset(), QPoint(17, 12));
}

} // namespace
