// The settings and queries of the video device: set, status, where, put and
// window.

#include "platform/media/video/MciVideoDevice.h"

#include "platform/media/video/VideoDecoder.h"
#include "platform/media/video/VideoWindow.h"

#include <QImage>

namespace media {

// Several settings may come in one call. They are validated together, then applied, and the sound
// is brought into line once at the end.
MCIERROR MciVideoDevice::set(std::uint32_t flags, const MCI_DGV_SET_PARMS* p)
{
    constexpr std::uint32_t known = MCI_SET_TIME_FORMAT | MCI_SET_AUDIO | MCI_DGV_SET_SPEED;
    if ((flags & known) == 0)
        return MCIERR_MISSING_PARAMETER;
    // Everything is checked before anything changes.
    if ((flags & MCI_SET_TIME_FORMAT) != 0 && p->dwTimeFormat != MCI_FORMAT_FRAMES
        && p->dwTimeFormat != MCI_FORMAT_MILLISECONDS)
        return MCIERR_BAD_TIME_FORMAT;
    const std::uint32_t onOff = flags & (MCI_SET_ON | MCI_SET_OFF);
    if ((flags & MCI_SET_AUDIO) != 0) {
        if (onOff == 0)
            return MCIERR_MISSING_PARAMETER;
        if (onOff == (MCI_SET_ON | MCI_SET_OFF))
            return MCIERR_FLAGS_NOT_COMPATIBLE;
        // The sound is one voice: its channels go on and off together.
        if (p->dwAudio != MCI_SET_AUDIO_ALL)
            return MCIERR_UNSUPPORTED_FUNCTION;
    }
    if ((flags & MCI_DGV_SET_SPEED) != 0 && p->dwSpeed > kMaxSpeed)
        return MCIERR_OUTOFRANGE;

    // Time already played has to be counted at the old speed before the speed changes.
    advance();
    if ((flags & MCI_SET_TIME_FORMAT) != 0)
        m_timeFormat = p->dwTimeFormat;
    if ((flags & MCI_DGV_SET_SPEED) != 0) {
        // Speed 0 ("as fast as it can") has no meaning against a clock: normal.
        m_speed = p->dwSpeed != 0 ? p->dwSpeed : 1000;
        // Starts counting anew from the current frame. Otherwise the new speed would apply to the
        // time before it too: after 10 s at 25 frames a second, going from 1000 to 2000 would jump
        // from frame 250 to 500.
        anchor();
    }
    if ((flags & MCI_SET_AUDIO) != 0)
        m_audioOn = onOff == MCI_SET_ON;
    if ((flags & (MCI_DGV_SET_SPEED | MCI_SET_AUDIO)) != 0) {
        // startSound() looks at the new speed and audio switch itself: it stays silent at any
        // speed but 1000 or with audio off, and otherwise joins in at the current position.
        if (m_mode == Mode::Playing)
            startSound();
        else
            stopSound();
    }
    return 0;
}

MCIERROR MciVideoDevice::status(std::uint32_t flags, MCI_STATUS_PARMS* p)
{
    if ((flags & MCI_STATUS_ITEM) == 0)
        return MCIERR_MISSING_PARAMETER;
    // Without this a video that has run out since the last tick would still be reported as
    // playing, at an old position.
    advance();
    switch (p->dwItem) {
    case MCI_STATUS_LENGTH:
        p->dwReturn = fromFrames(length());
        return 0;
    case MCI_STATUS_POSITION:
        p->dwReturn = fromFrames(m_position);
        return 0;
    case MCI_STATUS_MODE:
        p->dwReturn = m_mode == Mode::Playing  ? MCI_MODE_PLAY
                      : m_mode == Mode::Paused ? MCI_MODE_PAUSE
                                               : MCI_MODE_STOP;
        return 0;
    case MCI_STATUS_TIME_FORMAT:
        p->dwReturn = m_timeFormat;
        return 0;
    case MCI_STATUS_READY:
    case MCI_STATUS_MEDIA_PRESENT:
        p->dwReturn = 1;
        return 0;
    case MCI_DGV_STATUS_SPEED:
        p->dwReturn = m_speed;
        return 0;
    case MCI_DGV_STATUS_AUDIO:
        // A file without sound has nothing to switch on.
        p->dwReturn = m_audioOn && m_voice ? MCI_ON : MCI_OFF;
        return 0;
    default:
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

// The source is the full picture size of the file and wins when several flags are set. Destination
// and window give the same rectangle, since the device keeps only one.
MCIERROR MciVideoDevice::where(std::uint32_t flags, MCI_DGV_RECT_PARMS* p) const
{
    if ((flags & MCI_DGV_WHERE_SOURCE) != 0) {
        p->rc = win::Rect{0, 0, m_decoder->width(), m_decoder->height()};
        return 0;
    }
    if ((flags & (MCI_DGV_WHERE_DESTINATION | MCI_DGV_WHERE_WINDOW)) != 0) {
        p->rc = win::Rect{m_destination.x(), m_destination.y(), m_destination.width(), m_destination.height()};
        return 0;
    }
    return MCIERR_MISSING_PARAMETER;
}

MCIERROR MciVideoDevice::put(std::uint32_t flags, const MCI_DGV_RECT_PARMS* p)
{
    if ((flags & MCI_DGV_PUT_SOURCE) != 0)
        return MCIERR_UNSUPPORTED_FUNCTION;
    if ((flags & (MCI_DGV_PUT_DESTINATION | MCI_DGV_PUT_WINDOW)) == 0 || (flags & MCI_DGV_RECT) == 0)
        return MCIERR_MISSING_PARAMETER;
    // The rectangle's right and bottom are its width and height.
    if (p->rc.right <= 0 || p->rc.bottom <= 0)
        return MCIERR_OUTOFRANGE;
    m_destination = QRect(p->rc.left, p->rc.top, p->rc.right, p->rc.bottom);
    // Forced, because the frame number has not changed and show() would otherwise skip the
    // drawing.
    show(true);
    return 0;
}

MCIERROR MciVideoDevice::window(std::uint32_t flags, const MCI_DGV_WINDOW_PARMS* p)
{
    if ((flags & (MCI_DGV_WINDOW_HWND | MCI_DGV_WINDOW_STATE)) == 0)
        return MCIERR_MISSING_PARAMETER;
    if ((flags & MCI_DGV_WINDOW_HWND) != 0 && p->hWnd != m_window) {
        // Clears the picture in the old window while m_window still points to it. A null window is
        // accepted and leaves the video without a place to draw.
        hideFrame();
        m_window = p->hWnd;
    }
    if ((flags & MCI_DGV_WINDOW_STATE) != 0) {
        // Any value but SW_HIDE makes the video visible. Hiding affects the picture alone; playing
        // and sound go on.
        m_visible = p->nCmdShow != SW_HIDE;
        if (!m_visible)
            hideFrame();
    }
    // Draws the current frame at once, even when paused or stopped, and does nothing if the video
    // is hidden or has no window.
    show(true);
    return 0;
}

} // namespace media
