#pragma once
// Device-independent bitmaps as metafiles carry them: a BITMAPINFOHEADER (or
// the older BITMAPCOREHEADER), its colour table and the pixel rows. Sizes
// come from untrusted bytes and are checked in 64 bits against named limits
// before anything is allocated.

#include "platform/gdi/Dib.h"
#include "platform/win/ByteView.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace gdi {

struct EmfDib {
    // Beyond these a picture in a metafile is refused rather than allocated.
    static constexpr std::int64_t kMaxSide = 16384;
    static constexpr std::int64_t kMaxPixels = std::int64_t(1) << 26;

    static constexpr std::uint32_t kRgbColors = 0;  // DIB_RGB_COLORS
    static constexpr std::uint32_t kPalColors = 1;  // DIB_PAL_COLORS
    static constexpr std::uint32_t kPalIndices = 2; // DIB_PAL_INDICES: no colour table

    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colorCount = 0;
    std::uint32_t colorEntrySize = 4;
    std::uint64_t infoSize = 0;  // header, masks and colour table
    std::uint64_t bitsSize = 0;  // the uncompressed rows, each padded to 4 bytes

    // The layout of the info block at the start of `info`; nothing when the
    // header is not one we know, a size is out of range or the info block
    // is not all there.
    static std::optional<EmfDib> parse(win::ByteView info, std::uint32_t usage);

    // The drawing layer's form of the bitmap; the colour table is converted
    // into `colors`, which must outlive the result. `info` is the block
    // parse() accepted. Nothing when the rows are not all in `bits`.
    std::optional<DibSource> source(win::ByteView info, win::ByteView bits, std::vector<RgbQuad>& colors) const;
};

} // namespace gdi
