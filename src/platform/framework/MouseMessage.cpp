/*
 * Turns a Qt mouse event into a key-flag word and a whole-pixel point; mouseMessage gets the flags
 * from mouseKeyFlags and takes the point from the event itself.
 */
#include "platform/framework/MouseMessage.h"

#include <QMouseEvent>

namespace app {

std::uint32_t mouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // The flags combine by OR: the left button held with Shift gives MK_LBUTTON | MK_SHIFT, and
    // nothing held gives 0.
    std::uint32_t flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= win::MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= win::MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= win::MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= win::MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= win::MK_CONTROL;
    return flags;
}

MouseMessage mouseMessage(const QMouseEvent& event)
{
    // The message carries whole pixels: a fractional position rounds.
    const QPoint p = event.position().toPoint();
    return {mouseKeyFlags(event.buttons(), event.modifiers()), win::Point{p.x(), p.y()}};
}

} // namespace app
