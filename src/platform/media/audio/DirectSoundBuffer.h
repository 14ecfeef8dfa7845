#pragma once
// A secondary buffer of the DirectSound-style device: a block of PCM samples
// in one format that plays once or looping through the mixer, written
// through Lock and Unlock. Its memory can be lost (the device was taken
// away): it stops, calls fail with DSERR_BUFFERLOST, and after Restore its
// contents are silence until they are written again.

#include "platform/media/audio/DirectSoundTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace media {

class IDirectSound;
class PcmVoice;
struct PcmFormat;

class IDirectSoundBuffer {
public:
    DWORD addRef();
    DWORD Release();

    // One lock at a time. The regions are a copy of the buffer's bytes that
    // Unlock writes back, so a playing buffer never reads half-written data.
    // The second region is the part that wraps to the start (null, 0 when
    // none). The write cursor is the play cursor here.
    HRESULT lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2, DWORD flags);
    // Takes the regions Lock gave and how much of each was written.
    HRESULT unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2);
    // From the current position; `flags` may hold DSBPLAY_LOOPING.
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags);
    HRESULT Stop();
    HRESULT restore();
    HRESULT getStatus(DWORD* status);
    HRESULT getCurrentPosition(DWORD* play, DWORD* write);
    HRESULT setCurrentPosition(DWORD offset);

private:
    IDirectSoundBuffer(IDirectSound* owner, const PcmFormat& format, DWORD bytes, bool lost);
    ~IDirectSoundBuffer();
    friend class IDirectSound;
    static void loseAll();

    IDirectSound* m_owner;
    std::unique_ptr<PcmVoice> m_voice;
    DWORD m_size;
    DWORD m_refs = 1;
    bool m_lost;
    bool m_locked = false;
    DWORD m_lockOffset = 0;
    DWORD m_lockBytes1 = 0;
    std::vector<std::uint8_t> m_stage;
};

} // namespace media
