/*
 * Checks how Qt mouse state becomes the platform's mouse message: a word of MK_ flags and a
 * whole-pixel client point. The first test feeds button and modifier sets straight to the flag
 * conversion. The second builds real Qt events, so it also checks which of an event's fields the
 * message is made from.
 */
#include "platform/framework/MouseMessage.h"

#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using namespace win;

TEST(MouseMessage, ButtonsAndKeysBecomeThePlatformsFlags)
{
    struct Row {
        const char* name;
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t flags;
    };
    // Flags combine by OR, so left with shift and ctrl must give MK_LBUTTON | MK_SHIFT |
    // MK_CONTROL. The last two rows hold Qt bits without a flag here: they must drop out and leave
    // the other flags as they were.
    const Row rows[] = {
        {"nothing", Qt::NoButton, Qt::NoModifier, 0},
        {"left", Qt::LeftButton, Qt::NoModifier, MK_LBUTTON},
        {"right", Qt::RightButton, Qt::NoModifier, MK_RBUTTON},
        {"middle", Qt::MiddleButton, Qt::NoModifier, MK_MBUTTON},
        {"all three", Qt::LeftButton | Qt::RightButton | Qt::MiddleButton, Qt::NoModifier,
         MK_LBUTTON | MK_RBUTTON | MK_MBUTTON},
        {"shift alone", Qt::NoButton, Qt::ShiftModifier, MK_SHIFT},
        {"ctrl alone", Qt::NoButton, Qt::ControlModifier, MK_CONTROL},
        {"left with shift and ctrl", Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier,
         MK_LBUTTON | MK_SHIFT | MK_CONTROL},
        {"alt, meta and keypad are not the platform's", Qt::LeftButton,
         Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier, MK_LBUTTON},
        {"side buttons are not the platform's", Qt::BackButton | Qt::ForwardButton, Qt::NoModifier, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(app::mouseKeyFlags(row.buttons, row.modifiers), row.flags);
    }
    // The values are the platform's, as stored and compared elsewhere.
    EXPECT_EQ(MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON, 0x1Fu);
}

TEST(MouseMessage, TheEventGivesItsHeldButtonsAndItsClientPoint)
{
    // A release no longer holds the released button; the point rounds to
    // the nearest pixel.
    const QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10.6, 3.2), QPointF(110.6, 203.2), Qt::LeftButton,
                              Qt::RightButton, Qt::ShiftModifier);
    // The event names left as the button that changed and right as the one still held, so
    // MK_RBUTTON alone proves that the held set is read. The local point (10.6, 3.2) gives (11,
    // 3); the global point, 100 and 200 further on, must not show up.
    const app::MouseMessage m = app::mouseMessage(release);
    EXPECT_EQ(m.flags, MK_RBUTTON | MK_SHIFT);
    EXPECT_EQ(m.point.x, 11);
    EXPECT_EQ(m.point.y, 3);

    const QMouseEvent press(QEvent::MouseButtonPress, QPointF(-4, 7), QPointF(96, 207), Qt::LeftButton, Qt::LeftButton,
                            Qt::ControlModifier);
    const app::MouseMessage p = app::mouseMessage(press);
    EXPECT_EQ(p.flags, MK_LBUTTON | MK_CONTROL);
    EXPECT_EQ(p.point.x, -4);
    EXPECT_EQ(p.point.y, 7);
}

} // namespace
