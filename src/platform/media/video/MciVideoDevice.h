#pragma once
// The "avivideo" device of the Media Control Interface stand-in: one open
// video file, decoded with VideoDecoder and drawn into a VideoWindow, with
// its sound as a mixer voice. mciSendCommand hands it every open of that type
// and every command on an identifier it gave out.
//
//     MCI_DGV_OPEN_PARMS open;
//     open.lpstrDeviceType = "avivideo";
//     open.lpstrElementName = "/media/clip.avi";          // a native path
//     open.dwStyle = WS_CHILD | WS_VISIBLE;
//     open.hWndParent = window;                            // a VideoWindow
//     mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_DGV_OPEN_PARENT | MCI_DGV_OPEN_WS, &open);
//
// Commands: MCI_OPEN (with a file), MCI_CLOSE (the window loses the video), MCI_PLAY
// (MCI_FROM, MCI_TO, MCI_DGV_PLAY_REPEAT starts over from the first frame;
// full screen plays in the window), MCI_STOP (stays where it is), MCI_PAUSE,
// MCI_SEEK (MCI_TO, MCI_SEEK_TO_START, MCI_SEEK_TO_END; stops), MCI_STEP
// (MCI_DGV_STEP_FRAMES, MCI_DGV_STEP_REVERSE; pauses a playing video),
// MCI_SET (MCI_SET_TIME_FORMAT frames or milliseconds, MCI_SET_AUDIO for all
// channels, MCI_DGV_SET_SPEED), MCI_STATUS (length, position, mode, time
// format, ready, media present, speed, audio), MCI_WHERE (source,
// destination, window), MCI_PUT (destination or window, with MCI_DGV_RECT)
// and MCI_WINDOW (MCI_DGV_WINDOW_HWND, MCI_DGV_WINDOW_STATE).
//
// Positions run from 0 to the length; at the length the last frame shows.
// Playing follows app::videoClock() on a timer of the user-interface thread; the
// sound plays along at normal speed only. Calls come from that thread.

#include "platform/media/video/MciVideoTypes.h"

#include <QRect>

#include <cstdint>
#include <memory>

class QTimer;

namespace media {

class PcmVoice;
class VideoDecoder;

class MciVideoDevice {
public:
    // Speeds above this many thousandths are refused as out of range.
    static constexpr std::uint32_t kMaxSpeed = 100000;

    // Whether the command belongs to this device type.
    static bool claims(MCIDEVICEID device, std::uint32_t command, std::uint32_t flags, const void* params);
    static MCIERROR send(MCIDEVICEID device, std::uint32_t command, std::uint32_t flags, void* params);
    // The timer's work for every playing device at once: catch up with the
    // clock. Tests call it after moving their clock.
    static void advanceAll();
    // Called by a window that goes away: no device draws into it any more.
    static void detachWindow(const VideoWindow* window);

    MciVideoDevice(std::unique_ptr<VideoDecoder> decoder, VideoWindow* window, bool visible);
    ~MciVideoDevice();
    MciVideoDevice(const MciVideoDevice&) = delete;
    MciVideoDevice& operator=(const MciVideoDevice&) = delete;

    MCIERROR command(std::uint32_t command, std::uint32_t flags, void* params);

private:
    enum class Mode { Stopped, Playing, Paused };

    MCIERROR play(std::uint32_t flags, const MCI_PLAY_PARMS* p);
    MCIERROR seek(std::uint32_t flags, const MCI_SEEK_PARMS* p);
    MCIERROR step(std::uint32_t flags, const MCI_DGV_STEP_PARMS* p);
    MCIERROR set(std::uint32_t flags, const MCI_DGV_SET_PARMS* p);
    MCIERROR status(std::uint32_t flags, MCI_STATUS_PARMS* p);
    MCIERROR where(std::uint32_t flags, MCI_DGV_RECT_PARMS* p) const;
    MCIERROR put(std::uint32_t flags, const MCI_DGV_RECT_PARMS* p);
    MCIERROR window(std::uint32_t flags, const MCI_DGV_WINDOW_PARMS* p);

    void advance();
    // Ends playing or pausing where the video stands.
    void halt(Mode mode);
    void anchor();
    void show(bool force);
    void hideFrame();
    void startSound();
    void stopSound();
    std::int64_t length() const;
    // Times in the open's time format, to frames and back.
    std::int64_t toFrames(std::uint32_t time) const;
    std::uint32_t fromFrames(std::int64_t frame) const;

    std::unique_ptr<VideoDecoder> m_decoder;
    VideoWindow* m_window = nullptr;
    bool m_visible = false;
    QRect m_destination;
    std::uint32_t m_timeFormat = MCI_FORMAT_MILLISECONDS;
    Mode m_mode = Mode::Stopped;
    std::int64_t m_position = 0;
    std::int64_t m_end = 0;
    bool m_repeat = false;
    std::uint32_t m_speed = 1000;
    bool m_audioOn = true;
    // Where playing took off: the clock's time and the frame.
    std::int64_t m_anchorMs = 0;
    std::int64_t m_anchorFrame = 0;
    std::int64_t m_shownFrame = -1;
    std::unique_ptr<QTimer> m_timer;
    std::unique_ptr<PcmVoice> m_voice;
    bool m_holdsOutput = false;
};

} // namespace media
