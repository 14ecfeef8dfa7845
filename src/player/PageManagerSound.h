#pragma once
// The sound services a page manager shares with its pages at run time: the
// DirectSound object with one wave for the page sound and one for object
// sounds, and the CD-audio player.

#include "model/PageManager.h"
#include "playback/CdAudioPlayer.h"
#include "playback/DirectSoundWave.h"
#include "platform/media/DirectSound.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

struct PageManagerSound {
    static constexpr int kPageWave = 0;
    static constexpr int kObjectWave = 1;

    media::IDirectSound* m_pDirectSound = nullptr;
    std::array<CDirectSoundWave, 2> m_waves;
    std::int32_t m_bDirectSoundActive = 0;
    CCdAudioPlayer m_cdPlayer;
    // The window given to InitDirectSound, used again when DirectSound is
    // made anew after a suspension.
    QPointer<QWidget> m_pSoundWnd;
    std::int32_t m_bDirectSoundSuspended = 0;

    // The manager's state, made on first use.
    static PageManagerSound& of(CPageManager& manager);
    // Releases both waves and the DirectSound object, then closes the CD
    // player, before the state goes.
    static void destroy(PageManagerSound* sound);
};
