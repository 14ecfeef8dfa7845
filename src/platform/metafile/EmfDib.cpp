/*
 * Reads the header of a bitmap, works out how many bytes its info block and pixel rows take, and
 * turns it into the DibSource that drawing uses. parse() comes first: it checks the header against
 * the limits and fills the fields by which source() then finds masks, colours and rows. No pixels
 * are copied: the result of source() points into the caller's bits and colour vector, so both must
 * outlive it.
 */
#include "platform/metafile/EmfDib.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace gdi {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Version 4 and 5 headers keep an alpha mask after the three colour masks.
constexpr std::uint32_t kV4HeaderAlphaEnd = 56;
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;

bool validBitCount(std::uint16_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

} // namespace

std::optional<EmfDib> EmfDib::parse(win::ByteView info, std::uint32_t usage)
{
    const std::optional<std::uint32_t> headerSize = info.u32At(0);
    if (!headerSize)
        return std::nullopt;
    EmfDib dib;
    dib.headerSize = *headerSize;
    // The old header has 16-bit sizes and no compression or colour count; those stay 0, which
    // means plain rows and, up to 8 bits, a full table.
    if (dib.headerSize == kCoreHeaderSize) {
        if (!info.fits(0, kCoreHeaderSize))
            return std::nullopt;
        dib.width = info.u16At(4).value_or(0);
        dib.height = info.i16At(6).value_or(0);
        dib.bitCount = info.u16At(10).value_or(0);
        dib.colorEntrySize = 3;
    } else if (dib.headerSize >= kInfoHeaderSize && info.fits(0, dib.headerSize)) {
        dib.width = info.i32At(4).value_or(0);
        dib.height = info.i32At(8).value_or(0);
        dib.bitCount = info.u16At(14).value_or(0);
        dib.compression = info.u32At(16).value_or(0);
        dib.colorCount = info.u32At(32).value_or(0);
    } else {
        return std::nullopt;
    }
    // Usage overrides the entry size set by the header: palette indexes take 2 bytes each, even
    // after a core header.
    if (usage == kPalColors)
        dib.colorEntrySize = 2;
    else if (usage == kPalIndices)
        dib.colorEntrySize = 0;
    const std::int64_t w = dib.width;
    // Widened before taking the absolute value, since the lowest 32-bit height has no positive
    // 32-bit counterpart.
    const std::int64_t h = std::llabs(std::int64_t(dib.height));
    if (!validBitCount(dib.bitCount) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide
        || w * h > kMaxPixels)
        return std::nullopt;
    // bitsSize below holds for uncompressed rows only, so run-length and other packed forms are
    // refused.
    if (dib.compression != kBiRgb && dib.compression != kBiBitfields)
        return std::nullopt;
    if (dib.bitCount <= 8) {
        const std::uint32_t full = 1u << dib.bitCount;
        // A count of 0 stands for the full table: 16 entries at 4 bits. A larger count is cut to
        // that.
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
        // Three 4-byte masks follow a 40-byte header; longer headers hold them inside, so one of
        // 41 to 51 bytes has no room for them.
        if (dib.headerSize == kInfoHeaderSize)
            masks = 12;
        else if (dib.headerSize < kInfoHeaderSize + 12)
            return std::nullopt;
    }
    dib.infoSize = std::uint64_t(dib.headerSize) + masks
                   + std::uint64_t(dib.colorCount) * dib.colorEntrySize;
    if (!info.fits(0, dib.infoSize))
        return std::nullopt;
    // Rows are rounded up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, so 16 bytes.
    const std::uint64_t stride = ((std::uint64_t(w) * dib.bitCount + 31) / 32) * 4;
    dib.bitsSize = stride * std::uint64_t(h);
    return dib;
}

std::optional<DibSource> EmfDib::source(win::ByteView info, win::ByteView bits, std::vector<RgbQuad>& colors) const
{
    if (bits.empty() || !bits.fits(0, bitsSize) || !info.fits(0, infoSize))
        return std::nullopt;
    DibSource dib;
    dib.header.biWidth = width;
    dib.header.biHeight = height;
    dib.header.biBitCount = bitCount;
    dib.header.biCompression = compression;
    dib.header.biClrUsed = colorCount;
    std::uint64_t table = headerSize;
    if (compression == kBiBitfields) {
        // Masks follow a 40-byte header and sit inside the longer ones.
        for (int i = 0; i < 3; ++i)
            dib.masks[i] = info.u32At(kInfoHeaderSize + 4 * std::uint64_t(i)).value_or(0);
        // Only behind a 40-byte header do the masks push the colour table back, to byte 52.
        if (headerSize == kInfoHeaderSize)
            table += 12;
        else if (headerSize >= kV4HeaderAlphaEnd)
            dib.alphaMask = info.u32At(kV4HeaderAlphaEnd - 4).value_or(0);
    }
    colors.assign(colorCount, RgbQuad{});
    for (std::uint32_t i = 0; i < colorCount; ++i) {
        const std::uint64_t e = table + std::uint64_t(i) * colorEntrySize;
        // Without a stored table this may lie past the block; the 0 it then gives is not used.
        const std::uint8_t first = info.u8At(e).value_or(0);
        // Sixteen entries step by 17 from 0 to 255; max() keeps a single entry from dividing by
        // zero.
        if (colorEntrySize == 0) {
            // Indexes into the device's palette: on a true-colour device a
            // grey ramp, so a 1-bit picture stays black and white.
            const std::uint8_t grey = std::uint8_t(i * 255 / std::max(colorCount - 1, 1u));
            colors[i] = {grey, grey, grey, 0};
        } else if (colorEntrySize == 2) {
            // Palette indexes mean nothing on a true-colour device; greys
            // keep the picture's shapes.
            colors[i] = {first, first, first, 0};
        } else {
            colors[i] = {first, info.u8At(e + 1).value_or(0), info.u8At(e + 2).value_or(0), 0};
        }
    }
    dib.colors = colors.data();
    dib.colorCount = colorCount;
    dib.bits = bits.data();
    dib.bitsSize = std::size_t(bitsSize);
    return dib;
}

} // namespace gdi
