// Cutting a rectangle out of a picture into a new block.

#include "imaging/ImgResult.h"

#include <cstring>

namespace imaging {
namespace {

// The right and bottom edges are exclusive: left 2 and right 5 give 3 columns, 9 bytes a row. The
// empty test comes before the bounds test, so an empty rectangle outside the picture is no error
// either.
RgbHandle crop(ImgResult& r, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
               std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
{
    if (!buffer || left > right || top > bottom) {
        r.fail(IMGERR_BADARG);
        return nullptr;
    }
    // An empty rectangle is not an error: there is just nothing to hand over.
    if (left == right || top == bottom)
        return nullptr;
    if (right > width || bottom > height) {
        r.fail(IMGERR_BADARG);
        return nullptr;
    }
    const std::size_t rowBytes = std::size_t(right - left) * 3;
    // UniqueBlock owns the memory until release() hands it to the caller, so a failed lock does
    // not leak it.
    win::UniqueBlock block(win::allocBlock(rowBytes * (bottom - top)));
    std::uint8_t* dst = block ? win::lockBlock(block.get()) : nullptr;
    if (!dst) {
        r.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    const std::size_t srcRowBytes = std::size_t(width) * 3;
    for (std::uint32_t y = top; y < bottom; ++y, dst += rowBytes)
        std::memcpy(dst, buffer + y * srcRowBytes + std::size_t(left) * 3, rowBytes);
    win::unlockBlock(block.get());
    return block.release();
}

} // namespace
} // namespace imaging

using namespace imaging;

// Null comes back both for an empty rectangle and for a failure; only ImgLastError tells them
// apart.
RgbHandle ImgCrop(const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                  std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom)
{
    ImgResult r;
    RgbHandle block = crop(r, buffer, width, height, left, top, right, bottom);
    return finish(r, block);
}
