#pragma once
// The device-independent bitmap form between RGB buffers and device
// bitmaps: padded 24-bit rows, bottom row first, and the reading of DIB
// rows of any bit count back into an RGB buffer.

#include "imaging/ImgResult.h"
#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiConstants.h"

#include <cstdint>

namespace imaging {

// Rows of ((width x 24 + 31) / 32) x 4 bytes; each row's width x 3 bytes
// come from the start of the row, the padding stays 0.
struct PaddedBits {
    win::UniqueBlock block;
    std::uint32_t rowSize = 0;
    std::uint32_t height = 0;
};

// From a buffer already in B, G, R order with the bottom row first.
// IMGERR_BADARG for a null buffer, IMGERR_NOMEMORY.
bool makePaddedBits(ImgResult& r, const std::uint8_t* bgrBottomUp, std::uint32_t width, std::uint32_t height,
                    PaddedBits& out);

// The whole DIB path from an RGB buffer: a copy with red and blue swapped
// and rows flipped (through ImgSwapRedBlue and ImgFlipRows), padded.
bool makeDib24(ImgResult& r, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
               PaddedBits& out);

// The 24-bit header of such bits; sizeImage false gives biSizeImage 0.
gdi::BitmapInfoHeader dibHeader24(std::uint32_t width, std::uint32_t height, std::uint32_t rowSize,
                                  bool sizeImage);

// A new RGB block of the DIB's width x |height| from rows of 1, 4, 8, 16 or
// 24 bits (other bit counts leave their rows black). `bits` must hold the
// padded rows; colour indices beyond the table give black.
RgbHandle dibBitsToBuffer(ImgResult& r, const std::uint8_t* bits, std::size_t bitsSize,
                          const gdi::BitmapInfoHeader& header, const gdi::RgbQuad* colors,
                          std::uint32_t colorCount);

} // namespace imaging
