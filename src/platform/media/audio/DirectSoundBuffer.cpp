/*
 * Plays a block of PCM bytes through a PcmVoice and lets callers edit it by way of a staging copy.
 * lock() fills the stage and unlock() writes it back, so the two must be paired. Losing a buffer
 * stops its voice and makes lock() and Play() fail until restore() succeeds. The list of live
 * buffers is what lets a suspended device reach them all.
 */
#include "platform/media/audio/DirectSoundBuffer.h"

#include "platform/media/audio/AudioMixer.h"
#include "platform/media/audio/DirectSound.h"
#include "platform/media/audio/PcmVoice.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace media {

namespace {

// Live buffers, so that a suspended device can lose them all. The mixer is
// made first so that it outlives every buffer.
std::vector<IDirectSoundBuffer*>& liveBuffers()
{
    AudioMixer::instance();
    static std::vector<IDirectSoundBuffer*> buffers;
    return buffers;
}

} // namespace

IDirectSoundBuffer::IDirectSoundBuffer(IDirectSound* owner, const PcmFormat& format, DWORD bytes, bool lost)
    : m_owner(owner)
    , m_voice(std::make_unique<PcmVoice>(format, bytes, AudioMixer::instance()))
    , m_size(bytes)
    , m_lost(lost)
{
    // This reference keeps the device, and with it the mixer's output, alive even if the caller
    // releases the device first.
    m_owner->addRef();
    liveBuffers().push_back(this);
}

IDirectSoundBuffer::~IDirectSoundBuffer()
{
    std::erase(liveBuffers(), this);
    // The voice goes before the device reference, as that release may be the last one and give
    // back the output.
    m_voice.reset();
    m_owner->Release();
}

DWORD IDirectSoundBuffer::addRef()
{
    return ++m_refs;
}

DWORD IDirectSoundBuffer::Release()
{
    const DWORD left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

void IDirectSoundBuffer::loseAll()
{
    for (IDirectSoundBuffer* buffer : liveBuffers()) {
        buffer->m_voice->stop();
        // A lock that is open stays open: unlock() must still end it, or later locks fail even
        // after restore().
        buffer->m_lost = true;
    }
}

HRESULT IDirectSoundBuffer::lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                                 DWORD flags)
{
    if (part1 == nullptr || bytes1 == nullptr)
        return DSERR_INVALIDPARAM;
    *part1 = nullptr;
    *bytes1 = 0;
    if (part2 != nullptr)
        *part2 = nullptr;
    if (bytes2 != nullptr)
        *bytes2 = 0;
    if (m_lost)
        return DSERR_BUFFERLOST;
    if (m_locked)
        return DSERR_INVALIDCALL;
    // The caller's offset is ignored with this flag.
    if ((flags & DSBLOCK_FROMWRITECURSOR) != 0)
        offset = DWORD(m_voice->position());
    if ((flags & DSBLOCK_ENTIREBUFFER) != 0)
        bytes = m_size;
    // With bytes no larger than the buffer, the region wraps at most once, so two parts are
    // enough.
    if (offset >= m_size || bytes == 0 || bytes > m_size)
        return DSERR_INVALIDPARAM;
    // In a 1000-byte buffer, 300 bytes from offset 900 split into 100 at the end and 200 at the
    // start.
    const DWORD first = std::min(bytes, m_size - offset);
    const DWORD second = bytes - first;
    // A wrapping region is refused, not shortened, when the caller gave no place for the second
    // part.
    if (second > 0 && (part2 == nullptr || bytes2 == nullptr))
        return DSERR_INVALIDPARAM;
    try {
        m_stage.resize(bytes);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    // The stage starts with the current bytes, so whatever the caller leaves untouched is written
    // back as it was read here.
    m_voice->read(offset, m_stage.data(), first);
    m_voice->read(0, m_stage.data() + first, second);
    m_locked = true;
    m_lockOffset = offset;
    m_lockBytes1 = first;
    *part1 = m_stage.data();
    *bytes1 = first;
    if (second > 0) {
        *part2 = m_stage.data() + first;
        *bytes2 = second;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2)
{
    // The stage holds both parts back to back, so the rest of it is the second: 300 - 100 = 200.
    // Without a lock the result means nothing, but the m_locked test below rejects that call
    // first.
    const DWORD second = DWORD(m_stage.size()) - m_lockBytes1;
    // A refused call leaves the lock open, so the caller can try again with the right regions.
    if (!m_locked || part1 != m_stage.data() || bytes1 > m_lockBytes1 || bytes2 > second ||
        (bytes2 > 0 && part2 != m_stage.data() + m_lockBytes1))
        return DSERR_INVALIDPARAM;
    // Bytes written while the memory was lost are gone with it.
    if (!m_lost) {
        m_voice->write(m_lockOffset, m_stage.data(), bytes1);
        // The second part is the wrapped one, so it goes to the start of the buffer.
        m_voice->write(0, m_stage.data() + m_lockBytes1, bytes2);
    }
    m_locked = false;
    m_stage.clear();
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags)
{
    if (reserved != 0 || priority != 0)
        return DSERR_INVALIDPARAM;
    if (m_lost)
        return DSERR_BUFFERLOST;
    m_voice->play((flags & DSBPLAY_LOOPING) != 0);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop()
{
    m_voice->stop();
    return DS_OK;
}

HRESULT IDirectSoundBuffer::restore()
{
    // Tested before m_lost, so nothing is cleared while the device is away.
    if (IDirectSound::isDeviceSuspended())
        return DSERR_BUFFERLOST;
    // A buffer that was not lost keeps its contents and still gets DS_OK.
    if (m_lost) {
        m_voice->clear();
        m_lost = false;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::getStatus(DWORD* status)
{
    if (status == nullptr)
        return DSERR_INVALIDPARAM;
    *status = 0;
    if (m_lost)
        *status |= DSBSTATUS_BUFFERLOST;
    if (m_voice->isPlaying()) {
        *status |= DSBSTATUS_PLAYING;
        // Looping is reported only together with playing, so a stopped buffer shows neither flag.
        if (m_voice->isLooping())
            *status |= DSBSTATUS_LOOPING;
    }
    return DS_OK;
}

HRESULT IDirectSoundBuffer::getCurrentPosition(DWORD* play, DWORD* write)
{
    // Read once, so both cursors get the same value; either pointer may be null.
    const DWORD position = DWORD(m_voice->position());
    if (play != nullptr)
        *play = position;
    if (write != nullptr)
        *write = position;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::setCurrentPosition(DWORD offset)
{
    // The last valid offset is m_size - 1. A lost buffer is not refused here.
    if (offset >= m_size)
        return DSERR_INVALIDPARAM;
    m_voice->setPosition(offset);
    return DS_OK;
}

} // namespace media
