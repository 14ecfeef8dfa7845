#include "platform/metafile/EmfDib.h"

#include <cstdlib>
#include <vector>

namespace gdi {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

std::uint32_t load32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
           | (std::uint32_t(p[3]) << 24);
}
std::uint16_t load16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

bool validBitCount(std::uint16_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

std::optional<EmfDib> EmfDib::parse(const std::uint8_t* data, std::size_t size, std::uint32_t usage)
{
    if (data == nullptr || size < 4)
        return std::nullopt;
    EmfDib dib;
    dib.headerSize = load32(data);
    if (dib.headerSize == kCoreHeaderSize) {
        if (size < kCoreHeaderSize)
            return std::nullopt;
        dib.width = load16(data + 4);
        dib.height = std::int16_t(load16(data + 6));
        dib.bitCount = load16(data + 10);
        dib.colorEntrySize = 3;
    } else if (dib.headerSize >= kInfoHeaderSize && dib.headerSize <= size) {
        dib.width = std::int32_t(load32(data + 4));
        dib.height = std::int32_t(load32(data + 8));
        dib.bitCount = load16(data + 14);
        dib.compression = load32(data + 16);
        dib.colorCount = load32(data + 32);
    } else {
        return std::nullopt;
    }
    if (usage == kPalColors)
        dib.colorEntrySize = 2;
    const std::int64_t w = dib.width;
    const std::int64_t h = std::llabs(std::int64_t(dib.height));
    if (!validBitCount(dib.bitCount) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide
        || w * h > kMaxPixels)
        return std::nullopt;
    if (dib.compression != kBiRgb && dib.compression != kBiBitfields)
        return std::nullopt;
    if (dib.bitCount <= 8) {
        const std::uint32_t full = 1u << dib.bitCount;
        if (dib.colorCount == 0 || dib.colorCount > full)
            dib.colorCount = full;
    } else {
        // Colour tables beside true-colour pixels are only a hint for
        // palette devices; they still take their room in the block.
        if (dib.colorCount > 256)
            return std::nullopt;
    }
    std::uint64_t masks = 0;
    if (dib.compression == kBiBitfields) {
        if (dib.bitCount != 16 && dib.bitCount != 32)
            return std::nullopt;
        if (dib.headerSize == kInfoHeaderSize)
            masks = 12;
        else if (dib.headerSize < kInfoHeaderSize + 12)
            return std::nullopt;
    }
    dib.infoSize = std::uint64_t(dib.headerSize) + masks
                   + std::uint64_t(dib.colorCount) * dib.colorEntrySize;
    if (dib.infoSize > size)
        return std::nullopt;
    const std::uint64_t stride = ((std::uint64_t(w) * dib.bitCount + 31) / 32) * 4;
    dib.bitsSize = stride * std::uint64_t(h);
    return dib;
}

std::optional<DibSource> EmfDib::source(const std::uint8_t* info, const std::uint8_t* bits,
                                        std::size_t bitsAvailable, std::vector<RgbQuad>& colors) const
{
    if (bits == nullptr || bitsAvailable < bitsSize)
        return std::nullopt;
    DibSource dib;
    dib.header.biWidth = width;
    dib.header.biHeight = height;
    dib.header.biBitCount = bitCount;
    dib.header.biCompression = compression;
    dib.header.biClrUsed = colorCount;
    const std::uint8_t* table = info + headerSize;
    if (compression == kBiBitfields) {
        // Masks follow a 40-byte header and sit inside the longer ones.
        const std::uint8_t* m = info + kInfoHeaderSize;
        for (int i = 0; i < 3; ++i)
            dib.masks[i] = load32(m + 4 * i);
        if (headerSize == kInfoHeaderSize)
            table += 12;
    }
    colors.assign(colorCount, RgbQuad{});
    for (std::uint32_t i = 0; i < colorCount; ++i) {
        const std::uint8_t* e = table + std::size_t(i) * colorEntrySize;
        if (colorEntrySize == 2) {
            // Palette indexes mean nothing on a true-colour device; greys
            // keep the picture's shapes.
            const std::uint8_t v = e[0];
            colors[i] = {v, v, v, 0};
        } else {
            colors[i] = {e[0], e[1], e[2], 0};
        }
    }
    dib.colors = colors.data();
    dib.colorCount = colorCount;
    dib.bits = bits;
    dib.bitsSize = std::size_t(bitsSize);
    return dib;
}

} // namespace gdi
