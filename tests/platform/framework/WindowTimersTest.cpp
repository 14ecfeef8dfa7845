#include "platform/framework/WindowTimers.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Keeps the window timer ids of its ticks, and counts the ticks of its own
// Qt timers, which are not window timers.
class Window : public QObject {
public:
    std::unique_ptr<app::WindowTimers> timers = std::make_unique<app::WindowTimers>(*this);
    std::vector<int> ticks;
    int otherTicks = 0;

    // Lets the event loop run until `n` ticks came or a generous bound passed.
    void waitForTicks(std::size_t n)
    {
        for (int i = 0; i < 400 && ticks.size() < n; ++i)
            QTest::qWait(5);
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        if (const std::optional<int> id = timers ? timers->idOf(*event) : std::nullopt)
            ticks.push_back(*id);
        else
            ++otherTicks;
    }
};

TEST(WindowTimers, TicksCarryTheWindowsIdsAndStopWhenKilled)
{
    Window window;
    window.timers->set(7, 1);
    window.timers->set(0, 1);
    EXPECT_TRUE(window.timers->isActive(7));
    EXPECT_TRUE(window.timers->isActive(0));
    EXPECT_FALSE(window.timers->isActive(1));
    window.waitForTicks(20);
    ASSERT_GE(window.ticks.size(), 20u);
    EXPECT_NE(std::find(window.ticks.begin(), window.ticks.end(), 7), window.ticks.end());
    EXPECT_NE(std::find(window.ticks.begin(), window.ticks.end(), 0), window.ticks.end());
    for (const int id : window.ticks)
        EXPECT_TRUE(id == 7 || id == 0) << id;

    window.timers->kill(7);
    window.timers->kill(7);
    window.timers->kill(3);
    EXPECT_FALSE(window.timers->isActive(7));
    window.ticks.clear();
    window.waitForTicks(10);
    for (const int id : window.ticks)
        EXPECT_EQ(id, 0);
    EXPECT_EQ(window.otherTicks, 0);
}

TEST(WindowTimers, SettingARunningTimerReplacesIt)
{
    Window window;
    // A short period, then one far beyond the test: the first timer is gone,
    // so nothing ticks, not even a timer the window no longer knows.
    window.timers->set(1, 1);
    window.timers->set(1, 3600 * 1000);
    QTest::qWait(30);
    EXPECT_TRUE(window.ticks.empty());
    EXPECT_EQ(window.otherTicks, 0);
    EXPECT_TRUE(window.timers->isActive(1));
    // And the other way round: the ticks that come are the short period's.
    window.timers->set(1, 1);
    window.waitForTicks(3);
    EXPECT_GE(window.ticks.size(), 3u);
    EXPECT_EQ(window.otherTicks, 0);
}

TEST(WindowTimers, ForeignTimersAndRefusedPeriodsAreNotWindowTimers)
{
    Window window;
    const int own = window.startTimer(1);
    ASSERT_NE(own, 0);
    for (int i = 0; i < 400 && window.otherTicks == 0; ++i)
        QTest::qWait(5);
    EXPECT_GT(window.otherTicks, 0);
    EXPECT_TRUE(window.ticks.empty());
    window.killTimer(own);

    window.timers->set(2, -1);
    EXPECT_FALSE(window.timers->isActive(2));
}

TEST(WindowTimers, TheTimersStopWithTheirOwnerObject)
{
    Window window;
    window.timers->set(1, 1);
    window.timers->set(2, 1);
    window.timers.reset();
    QTest::qWait(30);
    EXPECT_TRUE(window.ticks.empty());
    // Their Qt timers are gone: nothing reaches the window at all.
    EXPECT_EQ(window.otherTicks, 0);
}

} // namespace
