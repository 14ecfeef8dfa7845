/*
 * Decodes the bytes of a format chunk, then narrows the result to the PcmFormat that voices play.
 * Decoding accepts any size and judges nothing. A chunk too short for its bits per sample
 * therefore decodes, and pcmFormatOf() turns it down for the 0 left there.
 */
#include "platform/media/audio/WaveFormat.h"

namespace media {

namespace {

// Built byte by byte, so neither the alignment of `p` nor the host's byte order matters.
std::uint16_t u16At(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t u32At(const std::uint8_t* p) { return std::uint32_t(u16At(p)) | (std::uint32_t(u16At(p + 2)) << 16); }

} // namespace

WAVEFORMATEX decodeWaveFormat(const std::uint8_t* chunk, std::size_t size)
{
    WAVEFORMATEX f;
    if (size >= 14) {
        f.wFormatTag = u16At(chunk);
        f.nChannels = u16At(chunk + 2);
        f.nSamplesPerSec = u32At(chunk + 4);
        f.nAvgBytesPerSec = u32At(chunk + 8);
        f.nBlockAlign = u16At(chunk + 12);
    }
    if (size >= 16)
        f.wBitsPerSample = u16At(chunk + 14);
    if (size >= 18)
        f.cbSize = u16At(chunk + 16);
    return f;
}

std::optional<PcmFormat> pcmFormatOf(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_PCM)
        return std::nullopt;
    if (format.nChannels != 1 && format.nChannels != 2)
        return std::nullopt;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16)
        return std::nullopt;
    // Compared while still unsigned; the upper bound makes the cast to int below lossless.
    if (format.nSamplesPerSec < kMinSampleRate || format.nSamplesPerSec > kMaxSampleRate)
        return std::nullopt;
    PcmFormat pcm{format.nChannels, format.wBitsPerSample, int(format.nSamplesPerSec)};
    // For 16-bit stereo the stated block must be 2 * 16 / 8 = 4 bytes, the stride used to find
    // frames.
    if (format.nBlockAlign != pcm.blockAlign())
        return std::nullopt;
    return pcm;
}

} // namespace media
