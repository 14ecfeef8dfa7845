// The run-time video operations of graphic objects: the click actions and
// the skip timer of a page drive them through the registered VideoSeam.

#include "model/GraphicObject.h"

#include "core/PathTokens.h"
#include "model/VideoSeam.h"

#include <algorithm>
#include <climits>

namespace {

// The seam, with the object's player made when it has none; null when there
// is no player.
VideoSeam* playerSeam(CGraphicObject& object)
{
    object.EnsureVideoPlayer();
    return object.m_pVideo ? videoSeam() : nullptr;
}

// The player and its host window ready, and the video open in the host at
// its origin (an open player stays as it is). False when there is no player
// or the file cannot be opened; a host window made for it stays.
bool openVideo(CGraphicObject& object, QWidget* pParent)
{
    VideoSeam* seam = playerSeam(object);
    if (seam == nullptr)
        return false;
    object.EnsureVideoHost(pParent);
    return seam->open(*object.m_pVideo, object.ExpandPathTokens(object.m_strText), object.m_pVideoHost.get(), 0, 0)
           != 0;
}

int playAt(CGraphicObject& object, QWidget* pParent, std::int64_t speed)
{
    if (!openVideo(object, pParent))
        return 0;
    VideoSeam& seam = *videoSeam();
    seam.setSpeed(*object.m_pVideo, int(std::clamp<std::int64_t>(speed, INT_MIN, INT_MAX)));
    seam.setAudio(*object.m_pVideo, object.m_nStyle == 1 ? 1 : 0);
    seam.play(*object.m_pVideo, object.m_nVariant == 1 ? 1 : 0, 0);
    return 1;
}

} // namespace

void CGraphicObject::EnsureVideoPlayer()
{
    if (m_nKind != KIND_VIDEO || m_pVideo)
        return;
    if (VideoSeam* seam = videoSeam())
        m_pVideo = seam->makePlayer();
}

void CGraphicObject::EnsureVideoHost(QWidget* pParent)
{
    if (m_pVideoHost || pParent == nullptr)
        return;
    if (VideoSeam* seam = videoSeam())
        m_pVideoHost = seam->makeHost(pParent, m_rect);
}

int CGraphicObject::VideoPlay(QWidget* pParent)
{
    return playAt(*this, pParent, m_nVideoSpeed);
}

int CGraphicObject::VideoPlayFast(QWidget* pParent)
{
    // In 64 bits, so a stored speed near the limit cannot overflow.
    return playAt(*this, pParent, std::int64_t(m_nVideoSpeed) * 2);
}

int CGraphicObject::VideoPlaySlow(QWidget* pParent)
{
    return playAt(*this, pParent, m_nVideoSpeed / 2);
}

int CGraphicObject::VideoStepForward(QWidget* pParent)
{
    if (!openVideo(*this, pParent))
        return 0;
    videoSeam()->stepForward(*m_pVideo, 1);
    return 1;
}

int CGraphicObject::VideoStepBack(QWidget* pParent)
{
    if (!openVideo(*this, pParent))
        return 0;
    videoSeam()->stepBack(*m_pVideo, 1);
    return 1;
}

int CGraphicObject::VideoStop(QWidget* pParent)
{
    VideoSeam* seam = playerSeam(*this);
    if (seam == nullptr)
        return 0;
    seam->stop(*m_pVideo);
    VideoClose();
    return 1;
}

int CGraphicObject::VideoPause(QWidget* pParent)
{
    VideoSeam* seam = playerSeam(*this);
    if (seam == nullptr)
        return 0;
    seam->pause(*m_pVideo);
    return 1;
}

void CGraphicObject::VideoClose()
{
    if (m_pVideo) {
        if (VideoSeam* seam = videoSeam())
            seam->close(*m_pVideo);
    }
    m_pVideoHost.reset();
}

std::string CGraphicObject::ExpandPathTokens(const std::string& strPath) const
{
    return core::ExpandPathTokens(strPath);
}
