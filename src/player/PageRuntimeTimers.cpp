// The page's two window timers at run time: the fade-out of objects and the
// stepping of a video while a skip button is held; and the repainting of the
// player window.

#include "model/Page.h"
#include "player/RunEffectWindow.h"

#include <QWidget>

#include <algorithm>
#include <unordered_set>

namespace {

// One set of timer functions shared by all pages, built on the first call. Until SetRunTimers
// fills it, starting and stopping timers does nothing.
CPage::RunTimers& runTimers()
{
    static CPage::RunTimers timers;
    return timers;
}

} // namespace

void CPage::SetRunTimers(RunTimers timers)
{
    runTimers() = std::move(timers);
}

void CPage::SetRunTimer(QWidget* pWnd, int id, int ms)
{
    if (pWnd != nullptr && runTimers().set)
        runTimers().set(pWnd, id, ms);
}

void CPage::KillRunTimer(QWidget* pWnd, int id)
{
    if (pWnd != nullptr && runTimers().kill)
        runTimers().kill(pWnd, id);
}

void CPage::InvalidateRun(QWidget* pWnd, const win::Rect& rect)
{
    // Normalized before the empty test, so a rectangle with swapped edges is still repainted.
    const win::Rect r = rect.normalized();
    if (pWnd == nullptr || r.isEmpty())
        return;
    pWnd->update(QRect(r.left, r.top, r.width(), r.height()));
}

void CPage::StartFade(QWidget* pWnd, CGraphicObject* pObject, double dStartLevel)
{
    // Groups met again through their members are not followed twice, so a
    // project whose groups name each other cannot recurse without end.
    std::unordered_set<const CGraphicObject*> seen;
    // The lambda receives itself as `self` so that it can recurse into groups. An object already
    // fading is skipped, so it is counted once in m_nFadeCount.
    const auto fade = [&](auto& self, CGraphicObject* object, double level) -> void {
        if (object == nullptr || object->m_bFading)
            return;
        if (object->m_nKind == KIND_GROUP && !object->m_members.empty()) {
            if (!seen.insert(object).second)
                return;
            for (const std::string& label : object->m_members) {
                // Members start from their own opacity; dStartLevel applies only when the object
                // passed in is not a group with members. Labels that match no object are skipped.
                if (CGraphicObject* member = FindObjectByLabel(label))
                    self(self, member, member->m_dOpacity);
            }
            return;
        }
        object->m_dSavedOpacity = object->m_dOpacity;
        object->m_dFadeLevel = level;
        object->m_bFading = 1;
        ++m_nFadeCount;
        SetRunTimer(pWnd, kFadeTimer, kFadePeriod);
    };
    fade(fade, pObject, dStartLevel);
}

void CPage::OnFadeTimer(QWidget* pWnd, int nIDEvent)
{
    if (nIDEvent == kFadeTimer) {
        // The timer is stopped on the tick after the last fade ended: that tick brings the count
        // to 0, and the next one finds it so.
        if (m_nFadeCount == 0)
            KillRunTimer(pWnd, kFadeTimer);
        RunEffectWindow window(pWnd);
        for (const std::unique_ptr<CGraphicObject>& object : m_pObjects) {
            // A result of 2 is taken as the end of one fade and lowers the count that StartFade
            // raised.
            if (object->FadeStep(&window) == 2) {
                m_nFadeCount = std::max(0, m_nFadeCount - 1);
                ShowObject(object.get(), 1, 0);
            }
        }
        return;
    }
    if (nIDEvent != kSkipTimer)
        return;
    // Skipping has ended or there is no video to step, so the timer is stopped instead of set
    // again.
    if (m_nSkipMode == SKIP_NONE || m_pSkipVideo == nullptr) {
        if (m_nSkipMode == SKIP_NONE)
            m_pSkipVideo = nullptr;
        KillRunTimer(pWnd, kSkipTimer);
        return;
    }
    if (m_nSkipMode == SKIP_BACKWARD)
        m_pSkipVideo->VideoStepBack(pWnd);
    else if (m_nSkipMode == SKIP_FORWARD)
        m_pSkipVideo->VideoStepForward(pWnd);
    else
        return;
    // Each tick shortens the wait by one millisecond down to kSkipMinInterval, so stepping speeds
    // up while skipping lasts. The timer is set again because the interval has changed.
    m_nSkipInterval = std::max(kSkipMinInterval, m_nSkipInterval - 1);
    SetRunTimer(pWnd, kSkipTimer, m_nSkipInterval);
}
