// What a press does to the click targets of the pressed object: show, hide
// or invert them now or at release, or drive a video.

#include "model/PageManager.h"

#include "model/runtime/RunCalls.h"

namespace model {

namespace {

// Before a video plays, steps or changes speed: DirectSound gives way to a
// video with sound, and every other video of the page closes.
void prepareVideo(CPage& page, CGraphicObject& video, CPageManager* manager)
{
    if (video.m_nStyle == 1 && manager != nullptr)
        manager->SuspendDirectSound();
    page.StopOtherVideos(&video);
}

void resumeSound(CPageManager* manager)
{
    if (manager != nullptr)
        manager->ResumeDirectSound();
}

} // namespace

void CPage::RunClickAction(RunWindow* pWnd, CGraphicObject& hit, int which, CPageManager* pManager)
{
    const bool first = which == 1;
    const std::string& label = first ? hit.m_strClickTarget1 : hit.m_strClickTarget2;
    if (label.empty())
        return;
    CGraphicObject* target = FindObjectByLabel(label);
    if (target == nullptr)
        return;
    CGraphicObject*& pending = first ? m_pPendingHide1 : m_pPendingHide2;
    const std::int32_t action = first ? hit.m_nClickAction1 : hit.m_nClickAction2;
    switch (action) {
    case ACT_SHOWHIDE:
        ShowObject(target, 0, 0);
        pending = target;
        break;
    case ACT_SHOW:
        ShowObject(target, 0, 0);
        pending = nullptr;
        break;
    case ACT_HIDE:
        // Target 1 of an object that also names a target 2 hides at once;
        // otherwise the target hides at release.
        if (first && !hit.m_strClickTarget2.empty()) {
            ShowObject(target, 1, 0);
            pending = nullptr;
        } else {
            pending = target;
        }
        break;
    case ACT_INVERT:
        // The target's own flag: a group's members keep theirs.
        if (target->m_nKind == KIND_GROUP)
            target->m_bHidden = target->m_bHidden ? 0 : 1;
        else
            ShowObject(target, target->m_bHidden ? 0 : 1, 0);
        pending = nullptr;
        break;
    case ACT_VIDEOPLAY:
        prepareVideo(*this, *target, pManager);
        target->VideoPlay(pWnd);
        return;
    case ACT_VIDEOSTOP:
        target->VideoStop(pWnd);
        resumeSound(pManager);
        return;
    case ACT_VIDEOPAUSE:
        target->VideoPause(pWnd);
        resumeSound(pManager);
        return;
    case ACT_VIDEOSKIPFW:
    case ACT_VIDEOSKIPBW:
        prepareVideo(*this, *target, pManager);
        (action == ACT_VIDEOSKIPFW) ? target->VideoStepForward(pWnd) : target->VideoStepBack(pWnd);
        m_nSkipMode = action == ACT_VIDEOSKIPFW ? SKIP_FORWARD : SKIP_BACKWARD;
        m_nSkipInterval = kSkipInterval;
        m_pSkipVideo = target;
        runtime::setTimer(pWnd, kSkipTimer, kSkipFirstPeriod);
        return;
    case ACT_VIDEOFAST:
    case ACT_VIDEOSLOW:
        prepareVideo(*this, *target, pManager);
        (action == ACT_VIDEOFAST) ? target->VideoPlayFast(pWnd) : target->VideoPlaySlow(pWnd);
        return;
    default:
        return;
    }
    // Target 1 hides a shown mouse-over target, which stays recorded so that
    // a release over the same object can bring it back.
    win::Rect dirty = runtime::repaintRect(*this, *target);
    if (first && m_pShownTarget != nullptr) {
        ShowObject(m_pShownTarget, 1, 0);
        dirty = dirty.united(runtime::repaintRect(*this, *m_pShownTarget));
    }
    if (!dirty.isEmpty())
        runtime::invalidate(pWnd, dirty.inflated(1, 1));
}

} // namespace model
