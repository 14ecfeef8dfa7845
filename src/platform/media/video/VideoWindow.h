#pragma once
// The window a video device draws into: the stand-in for the child window the
// platform's video device makes inside a given parent. The device hands it
// each decoded frame and where it goes; the window keeps the last one and
// shows it when it paints.
//
// Calls come from the user-interface thread. A window that goes away first
// detaches itself from every device that draws into it.

class QImage;
class QRect;

namespace media {

class VideoWindow {
public:
    VideoWindow() = default;
    virtual ~VideoWindow();
    VideoWindow(const VideoWindow&) = delete;
    VideoWindow& operator=(const VideoWindow&) = delete;

    // The frame to show at `where` (client coordinates, scaled to it); a null
    // image takes the video away.
    virtual void showVideoFrame(const QImage& frame, const QRect& where) = 0;
};

} // namespace media
