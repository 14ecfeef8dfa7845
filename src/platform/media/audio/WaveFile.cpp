/*
 * Walks the chunks of a RIFF/WAVE image and reports where the format and the samples lie, copying
 * neither. One view, `walk`, is bounded by the RIFF length and moves from chunk to chunk; the
 * other, `file`, spans the image and measures the bodies. The search returns as soon as both
 * chunks are known.
 */
#include "platform/media/audio/WaveFile.h"

#include "platform/win/ByteView.h"

#include <algorithm>

namespace media {

namespace {

constexpr std::uint64_t kRiffHeaderSize = 12;
constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint64_t kMinFormatSize = 14;

} // namespace

std::optional<WaveChunks> findWaveChunks(const std::uint8_t* image, std::size_t size)
{
    const win::ByteView file(image, size);
    if (!file.matchesAt(0, "RIFF") || !file.matchesAt(8, "WAVE"))
        return std::nullopt;
    // The walk stays inside the RIFF chunk; the chunks' bodies are measured
    // against the whole image.
    const std::uint64_t riffEnd = 8 + std::uint64_t(file.u32At(4).value_or(0));
    // The length field counts from byte 8, so a length of 36 ends the walk at byte 44.
    win::ByteView walk = file.first(riffEnd);
    if (!walk.seek(kRiffHeaderSize))
        return std::nullopt;
    WaveChunks found;
    bool haveFormat = false;
    bool haveData = false;
    while (const std::optional<win::ByteView> header = walk.readView(kChunkHeaderSize)) {
        const std::uint64_t chunkSize = header->u32At(4).value_or(0);
        const std::size_t body = walk.position();
        if (header->matchesAt(0, "fmt ") && !haveFormat) {
            if (chunkSize < kMinFormatSize || !file.fits(body, chunkSize))
                return std::nullopt;
            found.formatOffset = body;
            found.formatSize = std::size_t(chunkSize);
            haveFormat = true;
        } else if (header->matchesAt(0, "data") && (!haveData || found.dataSize == 0)) {
            found.dataOffset = body;
            // The result is never above the 32-bit chunkSize, so the cast loses nothing.
            found.dataSize = std::uint32_t(std::min<std::uint64_t>(chunkSize, file.from(body).size()));
            haveData = true;
        }
        if (haveFormat && haveData)
            return found;
        // Bodies are padded to an even length that the size field leaves out: a 5-byte body takes
        // 6.
        if (!walk.skip(chunkSize + (chunkSize & 1)))
            break;
    }
    return std::nullopt;
}

} // namespace media
