#include "player/VideoHostDlg.h"

#include "model/VideoSeam.h"
#include "playback/MciVideo.h"

#include <QPainter>

#include <set>

namespace {

// 52 x 41 dialog units in the dialog font's base units (6 x 13 pixels).
constexpr int kTemplateWidth = 52 * 6 / 4;
constexpr int kTemplateHeight = 41 * 13 / 8;

// The host windows alive now. A host is a child of the player window, which
// deletes it when it goes first; the object's destroy function must not.
std::set<const CVideoHostDlg*>& liveHosts()
{
    static std::set<const CVideoHostDlg*> hosts;
    return hosts;
}

} // namespace

CVideoHostDlg::CVideoHostDlg(QWidget* pParent) : QWidget(pParent)
{
    // The window's background is never erased over the video.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    resize(kTemplateWidth, kTemplateHeight);
    hide();
    liveHosts().insert(this);
}

CVideoHostDlg::~CVideoHostDlg()
{
    liveHosts().erase(this);
}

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


class PlayerVideoSeam : public VideoSeam {
public:
    SeamPtr<CMciVideo> makePlayer() override
    {
        return SeamPtr<CMciVideo>(new CMciVideo, [](CMciVideo* player) { delete player; });
    }
    SeamPtr<CVideoHostDlg> makeHost(QWidget* parent, const win::Rect& rect) override
    {
        auto* host = new CVideoHostDlg;
        host->Create(parent, rect);
        host->show();
        return SeamPtr<CVideoHostDlg>(host, [](CVideoHostDlg* h) {
            if (liveHosts().count(h) != 0)
                delete h;
        });
    }
    int open(CMciVideo& player, const std::string& file, CVideoHostDlg* host, int x, int y) override
    {
        return player.Open(file, host, x, y);
    }
    void close(CMciVideo& player) override { player.Close(); }
    int play(CMciVideo& player, int repeat, int fullScreen) override { return player.Play(repeat, fullScreen); }
    void stop(CMciVideo& player) override { player.Stop(); }
    void pause(CMciVideo& player) override { player.Pause(); }
    void stepForward(CMciVideo& player, int frames) override { player.StepForward(frames); }
    void stepBack(CMciVideo& player, int frames) override { player.StepBack(frames); }
    void setSpeed(CMciVideo& player, int speed) override { player.SetSpeed(speed); }
    void setAudio(CMciVideo& player, int on) override { player.SetAudio(on); }
};

} // namespace

void registerVideoSeam()
{
    setVideoSeam(std::make_shared<PlayerVideoSeam>());
}
