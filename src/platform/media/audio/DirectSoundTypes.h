#pragma once
// Result codes, flags and the buffer description of the DirectSound-style
// sound device, with the platform's names and values.

#include "platform/media/audio/WaveFormat.h"

#include <cstdint>

namespace media {

using HRESULT = std::int32_t;
using DWORD = std::uint32_t;

inline constexpr HRESULT DS_OK = 0;
inline constexpr HRESULT DSERR_ALLOCATED = HRESULT(0x8878000A);
inline constexpr HRESULT DSERR_INVALIDCALL = HRESULT(0x88780032);
inline constexpr HRESULT DSERR_BADFORMAT = HRESULT(0x88780064);
inline constexpr HRESULT DSERR_NODRIVER = HRESULT(0x88780078);
inline constexpr HRESULT DSERR_BUFFERLOST = HRESULT(0x88780096);
inline constexpr HRESULT DSERR_INVALIDPARAM = HRESULT(0x80070057);
inline constexpr HRESULT DSERR_OUTOFMEMORY = HRESULT(0x8007000E);

// Cooperative levels; every level behaves as the normal one here.
inline constexpr DWORD DSSCL_NORMAL = 1;
inline constexpr DWORD DSSCL_PRIORITY = 2;
inline constexpr DWORD DSSCL_EXCLUSIVE = 3;
inline constexpr DWORD DSSCL_WRITEPRIMARY = 4;

inline constexpr DWORD DSBPLAY_LOOPING = 0x1;

inline constexpr DWORD DSBSTATUS_PLAYING = 0x1;
inline constexpr DWORD DSBSTATUS_BUFFERLOST = 0x2;
inline constexpr DWORD DSBSTATUS_LOOPING = 0x4;

inline constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x1;
inline constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x2;

// Only plain secondary buffers exist: no primary buffer, no controls.
inline constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x1;

inline constexpr DWORD DSBSIZE_MIN = 4;
inline constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

struct DSBUFFERDESC {
    DWORD dwSize = 0; // sizeof(DSBUFFERDESC)
    DWORD dwFlags = 0;
    DWORD dwBufferBytes = 0;
    DWORD dwReserved = 0;
    const WAVEFORMATEX* lpwfxFormat = nullptr;
};

inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

} // namespace media
