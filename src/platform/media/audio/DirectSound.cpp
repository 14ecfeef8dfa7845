/*
 * Makes counted sound devices and, through them, buffers. A device holds the mixer's output from
 * DirectSoundCreate() until its last reference goes. The suspended flag is shared by all devices:
 * raising it loses the live buffers, and buffers made while it is up start lost.
 */
#include "platform/media/audio/DirectSound.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/DirectSoundBuffer.h"
#include "platform/media/audio/WaveFormat.h"

#include <new>

namespace media {

namespace {

bool g_deviceSuspended = false;

} // namespace

IDirectSound::~IDirectSound()
{
    AudioMixer::instance().releaseOutput();
}

DWORD IDirectSound::addRef()
{
    return ++m_refs;
}

DWORD IDirectSound::Release()
{
    // Kept in a local because m_refs is gone once the object deletes itself.
    const DWORD left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT IDirectSound::SetCooperativeLevel(void* window, DWORD level)
{
    // Only the range is checked: 1 to 4 pass, 0 and 5 do not. Neither argument is stored.
    return level >= DSSCL_NORMAL && level <= DSSCL_WRITEPRIMARY ? DS_OK : DSERR_INVALIDPARAM;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer)
{
    if (buffer == nullptr)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    // From here on, a failure leaves the caller's pointer null.
    if (desc == nullptr || desc->dwSize != sizeof(DSBUFFERDESC) || outer != nullptr)
        return DSERR_INVALIDPARAM;
    if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0 || desc->lpwfxFormat == nullptr)
        return DSERR_INVALIDPARAM;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    const std::optional<PcmFormat> format = pcmFormatOf(*desc->lpwfxFormat);
    if (!format)
        return DSERR_BADFORMAT;
    try {
        *buffer = new IDirectSoundBuffer(this, *format, desc->dwBufferBytes, g_deviceSuspended);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    return DS_OK;
}

void IDirectSound::setDeviceSuspended(bool suspended)
{
    g_deviceSuspended = suspended;
    // Lowering the flag brings no buffer back; each one needs its own restore() afterwards.
    if (suspended)
        IDirectSoundBuffer::loseAll();
}

bool IDirectSound::isDeviceSuspended()
{
    return g_deviceSuspended;
}

HRESULT DirectSoundCreate(const void* guid, IDirectSound** ds, void* outer)
{
    if (ds == nullptr)
        return DSERR_INVALIDPARAM;
    *ds = nullptr;
    if (guid != nullptr || outer != nullptr)
        return DSERR_INVALIDPARAM;
    // Taken before the object exists, because the destructor gives the output back
    // unconditionally.
    if (!AudioMixer::instance().acquireOutput())
        return DSERR_NODRIVER;
    *ds = new IDirectSound;
    return DS_OK;
}

} // namespace media
