#pragma once
// Reading device-independent bits into pictures, shared by the drawing,
// bitmap and brush code. Every size is checked against the bytes given.

#include "platform/gdi/Dib.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace gdi {

// The largest DIB accepted, in pixels (a 16384 x 16384 picture).
inline constexpr std::uint64_t kMaxDibPixels = std::uint64_t(16384) * 16384;
// The widest bitmap: Qt keeps a row of 32-bit pixels, padded, within int.
inline constexpr std::uint64_t kMaxBitmapWidth = (std::uint64_t(INT32_MAX) - 31) / 32;

// Whether a bitmap of this size can be made (sizes of 0 aside).
constexpr bool bitmapSizeFits(std::uint64_t width, std::uint64_t height)
{
    return width <= kMaxBitmapWidth && height <= std::uint64_t(INT32_MAX) && width * height <= kMaxDibPixels;
}

// The whole DIB as a top-down Format_RGB32 picture; null when the header is
// unusable or the bits are too short. Colour indices beyond the table give
// black. monochrome (optional) tells whether it had 1 bit per pixel.
QImage decodeDib(const DibSource& dib, bool* monochrome = nullptr);

// The alpha of each pixel of a 32-bit DIB, rows top-down as decodeDib()
// gives them: the high byte of BI_RGB pixels, the alpha mask's bits of
// BI_BITFIELDS ones. Empty when the DIB has no alpha (fewer bits, masks that
// leave no bit for it) or decodeDib() would refuse it.
std::vector<std::uint8_t> decodeDibAlpha(const DibSource& dib);

} // namespace gdi
