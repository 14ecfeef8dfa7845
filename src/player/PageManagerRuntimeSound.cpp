// The page manager's DirectSound object with its two waves, and the CD
// commands of the click sounds.

#include "model/PageManager.h"
#include "player/PageManagerSound.h"

namespace {

// A fresh DirectSound object on the default device; null when there is no
// sound output.
media::IDirectSound* createDirectSound(QWidget* window)
{
    // The caller owns the returned object and must release it.
    media::IDirectSound* ds = nullptr;
    if (media::FAILED(media::DirectSoundCreate(nullptr, &ds, nullptr)) || ds == nullptr)
        return nullptr;
    ds->SetCooperativeLevel(window, media::DSSCL_NORMAL);
    return ds;
}

// Replaces whatever the wave was playing, reading the file afresh each time. The result is 1 once
// the wave is loaded, whether or not playback then started.
int playOnWave(PageManagerSound& sound, int index, const std::string& path, int loop)
{
    if (!sound.m_bDirectSoundActive)
        return 0;
    CDirectSoundWave& wave = sound.m_waves[std::size_t(index)];
    // Stop has to come before Release, after which the wave counts as unloaded and Stop does
    // nothing.
    wave.Stop();
    wave.Release();
    if (!wave.Load(path, sound.m_pDirectSound))
        return 0;
    wave.Play(loop);
    return 1;
}

} // namespace

int CPageManager::InitDirectSound(QWidget* pWnd)
{
    PageManagerSound& sound = PageManagerSound::of(*this);
    if (sound.m_pDirectSound != nullptr) {
        // Called again: the object in hand stays; no second one is made.
        return sound.m_bDirectSoundActive;
    }
    sound.m_pDirectSound = createDirectSound(pWnd);
    sound.m_bDirectSoundActive = sound.m_pDirectSound != nullptr ? 1 : 0;
    // The window is remembered only on success, for ResumeDirectSound to use.
    if (sound.m_bDirectSoundActive)
        sound.m_pSoundWnd = pWnd;
    return sound.m_bDirectSoundActive;
}

int CPageManager::PlayBackgroundSound(const std::string& strPath, int bLoop)
{
    // Playing never creates the sound state: without an earlier PageManagerSound::of call the
    // result is 0. Page and object sounds use separate waves, so neither replaces the other.
    return m_pSound ? playOnWave(*m_pSound, PageManagerSound::kPageWave, strPath, bLoop) : 0;
}

int CPageManager::PlayObjectSound(const std::string& strPath, int bLoop)
{
    return m_pSound ? playOnWave(*m_pSound, PageManagerSound::kObjectWave, strPath, bLoop) : 0;
}

int CPageManager::IsDirectSoundActive() const
{
    return m_pSound ? m_pSound->m_bDirectSoundActive : 0;
}

void CPageManager::SuspendDirectSound()
{
    if (!m_pSound || !m_pSound->m_bDirectSoundActive)
        return;
    PageManagerSound& sound = *m_pSound;
    // The waves go first, as their buffers were made by the DirectSound object released below.
    for (CDirectSoundWave& wave : sound.m_waves) {
        wave.Stop();
        wave.Release();
    }
    if (sound.m_pDirectSound != nullptr) {
        sound.m_pDirectSound->Release();
        sound.m_pDirectSound = nullptr;
    }
    sound.m_bDirectSoundActive = 0;
    sound.m_bDirectSoundSuspended = 1;
}

void CPageManager::ResumeDirectSound()
{
    // Only a suspended manager resumes. If making the object fails, the active flag stays 0 and
    // the suspended flag 1, so a later call tries again. Sounds cut off by the suspension are not
    // restarted.
    if (!m_pSound || m_pSound->m_bDirectSoundActive || !m_pSound->m_bDirectSoundSuspended)
        return;
    PageManagerSound& sound = *m_pSound;
    // The QPointer gives null if the window has been destroyed in the meantime.
    sound.m_pDirectSound = createDirectSound(sound.m_pSoundWnd.data());
    sound.m_bDirectSoundActive = sound.m_pDirectSound != nullptr ? 1 : 0;
}

// Track 0 does nothing and -1 stops the CD; any other number plays only if it is an audio track
// and the seek to its start works.
void CPageManager::PlayCDTrack(int nTrack)
{
    if (nTrack == 0)
        return;
    CCdAudioPlayer& cd = PageManagerSound::of(*this).m_cdPlayer;
    cd.Open();
    if (nTrack == -1) {
        cd.Stop();
        return;
    }
    if (cd.IsAudioTrack(nTrack) == 1 && cd.Seek(nTrack, 0, 0, 0))
        cd.Play();
}

// 2 plays, 3 pauses and 4 toggles between the two; 0 goes to the next track and any other value to
// the previous one.
void CPageManager::CDCommand(int nCommand)
{
    CCdAudioPlayer& cd = PageManagerSound::of(*this).m_cdPlayer;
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
        // When the state cannot be read, the toggle plays.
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
