/*
 * Keeps the open and playing flags of a wave player that has no device, so opening and playing
 * both report failure.
 */
#include "platform/media/OXSound.h"

COXSound::COXSound() = default;

COXSound::~COXSound()
{
    Close();
}

bool COXSound::CanPlay()
{
    return false;
}

bool COXSound::Open(const std::string& fileName)
{
    Close();
    // Without a device nothing can be loaded for playing.
    return m_bOpen;
}

bool COXSound::Play(bool loop, bool async)
{
    if (!m_bOpen || !CanPlay())
        return false;
    m_bPlaying = true;
    return true;
}

bool COXSound::IsPlaying() const
{
    return m_bPlaying;
}

void COXSound::Stop()
{
    m_bPlaying = false;
}

void COXSound::Close()
{
    // Stops first so that a closed player never counts as playing.
    Stop();
    m_bOpen = false;
}
