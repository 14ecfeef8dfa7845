// The run-time video operations of graphic objects: the click actions and
// the skip timer of a page drive them.

#include "model/GraphicObject.h"

#include "core/PathTokens.h"
#include "model/ports/RunWindow.h"

#include <algorithm>
#include <climits>

namespace model {

namespace {

// The player and its host window ready, and the video open in the host at
// its origin (an open player stays as it is). False when there is no player
// or the file cannot be opened; a host window made for it stays.
bool openVideo(CGraphicObject& object, RunWindow* pParent)
{
    object.EnsureVideoPlayer();
    if (!object.m_pVideo)
        return false;
    object.EnsureVideoHost(pParent);
    return object.m_pVideo->Open(object.ExpandPathTokens(object.m_strText), object.m_pVideoHost.get(), 0, 0) != 0;
}

int playAt(CGraphicObject& object, RunWindow* pParent, std::int64_t speed)
{
    if (!openVideo(object, pParent))
        return 0;
    CMciVideo& video = *object.m_pVideo;
    video.SetSpeed(int(std::clamp<std::int64_t>(speed, INT_MIN, INT_MAX)));
    video.SetAudio(object.m_nStyle == 1 ? 1 : 0);
    video.Play(object.m_nVariant == 1 ? 1 : 0, 0);
    return 1;
}

} // namespace

void CGraphicObject::EnsureVideoPlayer()
{
    if (m_nKind == KIND_VIDEO && !m_pVideo)
        m_pVideo = std::make_unique<CMciVideo>();
}

void CGraphicObject::EnsureVideoHost(RunWindow* pParent)
{
    if (!m_pVideoHost && pParent != nullptr)
        m_pVideoHost = pParent->createVideoHost(m_rect);
}

int CGraphicObject::VideoPlay(RunWindow* pParent)
{
    return playAt(*this, pParent, m_nVideoSpeed);
}

int CGraphicObject::VideoPlayFast(RunWindow* pParent)
{
    // In 64 bits, so a stored speed near the limit cannot overflow.
    return playAt(*this, pParent, std::int64_t(m_nVideoSpeed) * 2);
}

int CGraphicObject::VideoPlaySlow(RunWindow* pParent)
{
    return playAt(*this, pParent, m_nVideoSpeed / 2);
}

int CGraphicObject::VideoStepForward(RunWindow* pParent)
{
    if (!openVideo(*this, pParent))
        return 0;
    m_pVideo->StepForward(1);
    return 1;
}

int CGraphicObject::VideoStepBack(RunWindow* pParent)
{
    if (!openVideo(*this, pParent))
        return 0;
    m_pVideo->StepBack(1);
    return 1;
}

int CGraphicObject::VideoStop(RunWindow*)
{
    EnsureVideoPlayer();
    if (!m_pVideo)
        return 0;
    m_pVideo->Stop();
    VideoClose();
    return 1;
}

int CGraphicObject::VideoPause(RunWindow*)
{
    EnsureVideoPlayer();
    if (!m_pVideo)
        return 0;
    m_pVideo->Pause();
    return 1;
}

void CGraphicObject::VideoClose()
{
    if (m_pVideo)
        m_pVideo->Close();
    m_pVideoHost.reset();
}

std::string CGraphicObject::ExpandPathTokens(const std::string& strPath) const
{
    return core::ExpandPathTokens(strPath);
}

} // namespace model
