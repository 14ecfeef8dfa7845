// Showing and hiding objects at run time, entering a page, and the page's
// videos.

#include "model/PageManager.h"

#include <unordered_set>

void CPage::ShowObject(CGraphicObject* pObject, std::int32_t bHide, std::int32_t bAlsoInitial)
{
    // Groups met again through their members are not followed twice, so a
    // project whose groups name each other cannot recurse without end.
    std::unordered_set<const CGraphicObject*> seen;
    const auto show = [&](auto& self, CGraphicObject* object) -> void {
        if (object == nullptr)
            return;
        if (object->m_nKind == KIND_GROUP) {
            if (!seen.insert(object).second)
                return;
            for (const std::string& label : object->m_members)
                self(self, FindObjectByLabel(label));
            if (object->m_members.empty())
                return;
        } else if (!bHide && object->m_bFading) {
            object->m_dOpacity = object->m_dSavedOpacity;
            object->m_bFading = 0;
            if (m_nFadeCount > 0)
                --m_nFadeCount;
        }
        object->m_bHidden = bHide;
        if (bAlsoInitial)
            object->m_bHiddenInitial = bHide;
    };
    show(show, pObject);
}

// The window repaints the page it enters itself.
void CPage::OnRunEnter(RunWindow*, CPageManager* pManager)
{
    if (pManager != nullptr) {
        pManager->ResumeDirectSound();
        if (!m_strWave.empty() && pManager->IsDirectSoundActive())
            pManager->PlayBackgroundSound(ExpandPathTokens(m_strWave), m_bLoopWave);
        pManager->PlayCDTrack(m_nCDTrack);
    }
    if (COXSound::CanPlay())
        m_sound.Stop();
    m_pHoverObject = nullptr;
    m_pPendingHide1 = nullptr;
    m_pPendingHide2 = nullptr;
    m_pShownTarget = nullptr;
    m_pPressedObject = nullptr;
    m_bButtonDown = 0;
    for (const std::unique_ptr<CGraphicObject>& object : m_pObjects) {
        object->SetState(OBJSTATE_NORMAL);
        object->m_bHidden = object->m_bHiddenInitial;
    }
}

void CPage::StopOtherVideos(CGraphicObject* pExcept)
{
    for (const std::unique_ptr<CGraphicObject>& object : m_pObjects) {
        if (object->m_nKind == KIND_VIDEO && object.get() != pExcept)
            object->VideoClose();
    }
}

void CPage::CloseVideos()
{
    for (const std::unique_ptr<CGraphicObject>& object : m_pObjects) {
        if (object->m_nKind != KIND_VIDEO)
            continue;
        object->VideoClose();
        object->m_pVideo.reset();
    }
}
