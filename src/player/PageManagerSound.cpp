/*
 * Creates a page manager's sound state on first request and tears it down in order. The manager's
 * pointer is given destroy along with the state, so the devices are shut before the memory goes.
 */
#include "player/PageManagerSound.h"

PageManagerSound& PageManagerSound::of(CPageManager& manager)
{
    if (!manager.m_pSound)
        manager.m_pSound = SeamPtr<PageManagerSound>(new PageManagerSound, &PageManagerSound::destroy);
    return *manager.m_pSound;
}

void PageManagerSound::destroy(PageManagerSound* sound)
{
    if (sound == nullptr)
        return;
    for (CDirectSoundWave& wave : sound->m_waves)
        wave.Release();
    if (sound->m_pDirectSound != nullptr) {
        sound->m_pDirectSound->Release();
        sound->m_pDirectSound = nullptr;
    }
    sound->m_bDirectSoundActive = 0;
    sound->m_cdPlayer.Close();
    delete sound;
}
