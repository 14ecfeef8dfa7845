// The hint balloon: sizing to its text, placement on the desktop, the
// roll-down and its pixels.

#include "TestSupport.h"

#include "editor/controls/Bubble.h"
#include "platform/gdi/SystemColors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <memory>

using editor::CBubble;

namespace {

QRect desktop()
{
    // The whole screen, not the part left free by panels or task bars, is the limit the balloon is
    // held to.
    return QGuiApplication::primaryScreen()->geometry();
}

// Rolling is off by default, so that Show gives the final height at once and sizes can be read
// without waiting for ticks. Only the roll tests pass true.
std::unique_ptr<CBubble> createdBubble(bool rollOpen = false)
{
    auto bubble = std::make_unique<CBubble>();
    EXPECT_TRUE(bubble->Create(nullptr));
    bubble->m_bRollOpen = rollOpen;
    return bubble;
}

// A new balloon is made for each text, so no size or visibility from an earlier Show can leak into
// the measurement.
QSize sizeFor(const QString& text)
{
    auto bubble = createdBubble();
    bubble->Show(10, 10, text);
    return bubble->size();
}

// A COLORREF has red in its lowest byte, a QRgb has it in the third with alpha on top, so the two
// cannot be compared as numbers. Pure red is 0x000000FF in the first and 0xFFFF0000 in the second.
QRgb rgbOf(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

TEST(Bubble, SizesItselfToTheLongerOfTwoLines)
{
    const QSize one = sizeFor(QStringLiteral("Glow done"));
    // The height is one line height per line plus 4, so taking 4 off a one-line balloon leaves the
    // line height of whatever font the platform supplies.
    const int lineHeight = one.height() - 4;
    EXPECT_GT(lineHeight, 0);

    struct Row {
        const char* name;
        QString text;
        QString widest; // the single line that gives the same width
        int lines;
    };
    const Row rows[] = {
        {"one line", QStringLiteral("Glow done"), QStringLiteral("Glow done"), 1},
        {"two words", QStringLiteral("Shadow\nGlowing"), QStringLiteral("Glowing"), 2},
        {"longer first", QStringLiteral("Shadow made\nok"), QStringLiteral("Shadow made"), 2},
        {"equal length: the second counts", QStringLiteral("iii\nWWW"), QStringLiteral("WWW"), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QSize size = sizeFor(row.text);
        EXPECT_EQ(size.width(), sizeFor(row.widest).width());
        EXPECT_EQ(size.height(), lineHeight * row.lines + 4);
    }
    // Six border widths beyond the text.
    EXPECT_GT(sizeFor(QStringLiteral("WWW")).width(), sizeFor(QStringLiteral("iii")).width());
    // With no text the six border widths are all that is left: 0 + 6.
    EXPECT_EQ(sizeFor(QString()).width(), 6);
}

TEST(Bubble, StaysOnTheDesktop)
{
    const QRect d = desktop();
    const QSize size = sizeFor(QStringLiteral("Hint"));
    // Computed as start plus size, since QRect::right() and bottom() name the last pixel inside
    // and are one less.
    const int right = d.x() + d.width();
    const int bottom = d.y() + d.height();
    struct Row {
        const char* name;
        QPoint asked;
        QPoint placed;
    };
    // A balloon that has to be moved back ends one pixel short of the edge, while one that just
    // fits is left alone. A negative x is not clamped: its absolute value becomes the centre, so
    // -300 with a width of 40 gives a left edge of 300 - 20 = 280.
    const Row rows[] = {
        {"inside", {100, 120}, {100, 120}},
        {"above the top", {100, -40}, {100, 0}},
        {"below the bottom", {100, bottom - 2}, {100, bottom - size.height() - 1}},
        {"bottom edge just fits", {100, bottom - size.height()}, {100, bottom - size.height()}},
        {"negative x centres", {-300, 50}, {300 - size.width() / 2, 50}},
        {"left edge beyond the right", {right + 5, 50}, {right - size.width() - 1, 50}},
        {"left edge on the right edge stays", {right, 50}, {right, 50}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto bubble = createdBubble();
        bubble->Show(row.asked.x(), row.asked.y(), QStringLiteral("Hint"));
        EXPECT_EQ(bubble->pos(), row.placed);
        EXPECT_TRUE(bubble->isVisible());
        EXPECT_TRUE(bubble->IsShown());
    }
}

TEST(Bubble, RollsDownThreePixelsPerTick)
{
    auto bubble = createdBubble(true);
    bubble->Show(40, 40, QStringLiteral("Drop shadow\nadded"));
    EXPECT_EQ(bubble->height(), 1);
    EXPECT_TRUE(bubble->IsRolling());
    // Built from the height of a single line, so the goal does not come from the balloon under
    // test. With a line height of 16 it is 2 * 16 + 4 = 36.
    const int target = 2 * (sizeFor(QStringLiteral("Glow")).height() - 4) + 4;
    int expected = 1;
    while (bubble->IsRolling()) {
        // The tick is delivered by hand, which keeps the steps independent of the clock. For a
        // goal of 36 the heights run 1, 4, 7 and so on to 34, and the last step is cut from 37 to
        // 36.
        bubble->OnTimer(CBubble::kRollTimer);
        expected = std::min(expected + CBubble::kRollStep, target);
        ASSERT_EQ(bubble->height(), expected);
        ASSERT_EQ(bubble->pos(), QPoint(40, 40));
    }
    EXPECT_EQ(bubble->height(), target);
    EXPECT_EQ(expected, target);

    // Shown again while visible: moved, not rolled.
    bubble->Show(60, 70, QStringLiteral("Drop shadow\nadded"));
    EXPECT_FALSE(bubble->IsRolling());
    EXPECT_EQ(bubble->geometry(), QRect(60, 70, bubble->width(), target));
}

TEST(Bubble, TheRealTimerFinishesTheRollAndHideStopsIt)
{
    auto bubble = createdBubble(true);
    bubble->Show(40, 40, QStringLiteral("Glow added"));
    const int target = sizeFor(QStringLiteral("Glow added")).height();
    // Waiting runs the event loop, without which the timer could not fire. The five seconds are an
    // upper limit, not the expected time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bubble->IsRolling(); }, 5000));
    EXPECT_EQ(bubble->height(), target);

    // Hidden first, because a Show on a visible balloon only moves it and would start no roll.
    bubble->Hide();
    bubble->Show(40, 40, QStringLiteral("Glow added"));
    ASSERT_TRUE(bubble->IsRolling());
    bubble->Hide();
    EXPECT_FALSE(bubble->IsRolling());
    EXPECT_FALSE(bubble->isVisible());
    // Hide leaves the height where the roll had got to. A timer still running would add to it
    // during the wait that follows.
    const int stopped = bubble->height();
    QTest::qWait(50);
    EXPECT_EQ(bubble->height(), stopped);
}

TEST(Bubble, WithoutAWindowShowDoesNothing)
{
    CBubble bubble;
    bubble.Show(10, 10, QStringLiteral("Hint"));
    EXPECT_FALSE(bubble.isVisible());
    EXPECT_FALSE(bubble.IsShown());

    // A balloon whose window has been destroyed must behave like one that never had a window.
    auto destroyed = createdBubble();
    destroyed->DestroyWindow();
    EXPECT_FALSE(destroyed->IsCreated());
    destroyed->Show(10, 10, QStringLiteral("Hint"));
    EXPECT_FALSE(destroyed->isVisible());
}

TEST(Bubble, AFontSizeSetAfterTheFirstBalloonChangesNothing)
{
    // Made here so that a balloon exists before the second one even when this test runs alone.
    auto first = createdBubble();
    const int rowHeight = first->GetRowHeight();
    EXPECT_GT(rowHeight, 0);
    const QSize before = sizeFor(QStringLiteral("Same text"));

    CBubble second;
    // The size is set before Create, yet the row height and the balloon's size must still equal
    // those of the first balloon.
    second.SetFontSize(-30);
    ASSERT_TRUE(second.Create(nullptr));
    EXPECT_EQ(second.GetRowHeight(), rowHeight);
    second.Show(10, 10, QStringLiteral("Same text"));
    EXPECT_EQ(second.size(), before);
}

TEST(Bubble, PaintsABorderTheToolTipColourAndCentredText)
{
    auto bubble = createdBubble();
    bubble->Show(10, 10, QStringLiteral("Shadow\nGlowing"));
    // In RGB32 every pixel reads with alpha 255, as qRgb gives it, so the values compare directly.
    const QImage image = bubble->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const QRgb border = rgbOf(gdi::sysColor(gdi::COLOR_WINDOWFRAME));
    const QRgb back = rgbOf(gdi::sysColor(gdi::COLOR_INFOBK));
    for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, 0)})
        EXPECT_EQ(image.pixel(p), border) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixel(1, 1), back);
    EXPECT_EQ(image.pixel(w - 2, h - 2), back);

    // Ink of each line, centred on the client width.
    const int lineHeight = (h - 4) / 2;
    // The text starts at row 1, below the border. At a height of 36 the line height is 16, so the
    // lines take rows 1 to 16 and 17 to 32.
    for (int line = 0; line < 2; ++line) {
        SCOPED_TRACE(line);
        // Starting values that cross over: if no dark pixel is found, left stays above right and
        // the assertion below reports a missing line.
        int left = w, right = -1;
        for (int y = 1 + line * lineHeight; y < 1 + (line + 1) * lineHeight; ++y)
            for (int x = 1; x < w - 1; ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LE(left, right);
        // Two pixels of slack cover the halving of odd widths and the blank margins that glyphs
        // carry on their sides.
        EXPECT_LE(std::abs((left + right) / 2 - w / 2), 2);
    }
}

} // namespace
