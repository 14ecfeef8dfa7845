/*
 * Plays a video inside a dialog and, on OK, turns the frame on show into a still of three bytes
 * per pixel. OnInitDialog opens m_strFile with the dialog as the player's window, so the file name
 * must be set before the dialog is shown. Frames arrive through showVideoFrame, which keeps the
 * image and its rectangle; paintEvent and CaptureScreenRect both draw from that pair, so the still
 * matches what the dialog paints. The button handlers only steer the player.
 */
#include "editor/dialogs/VideoImportDlg.h"

#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "imaging/ImageLib.h"
#include "platform/framework/Document.h"
#include "platform/gdi/Bitmap.h"
#include "platform/services/UiServices.h"
#include "platform/win/MemoryBlock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <new>

namespace editor {

namespace {

using namespace app;

// The gap between the separator line and the video, and what the dialog
// keeps right of the video.
constexpr int kVideoGap = 5;
// The test for widening adds kVideoGap, the new width adds this: with the video at x 10 and 320
// wide, a dialog narrower than 335 becomes 340 wide.
constexpr int kRightMargin = 10;
constexpr int kNormalSpeed = 1000;

// The separator also serves layout: OnInitDialog takes the video's left edge and top from its
// geometry.
constexpr DialogControl kControls[] = {
    imageButton(IDC_VIDEO_PLAY, 7, 7, 18, 16),
    imageButton(IDC_VIDEO_PAUSE, 27, 7, 18, 16),
    imageButton(IDC_VIDEO_STOP, 47, 7, 18, 16),
    imageButton(IDC_VIDEO_SKIP_BACKWARD, 67, 7, 18, 16),
    imageButton(IDC_VIDEO_SKIP_FORWARD, 87, 7, 18, 16),
    defPushButton("OK", IDOK, 113, 7, 32, 14),
    pushButton("Cancel", IDCANCEL, 149, 7, 32, 14),
    pushButton("Help", IDC_HELP, 185, 7, 25, 14),
    ltext("Note: Capturing the still image doesn't work under Windows98", 7, 27, 203, 8),
    {ControlKind::Separator, IDC_VIDEO_LINE, "", 7, 39, 203, 1, 0, 0},
};

// The screen the capture is limited to: the whole desktop.
QRect screenArea()
{
    // Without a primary screen the rectangle is invalid, and CaptureScreenRect then skips the
    // limiting.
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

} // namespace

CVideoImportDlg::CVideoImportDlg()
    : app::Dialog(IDD_VIDEO_IMPORT, QStringLiteral("Video Import and capturing Still Image"), 217, 45)
{
    createControls(kControls);
    OnClicked(IDC_VIDEO_PLAY, [this] { OnPlay(); });
    OnClicked(IDC_VIDEO_PAUSE, [this] { OnPause(); });
    OnClicked(IDC_VIDEO_STOP, [this] { OnStop(); });
    OnClicked(IDC_VIDEO_SKIP_FORWARD, [this] { OnSkipForward(); });
    OnClicked(IDC_VIDEO_SKIP_BACKWARD, [this] { OnSkipBackward(); });
}

CVideoImportDlg::~CVideoImportDlg()
{
    // Covers the ways out that bypass OnOK. It has to happen in the body: m_video is declared
    // before m_frame and m_where, so its own destructor runs after they are gone.
    m_video.Close();
}

bool CVideoImportDlg::OnInitDialog()
{
    app::Dialog::OnInitDialog();
    setUpBitmapButton(IDC_VIDEO_PLAY, IDB_VIDEO_PLAY, QStringLiteral("Play"));
    setUpBitmapButton(IDC_VIDEO_PAUSE, IDB_VIDEO_PAUSE, QStringLiteral("Pause"));
    setUpBitmapButton(IDC_VIDEO_STOP, IDB_VIDEO_STOP, QStringLiteral("Stop"));
    setUpBitmapButton(IDC_VIDEO_SKIP_BACKWARD, IDB_VIDEO_SKIP_BACKWARD, QStringLiteral("Skip Backward"));
    setUpBitmapButton(IDC_VIDEO_SKIP_FORWARD, IDB_VIDEO_SKIP_FORWARD, QStringLiteral("Skip Forward"));

    const QWidget* line = getDlgItem(IDC_VIDEO_LINE);
    m_nVideoLeft = line ? line->geometry().left() : 0;
    m_nVideoTop = (line ? line->geometry().top() : 0) + kVideoGap;
    if (!m_video.Open(m_strFile, this, m_nVideoLeft, m_nVideoTop)) {
        ui().messageBox(QStringLiteral("Could not open the video."), QStringLiteral("Error"), MB_OK | MB_ICONSTOP);
        endDialog(IDCANCEL);
        return true;
    }
    // The source size is kept apart because a successful capture overwrites m_nVideoWidth and
    // m_nVideoHeight with the still's size.
    m_nSourceWidth = m_nVideoWidth = m_video.GetSourceWidth();
    m_nSourceHeight = m_nVideoHeight = m_video.GetSourceHeight();
    // The dialog's client area grows to hold the video below the line.
    if (width() < m_nVideoLeft + m_nVideoWidth + kVideoGap)
        setFixedWidth(m_nVideoLeft + m_nVideoWidth + kRightMargin);
    setFixedHeight(height() + m_nVideoHeight);
    // The first frame shows.
    m_video.StepForward(1);
    m_video.StepBack(1);
    return true;
}

void CVideoImportDlg::showVideoFrame(const QImage& frame, const QRect& where)
{
    // The old area is repainted too, so a smaller or moved frame leaves no remains: 320x240
    // followed by 160x120 at the same corner repaints 320x240. A null frame empties m_where, which
    // erases the old picture.
    const QRect old = m_where;
    m_frame = frame;
    m_where = frame.isNull() ? QRect() : where;
    update(old.united(m_where));
}

void CVideoImportDlg::paintEvent(QPaintEvent* event)
{
    app::Dialog::paintEvent(event);
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(m_where, m_frame);
}

void CVideoImportDlg::OnPlay()
{
    m_video.SetSpeed(kNormalSpeed);
    m_video.Play(0, 0);
}

void CVideoImportDlg::OnPause()
{
    m_video.Pause();
}

void CVideoImportDlg::OnStop()
{
    m_video.Stop();
}

void CVideoImportDlg::OnSkipForward()
{
    m_video.StepForward(1);
}

void CVideoImportDlg::OnSkipBackward()
{
    m_video.StepBack(1);
}

void CVideoImportDlg::OnOK()
{
    // CaptureScreenRect wants screen pixels with right and bottom exclusive: a left edge at 100
    // and a width of 320 give a right edge of 420.
    const QPoint topLeft = mapToGlobal(QPoint(m_nVideoLeft, m_nVideoTop));
    const win::Rect rect{topLeft.x(), topLeft.y(), topLeft.x() + m_nVideoWidth, topLeft.y() + m_nVideoHeight};
    // Asked before Close, while the file is still open.
    m_bHasAudio = m_video.HasAudio();
    // The dialog ends with IDOK whatever this returns; an empty m_pStill tells the opener that
    // there is no still.
    CaptureScreenRect(rect);
    m_video.Close();
    endDialog(IDOK);
}

int CVideoImportDlg::CaptureScreenRect(const win::Rect& rect)
{
    // The handed-in still goes whatever happens: a failed capture leaves
    // none rather than the old one.
    m_pStill.clear();
    if (rect.isEmpty())
        return 0;
    // Whatever is pending draws first, so the frame on show is the current one.
    QCoreApplication::processEvents();
    // QRect's right() and bottom() name the last pixel inside, hence the + 1 below: a desktop 1920
    // wide from 0 has right() 1919 and limits 1800..2120 to 1800..1920.
    const QRect screen = screenArea();
    win::Rect limited = rect;
    if (screen.isValid())
        limited = rect.intersected({screen.left(), screen.top(), screen.right() + 1, screen.bottom() + 1});
    if (limited.isEmpty())
        return 0;

    // The part of the dialog's video area that lies on the screen, as the
    // dialog draws it.
    QImage shown(limited.width(), limited.height(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels; whatever the frame does not cover stays black.
    shown.fill(Qt::black);
    if (!m_frame.isNull()) {
        // Shifts the frame so that the limited corner lands on the still's (0, 0). With the dialog
        // at screen x -50 and the video at x 10 in it, limited.left is 0, origin.x 50 and the
        // frame is drawn at -40, dropping its 40 off-screen columns.
        const QPoint origin = mapFromGlobal(QPoint(limited.left, limited.top));
        QPainter painter(&shown);
        painter.drawImage(m_where.translated(-origin), m_frame);
    }
    auto bitmap = gdi::Bitmap::fromImage(shown);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Fills width and height, which the next line needs for the byte count; 120x240 makes 86400.
    win::UniqueBlock block(bitmap ? ImgFromBitmap(bitmap.get(), &width, &height, nullptr) : nullptr);
    std::vector<std::uint8_t> still = win::takeBlockBytes(std::move(block), std::size_t(width) * height * 3);
    if (still.empty())
        return 0;
    m_pStill = std::move(still);
    m_nVideoWidth = std::int32_t(width);
    m_nVideoHeight = std::int32_t(height);
    return 1;
}

} // namespace editor
