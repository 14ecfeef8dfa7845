#pragma once
// The layout of interleaved integer PCM samples, and the reading and
// resampling of them that every voice shares.

#include <cstdint>

namespace media {

struct PcmFormat {
    int channels = 2;       // 1 or 2
    int bitsPerSample = 16; // 8 (unsigned) or 16 (signed little-endian)
    int rate = 44100;       // frames per second

    int blockAlign() const { return channels * bitsPerSample / 8; }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

// Reads the frame at `p` as a left and right sample on the 16-bit scale; a
// mono frame gives the same sample twice.
inline void readPcmFrame(const PcmFormat& format, const std::uint8_t* p, int& left, int& right)
{
    if (format.bitsPerSample == 8) {
        left = (int(p[0]) - 128) * 256;
        right = format.channels == 2 ? (int(p[1]) - 128) * 256 : left;
    } else {
        left = std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
        right = format.channels == 2 ? std::int16_t(std::uint16_t(p[2] | (p[3] << 8))) : left;
    }
}

// Source frames advanced per output frame, as a 32.32 fixed-point number: at
// equal rates it is exactly 1.0, so the fraction stays 0 and every output
// sample is a source sample, unchanged.
inline std::uint64_t resampleStep(int srcRate, int dstRate)
{
    return (std::uint64_t(srcRate) << 32) / std::uint64_t(dstRate);
}

// Linear interpolation between two samples at `frac` / 2^32 of the way.
inline int interpolate(int a, int b, std::uint32_t frac)
{
    return a + int((std::int64_t(b - a) * std::int64_t(frac >> 16)) >> 16);
}

} // namespace media
