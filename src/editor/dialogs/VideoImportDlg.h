#pragma once
// "Video Import and capturing Still Image": plays the chosen AVI file in the
// dialog, below its separator line, with play, pause, stop and frame-step
// buttons; the dialog grows to hold the video. OK takes the frame on show as
// the still image. The still comes from the decoded frame that the dialog
// shows, never from the screen, so a window over the dialog is not
// captured; only the part of the video that lies on the screen is taken.

#include "platform/framework/Dialog.h"
#include "platform/media/video/VideoWindow.h"
#include "platform/win/WinTypes.h"
#include "playback/MciVideo.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

class CVideoImportDlg : public app::Dialog, public media::VideoWindow {
public:
    CVideoImportDlg();
    ~CVideoImportDlg() override;

    // Takes the frame on show within the rectangle (screen pixels) as the
    // still; 0 for an empty rectangle, one that misses the screen or no
    // memory (the still is then empty).
    int CaptureScreenRect(const win::Rect& rect);

    void OnPlay();
    void OnPause();
    void OnStop();
    void OnSkipForward();
    void OnSkipBackward();

    // media::VideoWindow
    void showVideoFrame(const QImage& frame, const QRect& where) override;

    CMciVideo m_video;
    // Windows form, as the player opens it.
    std::string m_strFile;
    // The video's size; after a capture the still's.
    std::int32_t m_nVideoWidth = 0;
    std::int32_t m_nVideoHeight = 0;
    std::int32_t m_nVideoLeft = 0;
    std::int32_t m_nVideoTop = 0;
    std::int32_t m_bHasAudio = 0;
    // The still (an RgbBuffer of m_nVideoWidth x m_nVideoHeight): the
    // opener hands the object's current one in and takes the result back.
    std::vector<std::uint8_t> m_pStill;
    // The video's own frame size.
    std::int32_t SourceWidth() const { return m_nSourceWidth; }
    std::int32_t SourceHeight() const { return m_nSourceHeight; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    QRect m_where;
    std::int32_t m_nSourceWidth = 0;
    std::int32_t m_nSourceHeight = 0;
};

} // namespace editor
