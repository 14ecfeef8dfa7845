// The page manager's DirectSound object with its two waves, and the CD
// commands of the click sounds.

#include "model/PageManager.h"

#include "model/ports/RunWindow.h"

namespace model {

namespace {

// A fresh DirectSound object on the default device; null when there is no
// sound output.
media::IDirectSound* createDirectSound(media::SoundNotifyWindow* window)
{
    media::IDirectSound* ds = nullptr;
    if (media::FAILED(media::DirectSoundCreate(nullptr, &ds, nullptr)) || ds == nullptr)
        return nullptr;
    ds->SetCooperativeLevel(window, media::DSSCL_NORMAL);
    return ds;
}

} // namespace

void CPageManager::releaseDirectSound()
{
    for (CDirectSoundWave& wave : m_waves) {
        wave.Stop();
        wave.Release();
    }
    if (m_pDirectSound != nullptr) {
        m_pDirectSound->Release();
        m_pDirectSound = nullptr;
    }
    m_bDirectSoundActive = 0;
}

int CPageManager::playOnWave(int index, const std::string& path, int loop)
{
    if (!m_bDirectSoundActive)
        return 0;
    CDirectSoundWave& wave = m_waves[std::size_t(index)];
    wave.Stop();
    wave.Release();
    if (!wave.Load(path, m_pDirectSound))
        return 0;
    wave.Play(loop);
    return 1;
}

int CPageManager::InitDirectSound(RunWindow* pWnd)
{
    if (m_pDirectSound != nullptr) {
        // Called again: the object in hand stays; no second one is made.
        return m_bDirectSoundActive;
    }
    media::SoundNotifyWindow* window = pWnd != nullptr ? pWnd->soundWindow() : nullptr;
    m_pDirectSound = createDirectSound(window);
    m_bDirectSoundActive = m_pDirectSound != nullptr ? 1 : 0;
    if (m_bDirectSoundActive)
        m_pSoundWnd = window;
    return m_bDirectSoundActive;
}

int CPageManager::PlayBackgroundSound(const std::string& strPath, int bLoop)
{
    return playOnWave(kPageWave, strPath, bLoop);
}

int CPageManager::PlayObjectSound(const std::string& strPath, int bLoop)
{
    return playOnWave(kObjectWave, strPath, bLoop);
}

int CPageManager::IsDirectSoundActive() const
{
    return m_bDirectSoundActive;
}

void CPageManager::SuspendDirectSound()
{
    if (!m_bDirectSoundActive)
        return;
    releaseDirectSound();
    m_bDirectSoundSuspended = 1;
}

void CPageManager::ResumeDirectSound()
{
    if (m_bDirectSoundActive || !m_bDirectSoundSuspended)
        return;
    m_pDirectSound = createDirectSound(m_pSoundWnd);
    m_bDirectSoundActive = m_pDirectSound != nullptr ? 1 : 0;
}

void CPageManager::PlayCDTrack(int nTrack)
{
    if (nTrack == 0)
        return;
    m_cdPlayer.Open();
    if (nTrack == -1) {
        m_cdPlayer.Stop();
        return;
    }
    if (m_cdPlayer.IsAudioTrack(nTrack) == 1 && m_cdPlayer.Seek(nTrack, 0, 0, 0))
        m_cdPlayer.Play();
}

void CPageManager::CDCommand(int nCommand)
{
    CCdAudioPlayer& cd = m_cdPlayer;
    cd.Open();
    switch (nCommand) {
    case 2:
        cd.Play();
        return;
    case 3:
        cd.Pause();
        return;
    case 4: {
        int paused = 0;
        if (cd.GetState(&paused) && !paused)
            cd.Pause();
        else
            cd.Play();
        return;
    }
    default: {
        const int track = cd.GetTrack();
        // A seek past either end fails and the play goes on from where the CD is.
        cd.Seek(nCommand == 0 ? track + 1 : track - 1, 0, 0, 0);
        cd.Play();
        return;
    }
    }
}

} // namespace model
