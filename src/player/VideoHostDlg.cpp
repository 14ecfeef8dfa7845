#include "player/VideoHostDlg.h"

#include <QPainter>
#include <QPointer>

namespace {

// 52 x 41 dialog units in the dialog font's base units (6 x 13 pixels).
constexpr int kTemplateWidth = 52 * 6 / 4;
constexpr int kTemplateHeight = 41 * 13 / 8;

} // namespace

CVideoHostDlg::CVideoHostDlg(QWidget* pParent) : QWidget(pParent)
{
    // The window's background is never erased over the video.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    resize(kTemplateWidth, kTemplateHeight);
    hide();
}

CVideoHostDlg::~CVideoHostDlg() = default;

int CVideoHostDlg::Create(QWidget* pParent, const win::Rect& rect)
{
    m_rect = rect;
    setParent(pParent);
    hide();
    return OnInitDialog();
}

int CVideoHostDlg::OnInitDialog()
{
    // Moving a child does not change where it stands among its siblings.
    setGeometry(m_rect.left, m_rect.top, m_rect.width(), m_rect.height());
    return 1;
}

void CVideoHostDlg::showVideoFrame(const QImage& frame, const QRect& where)
{
    const QRect old = m_where;
    m_frame = frame;
    m_where = where;
    update(old.united(where));
}

void CVideoHostDlg::paintEvent(QPaintEvent*)
{
    if (m_frame.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(m_where, m_frame);
}

namespace {

// What a video object holds of its host window.
class VideoHostHandle final : public media::VideoWindow {
public:
    explicit VideoHostHandle(CVideoHostDlg* host) : m_host(host) {}
    ~VideoHostHandle() override
    {
        // The window is the parent's child: deleting it takes it off the parent.
        delete m_host.data();
    }
    void showVideoFrame(const QImage& frame, const QRect& where) override
    {
        if (m_host)
            m_host->showVideoFrame(frame, where);
    }

private:
    QPointer<CVideoHostDlg> m_host;
};

} // namespace

std::unique_ptr<media::VideoWindow> makeVideoHost(QWidget* parent, const win::Rect& rect)
{
    auto* host = new CVideoHostDlg;
    host->Create(parent, rect);
    host->show();
    return std::make_unique<VideoHostHandle>(host);
}
