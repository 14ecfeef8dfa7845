#pragma once
// Device-independent bitmaps as the platform defines them: a 40-byte header,
// a colour table of RGBQUAD entries (blue, green, red, reserved) and pixel
// rows padded to 4 bytes, bottom row first for a positive height.

#include <cstddef>
#include <cstdint>

namespace gdi {

struct BitmapInfoHeader {
    std::uint32_t biSize = 40;
    std::int32_t biWidth = 0;
    std::int32_t biHeight = 0;
    std::uint16_t biPlanes = 1;
    std::uint16_t biBitCount = 0;
    std::uint32_t biCompression = 0;
    std::uint32_t biSizeImage = 0;
    std::int32_t biXPelsPerMeter = 0;
    std::int32_t biYPelsPerMeter = 0;
    std::uint32_t biClrUsed = 0;
    std::uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct RgbQuad {
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;
};

// A DIB to draw or to make a bitmap from. Every pointer covers the count
// beside it; the drawing layer checks the header against them and refuses
// what they cannot hold, so the fields may come straight from a file.
// Supported: 1, 4, 8 bits with a colour table, 16, 24 and 32 bits (BI_RGB,
// or BI_BITFIELDS with masks), top-down when biHeight is negative.
struct DibSource {
    BitmapInfoHeader header;
    const RgbQuad* colors = nullptr;
    std::uint32_t colorCount = 0;
    std::uint32_t masks[3] = {0, 0, 0}; // red, green, blue for BI_BITFIELDS
    // Alpha for BI_BITFIELDS at 32 bits, from a version 4 or 5 header; 0:
    // the bits the colour masks leave.
    std::uint32_t alphaMask = 0;
    const std::uint8_t* bits = nullptr;
    std::size_t bitsSize = 0;
};

// Padded row size in bytes of a row of `width` pixels at `bitCount` bits, in
// 64 bits so that no width overflows.
constexpr std::uint64_t dibRowBytes(std::uint64_t width, std::uint64_t bitCount)
{
    return ((width * bitCount + 31) / 32) * 4;
}

} // namespace gdi
