#pragma once
// A Qt mouse event as the platform's mouse message: the key flags of its
// wParam and the point of its lParam, in client coordinates of the widget
// that received the event.

#include "platform/win/MouseKeys.h"
#include "platform/win/WinTypes.h"

#include <Qt>

#include <cstdint>

class QMouseEvent;

namespace app {

struct MouseMessage {
    std::uint32_t flags = 0;
    win::Point point;
};

// The buttons held (after a press, with the pressed one; after a release,
// without the released one) and Shift and Ctrl as win::MouseKeys; the other
// buttons and keys are not the platform's and set nothing.
std::uint32_t mouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
MouseMessage mouseMessage(const QMouseEvent& event);

} // namespace app
