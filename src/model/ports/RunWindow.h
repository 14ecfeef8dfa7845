#pragma once
// A window that runs pages: the player window, and the editing view. Page
// pixels are its client pixels (pages are drawn at its client origin). The
// run-time calls of pages, of the page manager and of video objects take the
// window they run in; a null window repaints nothing, runs no timer, hosts no
// video and closes nothing.
//
// From EffectWindow: invalidate() marks a rectangle of page pixels for
// repainting; deviceContext() is the context new bitmaps are made
// compatible with.

#include "model/GraphicObject.h"

#include <memory>

namespace media {
class SoundNotifyWindow;
class VideoWindow;
} // namespace media

namespace model {

class RunWindow : public CGraphicObject::EffectWindow {
public:
    // Window timer `id` (CPage::kSkipTimer or CPage::kFadeTimer) every `ms`
    // milliseconds; setting a timer that runs restarts its period. The window
    // hands every tick to its current page's CPage::OnFadeTimer.
    virtual void setRunTimer(int id, int ms) = 0;
    virtual void killRunTimer(int id) = 0;

    // A child window over `rect` (page pixels) that a video plays in, shown.
    // The object that asked holds the returned host; the window owns what it
    // puts on screen, so a host that outlives its window shows nothing.
    virtual std::unique_ptr<media::VideoWindow> createVideoHost(const win::Rect& rect) = 0;

    // What the pages' wave players post their notifications to, and what
    // DirectSound cooperates with; null for none.
    virtual media::SoundNotifyWindow* soundWindow() = 0;

    // The exit command: the window closes through its normal close path.
    virtual void closeWindow() = 0;
};

} // namespace model
