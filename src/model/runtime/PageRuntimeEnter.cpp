// Entering a page at run time, and the page's videos.

#include "model/PageManager.h"

namespace model {

// The window repaints the page it enters itself.
void CPage::OnRunEnter(RunWindow*, CPageManager* pManager)
{
    if (pManager != nullptr) {
        pManager->ResumeDirectSound();
        // The wave starts only if DirectSound is active once the resume above is done.
        if (!m_strWave.empty() && pManager->IsDirectSoundActive())
            pManager->PlayBackgroundSound(ExpandPathTokens(m_strWave), m_bLoopWave);
        pManager->PlayCDTrack(m_nCDTrack);
    }
    if (COXSound::canPlay())
        m_sound.Stop();
    // The pointers left from an earlier visit are dropped without hiding what they showed; the
    // loop below gives each object its initial visibility again.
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
    // A null pExcept closes every video of the page. m_pVideo is kept here, unlike in CloseVideos.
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
        // The video is closed through m_pVideo's owner before m_pVideo is released.
        object->VideoClose();
        object->m_pVideo.reset();
    }
}

} // namespace model
