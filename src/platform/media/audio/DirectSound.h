#pragma once
// The DirectSound-style sound device: an object made by DirectSoundCreate
// that makes secondary buffers, each a voice of the program's one mixer.
// Objects are counted references, as on the platform: the creator holds one
// and gives it back with Release().
//
//     IDirectSound* ds = nullptr;
//     if (SUCCEEDED(DirectSoundCreate(nullptr, &ds, nullptr))) {
//         ds->SetCooperativeLevel(window, DSSCL_NORMAL);
//         IDirectSoundBuffer* buffer = nullptr;
//         ds->CreateSoundBuffer(&desc, &buffer, nullptr);   // desc: format, bytes
//         ... buffer->lock / Unlock / Play ...
//         buffer->Release();
//         ds->Release();
//     }
//
// Every call comes from the user-interface thread.

#include "platform/media/audio/DirectSoundTypes.h"

namespace media {

class IDirectSoundBuffer;

class IDirectSound {
public:
    DWORD addRef();
    DWORD Release();

    // Accepts every level; nothing here shares the device exclusively.
    HRESULT SetCooperativeLevel(void* window, DWORD level);
    // DSERR_INVALIDPARAM for a missing or wrong description, a size outside
    // DSBSIZE_MIN..DSBSIZE_MAX or a primary buffer; DSERR_BADFORMAT for a
    // format the mixer cannot play; DSERR_OUTOFMEMORY. A buffer made while
    // the device is suspended starts lost.
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer);

    // Simulates the platform taking the sound device away (another program
    // took it, the session was locked): every buffer is lost and stops, and
    // none can be restored until the device is given back.
    static void setDeviceSuspended(bool suspended);
    static bool isDeviceSuspended();

private:
    IDirectSound() = default;
    ~IDirectSound();
    friend HRESULT DirectSoundCreate(const void* guid, IDirectSound** ds, void* outer);

    DWORD m_refs = 1;
};

// `guid` and `outer` must be null (the default device, no aggregation).
// DSERR_NODRIVER when no sound output can be opened.
HRESULT DirectSoundCreate(const void* guid, IDirectSound** ds, void* outer);

} // namespace media
