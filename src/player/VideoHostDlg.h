#pragma once
// The small modeless child window a video object's video plays in, placed
// over the object's rectangle in the player window. It never paints a
// background of its own, so nothing flashes over the video: only the frame
// the video device hands it is drawn.

#include "platform/media/video/VideoWindow.h"
#include "platform/win/WinTypes.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>

class CVideoHostDlg : public QWidget, public media::VideoWindow {
public:
    // The dialog template the window is made from: no controls, 52 x 41
    // dialog units, a child window, not visible.
    static constexpr int IDD = 194;

    // Callers pass no parent; Create gives it one.
    explicit CVideoHostDlg(QWidget* pParent = nullptr);
    ~CVideoHostDlg() override;

    // Keeps `rect` (client coordinates of `pParent`) and makes the window a
    // hidden child of `pParent` placed over it. 1 when made.
    int Create(QWidget* pParent, const win::Rect& rect);
    // Moves and sizes the window to the kept rectangle, keeping its place in
    // the stacking order; returns 1.
    int OnInitDialog();
    void DoDataExchange() {}

    void showVideoFrame(const QImage& frame, const QRect& where) override;
    // The frame on show, null without a video: stills are taken from here,
    // never from the screen.
    QImage currentFrame() const { return m_frame; }

    win::Rect m_rect;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_frame;
    QRect m_where;
};

// A shown host window over `rect` (client coordinates of `parent`), as a
// video object holds it: the window is a child of `parent`, which owns it
// and takes it along when it goes first; the handle then shows nothing. The
// handle's end destroys a window that is still there. Windows that run pages
// make their video hosts with it. ASSUMPTION: parent is not null.
std::unique_ptr<media::VideoWindow> makeVideoHost(QWidget* parent, const win::Rect& rect);
