/*
 * Walks the chunks of a RIFF/WAVE image in memory and reports where the format and sample bytes
 * lie, without copying them.
 */
#include "platform/media/WaveFile.h"

#include <algorithm>
#include <cstring>

namespace media {

namespace {

constexpr std::uint64_t kRiffHeaderSize = 12;
constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint64_t kMinFormatSize = 14;

std::uint32_t u32At(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

bool idIs(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

} // namespace

std::optional<WaveChunks> findWaveChunks(const std::uint8_t* image, std::size_t size)
{
    if (size < kRiffHeaderSize || !idIs(image, "RIFF") || !idIs(image + 8, "WAVE"))
        return std::nullopt;
    // The RIFF length counts from byte 8; a length beyond the image is cut to the image's end.
    const std::uint64_t end = std::min<std::uint64_t>(8 + std::uint64_t(u32At(image + 4)), size);
    WaveChunks found;
    bool haveFormat = false;
    bool haveData = false;
    std::uint64_t pos = kRiffHeaderSize;
    while (pos + kChunkHeaderSize <= end) {
        const std::uint8_t* header = image + pos;
        const std::uint64_t chunkSize = u32At(header + 4);
        const std::uint64_t body = pos + kChunkHeaderSize;
        const std::uint64_t left = size - body;
        if (idIs(header, "fmt ") && !haveFormat) {
            if (chunkSize < kMinFormatSize || chunkSize > left)
                return std::nullopt;
            found.formatOffset = std::size_t(body);
            found.formatSize = std::size_t(chunkSize);
            haveFormat = true;
        } else if (idIs(header, "data") && (!haveData || found.dataSize == 0)) {
            // A data chunk longer than the image is cut to the bytes left, while a format chunk
            // that does so fails the search.
            found.dataOffset = std::size_t(body);
            found.dataSize = std::uint32_t(std::min(chunkSize, left));
            haveData = true;
        }
        if (haveFormat && haveData)
            return found;
        // Chunks start on even offsets: a 5-byte chunk at 12 has its body at 20, and the next
        // header is at 20 + 5 + 1 = 26.
        pos = body + chunkSize + (chunkSize & 1);
    }
    return std::nullopt;
}

} // namespace media
