/*
 * Converts between tightly packed RGB pictures, top row first, and DIB rows padded to a multiple
 * of four bytes. Towards a DIB, makeDib24 reorders a private copy and hands it to makePaddedBits;
 * dibBitsToBuffer goes the other way for several bit counts. Blocks are written while locked and
 * handed over once they are complete, so a failed call gives the caller no half-filled picture.
 */
#include "imaging/gdi/DibBits.h"

#include <cstdlib>
#include <cstring>

namespace imaging {

bool makePaddedBits(ImgResult& r, const std::uint8_t* bgrBottomUp, std::uint32_t width, std::uint32_t height,
                    PaddedBits& out)
{
    if (!bgrBottomUp)
        return r.fail(IMGERR_BADARG);
    // Width 5 has 15 bytes of pixels and a rowSize of 16.
    const std::uint64_t rowSize = gdi::dibRowBytes(width, 24);
    const std::uint64_t bytes = rowSize * height;
    // A zero width or height ends here as IMGERR_NOMEMORY. The product cannot wrap while rowSize
    // fits 32 bits, and a larger rowSize is refused by the last test.
    if (bytes == 0 || bytes > SIZE_MAX || rowSize > UINT32_MAX)
        return r.fail(IMGERR_NOMEMORY);
    win::UniqueBlock block(win::allocBlock(std::size_t(bytes)));
    if (!block)
        return r.fail(IMGERR_NOMEMORY);
    std::uint8_t* dst = win::lockBlock(block.get());
    const std::size_t rowBytes = std::size_t(width) * 3;
    // Source and destination advance by different steps: at width 5, row 2 is read from offset 30
    // and written at offset 32. The padding bytes are not written here.
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(dst + std::size_t(y) * rowSize, bgrBottomUp + std::size_t(y) * rowBytes, rowBytes);
    win::unlockBlock(block.get());
    // `out` changes only from here on, so a failure leaves it as it was.
    out.block = std::move(block);
    out.rowSize = std::uint32_t(rowSize);
    out.height = height;
    return true;
}

bool makeDib24(ImgResult& r, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
               PaddedBits& out)
{
    // Zero sizes are caught here as bad arguments, before makePaddedBits could call them a memory
    // failure.
    if (!buffer || width == 0 || height == 0)
        return r.fail(IMGERR_BADARG);
    const std::uint64_t bytes = std::uint64_t(width) * height * 3;
    if (!pictureFits(width, height))
        return r.fail(IMGERR_NOMEMORY);
    auto copy = tryAllocArray<std::uint8_t>(std::size_t(bytes));
    if (!copy)
        return r.fail(IMGERR_NOMEMORY);
    std::memcpy(copy.get(), buffer, std::size_t(bytes));
    // Both calls work in place, which is why they get the copy and not the caller's const buffer.
    if (!ImgSwapRedBlue(copy.get(), width, height) || !ImgFlipRows(copy.get(), width * 3, height))
        return r.fail(IMGERR_NOMEMORY);
    return makePaddedBits(r, copy.get(), width, height, out);
}

gdi::BitmapInfoHeader dibHeader24(std::uint32_t width, std::uint32_t height, std::uint32_t rowSize, bool sizeImage)
{
    gdi::BitmapInfoHeader h;
    h.biSize = 40;
    h.biWidth = std::int32_t(width);
    // A positive height declares the bottom row to be first, matching the flipped rows.
    h.biHeight = std::int32_t(height);
    h.biPlanes = 1;
    h.biBitCount = 24;
    h.biCompression = gdi::BI_RGB;
    h.biSizeImage = sizeImage ? rowSize * height : 0;
    return h;
}

RgbHandle dibBitsToBuffer(ImgResult& r, const std::uint8_t* bits, std::size_t bitsSize,
                          const gdi::BitmapInfoHeader& header, const gdi::RgbQuad* colors, std::uint32_t colorCount)
{
    if (!bits || header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN) {
        r.fail(IMGERR_DC);
        return nullptr;
    }
    const std::uint64_t width = std::uint64_t(header.biWidth);
    const std::uint64_t height = std::uint64_t(std::llabs(std::int64_t(header.biHeight)));
    const int bitCount = header.biBitCount;
    // Source rows are padded too: 9 pixels of 1 bit take 4 bytes.
    const std::uint64_t srcRow = gdi::dibRowBytes(width, std::uint64_t(bitCount));
    // Bits shorter than the header promises are refused before any row is read.
    if (!pictureFits(width, height) || srcRow * height > bitsSize) {
        r.fail(!pictureFits(width, height) ? IMGERR_NOMEMORY : IMGERR_DC);
        return nullptr;
    }
    win::UniqueBlock block(win::allocBlock(std::size_t(width * height * 3)));
    if (!block) {
        r.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    std::uint8_t* out = win::lockBlock(block.get());
    const bool topDown = header.biHeight < 0;
    // An index without a table entry writes nothing, so the pixel keeps the block's initial bytes.
    auto table = [&](std::uint32_t index, std::uint8_t* p) {
        if (!colors || index >= colorCount)
            return; // stays black
        p[0] = colors[index].rgbRed;
        p[1] = colors[index].rgbGreen;
        p[2] = colors[index].rgbBlue;
    };
    for (std::uint64_t row = 0; row < height; ++row) {
        const std::uint8_t* src = bits + row * srcRow;
        // Row 0 of a bottom-up DIB is the picture's bottom row.
        std::uint8_t* dst = out + (topDown ? row : height - 1 - row) * width * 3;
        for (std::uint64_t x = 0; x < width; ++x) {
            std::uint8_t* p = dst + x * 3;
            switch (bitCount) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: table((src[x >> 3] >> (7 - (x & 7))) & 1, p); break;
            // Even x takes the high half of the byte, odd x the low half.
            case 4: table((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF, p); break;
            case 8: table(src[x], p); break;
            case 16: {
                // Low byte first, then five bits per channel. Each is scaled by 8 plus 7, so 31
                // becomes 255 and 0 becomes 7: the value 0x7C00 gives 255, 7, 7.
                const std::uint32_t v = std::uint32_t(src[2 * x]) | (std::uint32_t(src[2 * x + 1]) << 8);
                p[0] = std::uint8_t(((v >> 10) & 0x1F) * 8 + 7);
                p[1] = std::uint8_t(((v >> 5) & 0x1F) * 8 + 7);
                p[2] = std::uint8_t((v & 0x1F) * 8 + 7);
                break;
            }
            case 24:
                p[0] = src[3 * x + 2];
                p[1] = src[3 * x + 1];
                p[2] = src[3 * x];
                break;
            default: break;
            }
        }
    }
    win::unlockBlock(block.get());
    return block.release();
}

} // namespace imaging
