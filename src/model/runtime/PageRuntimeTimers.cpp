// The page's two window timers at run time: the fade-out of objects and the
// stepping of a video while a skip button is held.

#include "model/Page.h"

#include "model/runtime/RunCalls.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace model {

void CPage::StartFade(RunWindow* pWnd, CGraphicObject* pObject, double dStartLevel)
{
    // Groups met again through their members are not followed twice, so a
    // project whose groups name each other cannot go round without end; the
    // objects still to do, each with the level it fades from, are kept here,
    // not on the stack, however deep the groups are nested.
    std::unordered_set<const CGraphicObject*> seen;
    std::vector<std::pair<CGraphicObject*, double>> pending{{pObject, dStartLevel}};
    while (!pending.empty()) {
        const auto [object, level] = pending.back();
        pending.pop_back();
        if (object == nullptr || object->m_bFading)
            continue;
        if (object->m_nKind == KIND_GROUP && !object->m_members.empty()) {
            if (!seen.insert(object).second)
                continue;
            for (auto it = object->m_members.rbegin(); it != object->m_members.rend(); ++it) {
                if (CGraphicObject* member = FindObjectByLabel(*it))
                    pending.emplace_back(member, member->m_dOpacity);
            }
            continue;
        }
        object->m_dSavedOpacity = object->m_dOpacity;
        object->m_dFadeLevel = level;
        object->m_bFading = 1;
        ++m_nFadeCount;
        runtime::setTimer(pWnd, kFadeTimer, kFadePeriod);
    }
}

void CPage::OnFadeTimer(RunWindow* pWnd, int nIDEvent)
{
    if (nIDEvent == kFadeTimer) {
        if (m_nFadeCount == 0)
            runtime::killTimer(pWnd, kFadeTimer);
        for (const std::unique_ptr<CGraphicObject>& object : m_pObjects) {
            if (object->FadeStep(pWnd) == 2) {
                m_nFadeCount = std::max(0, m_nFadeCount - 1);
                ShowObject(object.get(), 1, 0);
            }
        }
        return;
    }
    if (nIDEvent != kSkipTimer)
        return;
    if (m_nSkipMode == SKIP_NONE || m_pSkipVideo == nullptr) {
        if (m_nSkipMode == SKIP_NONE)
            m_pSkipVideo = nullptr;
        runtime::killTimer(pWnd, kSkipTimer);
        return;
    }
    if (m_nSkipMode == SKIP_BACKWARD)
        m_pSkipVideo->VideoStepBack(pWnd);
    else if (m_nSkipMode == SKIP_FORWARD)
        m_pSkipVideo->VideoStepForward(pWnd);
    else
        return;
    m_nSkipInterval = std::max(kSkipMinInterval, m_nSkipInterval - 1);
    runtime::setTimer(pWnd, kSkipTimer, m_nSkipInterval);
}

} // namespace model
