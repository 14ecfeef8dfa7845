#pragma once
// The platform's wave format description, as the "fmt " chunk of a RIFF/WAVE
// file stores it (little-endian, fields in this order).

#include "platform/media/audio/PcmFormat.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace media {

inline constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

struct WAVEFORMATEX {
    std::uint16_t wFormatTag = 0;
    std::uint16_t nChannels = 0;
    std::uint32_t nSamplesPerSec = 0;
    std::uint32_t nAvgBytesPerSec = 0;
    std::uint16_t nBlockAlign = 0;
    std::uint16_t wBitsPerSample = 0;
    std::uint16_t cbSize = 0;
};

// Frame rates the mixer takes, as DirectSound's frequency range.
inline constexpr std::uint32_t kMinSampleRate = 100;
inline constexpr std::uint32_t kMaxSampleRate = 200000;

// Reads the fields that lie within the `size` bytes of a "fmt " chunk; the
// others stay 0 (a 14-byte chunk has no bits per sample).
WAVEFORMATEX decodeWaveFormat(const std::uint8_t* chunk, std::size_t size);

// The PCM layout of `format`, or nothing when it is not integer PCM of 8 or
// 16 bits, mono or stereo, at a rate in range, with a matching block size.
std::optional<PcmFormat> pcmFormatOf(const WAVEFORMATEX& format);

} // namespace media
