#pragma once
// The digital-video command set of the Media Control Interface stand-in:
// the commands, flags, items and parameter blocks the "avivideo" device adds
// to MciTypes.h, with the platform's names and values.

#include "platform/media/MciTypes.h"
#include "platform/win/WinTypes.h"

#include <cstdint>

namespace media {

class VideoWindow;

// Commands.
inline constexpr std::uint32_t MCI_STEP = 0x080E;
inline constexpr std::uint32_t MCI_WINDOW = 0x0841;
inline constexpr std::uint32_t MCI_PUT = 0x0842;
inline constexpr std::uint32_t MCI_WHERE = 0x0843;

// Opening: the window's style and its parent.
inline constexpr std::uint32_t MCI_DGV_OPEN_WS = 0x00010000;
inline constexpr std::uint32_t MCI_DGV_OPEN_PARENT = 0x00020000;

// Window styles the device looks at.
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;

// Playing and stepping.
inline constexpr std::uint32_t MCI_DGV_PLAY_REPEAT = 0x00040000;
inline constexpr std::uint32_t MCI_MCIAVI_PLAY_FULLSCREEN = 0x02000000;
inline constexpr std::uint32_t MCI_DGV_STEP_REVERSE = 0x00010000;
inline constexpr std::uint32_t MCI_DGV_STEP_FRAMES = 0x00020000;

// Setting.
inline constexpr std::uint32_t MCI_SET_AUDIO = 0x00000800;
inline constexpr std::uint32_t MCI_SET_ON = 0x00002000;
inline constexpr std::uint32_t MCI_SET_OFF = 0x00004000;
inline constexpr std::uint32_t MCI_SET_AUDIO_ALL = 0;
inline constexpr std::uint32_t MCI_SET_AUDIO_LEFT = 1;
inline constexpr std::uint32_t MCI_SET_AUDIO_RIGHT = 2;
inline constexpr std::uint32_t MCI_DGV_SET_SPEED = 0x00020000;
inline constexpr std::uint32_t MCI_FORMAT_FRAMES = 3;

// Rectangles: MCI_DGV_RECT says the block's rectangle is given.
inline constexpr std::uint32_t MCI_DGV_RECT = 0x00010000;
inline constexpr std::uint32_t MCI_DGV_PUT_SOURCE = 0x00020000;
inline constexpr std::uint32_t MCI_DGV_PUT_DESTINATION = 0x00040000;
inline constexpr std::uint32_t MCI_DGV_PUT_WINDOW = 0x00200000;
inline constexpr std::uint32_t MCI_DGV_PUT_CLIENT = 0x00400000;
inline constexpr std::uint32_t MCI_DGV_WHERE_SOURCE = 0x00020000;
inline constexpr std::uint32_t MCI_DGV_WHERE_DESTINATION = 0x00040000;
inline constexpr std::uint32_t MCI_DGV_WHERE_WINDOW = 0x00200000;

// The video window.
inline constexpr std::uint32_t MCI_DGV_WINDOW_HWND = 0x00010000;
inline constexpr std::uint32_t MCI_DGV_WINDOW_STATE = 0x00040000;
inline constexpr std::uint32_t SW_HIDE = 0;
inline constexpr std::uint32_t SW_SHOW = 5;

// Status items and results.
inline constexpr std::uint32_t MCI_DGV_STATUS_SPEED = 0x00004003;
inline constexpr std::uint32_t MCI_DGV_STATUS_AUDIO = 0x00004014;
inline constexpr std::uint32_t MCI_OFF = 0;
inline constexpr std::uint32_t MCI_ON = 1;

inline constexpr MCIERROR MCIERR_OUT_OF_MEMORY = MCIERR_BASE + 8;
inline constexpr MCIERROR MCIERR_INVALID_FILE = MCIERR_BASE + 40;

// Open blocks of both kinds start alike, so the command can tell the device
// type before it knows which one it was given.
struct MCI_DGV_OPEN_PARMS : MCI_OPEN_PARMS {
    std::uint32_t dwStyle = 0;
    VideoWindow* hWndParent = nullptr;
};

struct MCI_DGV_SET_PARMS : MCI_SET_PARMS {
    std::uint32_t dwFileFormat = 0;
    std::uint32_t dwSpeed = 0;
};

struct MCI_DGV_STEP_PARMS {
    std::uintptr_t dwCallback = 0;
    std::uint32_t dwFrames = 0;
};

// Left, top, width and height: the rectangle's right and bottom hold the
// width and height, as the interface has it.
struct MCI_DGV_RECT_PARMS {
    std::uintptr_t dwCallback = 0;
    win::Rect rc;
};

struct MCI_DGV_WINDOW_PARMS {
    std::uintptr_t dwCallback = 0;
    VideoWindow* hWnd = nullptr;
    std::uint32_t nCmdShow = 0;
    const char* lpstrText = nullptr;
};

} // namespace media
