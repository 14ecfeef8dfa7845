#pragma once
// The key flags of the platform's mouse messages (their wParam): the buttons
// held and the Shift and Ctrl keys down when the message was sent.

#include <cstdint>

namespace win {

enum MouseKeys : std::uint32_t {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

} // namespace win
