#pragma once
// How video objects reach the video player (CMciVideo) and its host window
// (CVideoHostDlg), which live in the layers above. The player layer
// registers the real seam at start-up; tests register a fake. Without one,
// video objects have no player and their operations do nothing.
//
// The player calls mirror CMciVideo's operations of the same names; the
// host is the window the video shows in (null: none).

#include "model/GraphicObject.h"

#include <memory>
#include <string>

class QWidget;

class VideoSeam {
public:
    virtual ~VideoSeam() = default;

    virtual SeamPtr<CMciVideo> makePlayer() = 0;
    // A host window over `rect` (client coordinates of `parent`), created as
    // a child of `parent` and shown. ASSUMPTION: parent is not null.
    virtual SeamPtr<CVideoHostDlg> makeHost(QWidget* parent, const win::Rect& rect) = 0;

    // `file` is a Windows-form path with its tokens expanded.
    virtual int open(CMciVideo& player, const std::string& file, CVideoHostDlg* host, int x, int y) = 0;
    virtual void close(CMciVideo& player) = 0;
    virtual int play(CMciVideo& player, int repeat, int fullScreen) = 0;
    virtual void stop(CMciVideo& player) = 0;
    virtual void pause(CMciVideo& player) = 0;
    virtual void stepForward(CMciVideo& player, int frames) = 0;
    virtual void stepBack(CMciVideo& player, int frames) = 0;
    virtual void setSpeed(CMciVideo& player, int speed) = 0;
    virtual void setAudio(CMciVideo& player, int on) = 0;
};

// Null takes the seam away. Objects keep the players they were given: the
// players' own destroy functions close them.
void setVideoSeam(std::shared_ptr<VideoSeam> seam);
VideoSeam* videoSeam();
