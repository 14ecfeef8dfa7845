// The splash screen: shown only when allowed, taken down by its timer or by
// the first key or mouse-button press, which nothing else sees.

#include "TestSupport.h"

#include "editor/controls/Artwork.h"
#include "editor/controls/SplashWindow.h"
#include "editor/resources/BitmapIds.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

using editor::CSplashWindow;
using editor::IDB_SPLASH;
using editor::loadBitmapResource;

namespace {

// Counts what reaches it.
class Target : public QWidget {
public:
    int presses = 0;
    int keys = 0;
    // Moves count without a pressed button only because SetUp turns mouse tracking on.
    int moves = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

class SplashWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The presses in these tests are aimed at the target and not at the splash, so a filter
        // has to see them before the target does.
        CSplashWindow::InstallMessageFilter();
        target.resize(200, 150);
        target.setMouseTracking(true);
        target.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    }
    void TearDown() override
    {
        // Whatever a test left up goes before the next one.
        if (CSplashWindow* splash = CSplashWindow::Instance())
            splash->OnTimer(CSplashWindow::kTimer);
        // Carries out pending deleteLater calls now, so that no splash from this test is still
        // waiting when the next one begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The permission is static and outlives the fixture, so it is put back here.
        CSplashWindow::AllowSplash(false);
    }
    void showSplash()
    {
        // Permission comes first: without it ShowSplash does nothing and Instance stays null.
        CSplashWindow::AllowSplash(true);
        CSplashWindow::ShowSplash(&target);
        ASSERT_NE(CSplashWindow::Instance(), nullptr);
    }

    Target target;
};

TEST_F(SplashWindowTest, ShownOnlyWhenAllowedAndOnlyOnce)
{
    // Set here and not taken for granted, so the result does not depend on which test ran before.
    CSplashWindow::AllowSplash(false);
    CSplashWindow::ShowSplash(&target);
    EXPECT_EQ(CSplashWindow::Instance(), nullptr);

    showSplash();
    CSplashWindow* splash = CSplashWindow::Instance();
    EXPECT_TRUE(splash->isVisible());
    const QImage picture = loadBitmapResource(IDB_SPLASH);
    // The window is exactly as large as the picture, with no frame around it, which also lets the
    // grab below be compared whole.
    EXPECT_EQ(splash->size(), picture.size());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(splash->geometry().center(), screen.center());
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Both images are brought to one format first, as QImage takes different storage formats for
    // different images.
    EXPECT_EQ(splash->grab().toImage().convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));

    // A second call while the splash is up must neither replace it nor add another.
    CSplashWindow::ShowSplash(&target);
    EXPECT_EQ(CSplashWindow::Instance(), splash);
}

TEST_F(SplashWindowTest, TheFirstPressTakesItDownAndIsSwallowed)
{
    struct Row {
        const char* name;
        std::function<void(QWidget&)> press;
        // A pointer to the member that the row's press would raise, so one loop can check buttons
        // and keys alike.
        int Target::*counter;
    };
    const Row rows[] = {
        {"left button", [](QWidget& w) { QTest::mousePress(&w, Qt::LeftButton); }, &Target::presses},
        {"right button", [](QWidget& w) { QTest::mousePress(&w, Qt::RightButton); }, &Target::presses},
        {"middle button", [](QWidget& w) { QTest::mousePress(&w, Qt::MiddleButton); }, &Target::presses},
        {"key", [](QWidget& w) { QTest::keyPress(&w, Qt::Key_A); }, &Target::keys},
        {"a modifier alone", [](QWidget& w) { QTest::keyPress(&w, Qt::Key_Alt); }, &Target::keys},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        showSplash();
        // The second press of the row before left its counter at 1, so it starts again from zero.
        target.*(row.counter) = 0;
        row.press(target);
        // Instance is null as soon as the press has been handled, before the deferred deletion
        // runs.
        EXPECT_EQ(CSplashWindow::Instance(), nullptr);
        EXPECT_EQ(target.*(row.counter), 0);
        // Lets go of the left button and both keys, so that the second press arrives as a new one.
        QTest::mouseRelease(&target, Qt::LeftButton);
        QTest::keyRelease(&target, Qt::Key_A);
        QTest::keyRelease(&target, Qt::Key_Alt);
        // The next press is the target's.
        row.press(target);
        // Exactly 1 shows two things: the first press never arrived, and the filter lets presses
        // through once the splash is gone.
        EXPECT_EQ(target.*(row.counter), 1);
        QTest::mouseRelease(&target, Qt::LeftButton);
        // Finishes the deletion of this row's splash before the next row shows a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SplashWindowTest, AKeyAimedAtAShortcutOnlyTakesTheSplashDown)
{
    QAction action(&target);
    action.setShortcut(QKeySequence(Qt::Key_F5));
    // An application-wide shortcut works from any of the program's windows, so an active splash
    // cannot be the reason it does not trigger.
    action.setShortcutContext(Qt::ApplicationShortcut);
    target.addAction(&action);
    int triggered = 0;
    QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
    target.activateWindow();
    target.setFocus();

    showSplash();
    QTest::keyClick(&target, Qt::Key_F5);
    EXPECT_EQ(CSplashWindow::Instance(), nullptr);
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(target.keys, 0);
    // The offscreen platform activated the splash; a window manager would not.
    target.activateWindow();
    // Key shortcuts need an active window, so the second click waits for it; otherwise the count
    // could stay 0 for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&target));
    QTest::keyClick(&target, Qt::Key_F5);
    EXPECT_EQ(triggered, 1);
}

TEST_F(SplashWindowTest, OtherEventsPassWhileItIsUp)
{
    showSplash();
    QTest::mouseMove(&target, QPoint(20, 20));
    QTest::mouseMove(&target, QPoint(30, 25));
    // One move that arrives is enough to show they pass; the exact number is not what is tested.
    EXPECT_GE(target.moves, 1);
    EXPECT_NE(CSplashWindow::Instance(), nullptr);
}

TEST_F(SplashWindowTest, ItsTimerTakesItDownAfterSevenHundredFiftyMilliseconds)
{
    showSplash();
    // Its one timer runs 750 ms; when it fires the splash goes.
    const QList<QAbstractEventDispatcher::TimerInfo> timers = QAbstractEventDispatcher::instance()->registeredTimers(
        CSplashWindow::Instance());
    // The list is read by index next, and a second timer would leave open which one takes the
    // splash down.
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.front().interval, CSplashWindow::kTimeout);
    // The 5 seconds are only an upper bound for slow machines; the length itself is fixed by the
    // interval check above.
    ASSERT_TRUE(QTest::qWaitFor([] { return CSplashWindow::Instance() == nullptr; }, 5000));
    // Nothing is swallowed any more.
    QTest::mousePress(&target, Qt::LeftButton);
    EXPECT_EQ(target.presses, 1);
    QTest::mouseRelease(&target, Qt::LeftButton);
}

} // namespace
