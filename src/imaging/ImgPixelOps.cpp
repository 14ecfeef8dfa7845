// The in-place operations: row flip, red-blue exchange, gray and mirror.

#include "imaging/ImgResult.h"
#include "imaging/PixelKernels.h"

#include <algorithm>
#include <cstring>

namespace imaging {
namespace {

// Exchanges rows from the outside inwards through a temporary row. rowSize is in bytes, so any
// pixel format works, and rows must follow each other without gaps.
bool flipRows(ImgResult& r, std::uint8_t* buffer, std::uint32_t rowSize, std::uint32_t rowCount)
{
    if (!buffer)
        return r.fail(IMGERR_BADARG);
    auto temp = tryAllocArray<std::uint8_t>(rowSize);
    if (!temp)
        return r.fail(IMGERR_NOMEMORY);
    // For an odd count the middle row is exchanged with itself.
    const std::uint64_t pairs = (std::uint64_t(rowCount) + 1) / 2;
    // Five rows give 3 pairs, four give 2, and zero rows give none, so rowCount - 1 is not
    // evaluated for an empty buffer.
    for (std::uint64_t i = 0; i < pairs; ++i) {
        std::uint8_t* top = buffer + i * rowSize;
        std::uint8_t* bottom = buffer + (rowCount - 1 - i) * std::uint64_t(rowSize);
        std::memcpy(temp.get(), top, rowSize);
        // memmove, because for the middle row top and bottom are the same memory, which memcpy
        // does not allow.
        std::memmove(top, bottom, rowSize);
        std::memcpy(bottom, temp.get(), rowSize);
    }
    return true;
}

// Exchanges the first and third byte of each pixel, so a second call restores the buffer.
bool swapRedBlue(ImgResult& r, std::uint8_t* buffer, std::uint32_t width, std::uint32_t height)
{
    if (!buffer)
        return r.fail(IMGERR_BADARG);
    const std::size_t pixels = std::size_t(width) * height;
    for (std::size_t i = 0; i < pixels; ++i)
        std::swap(buffer[i * 3], buffer[i * 3 + 2]);
    return true;
}

bool makeGray(ImgResult& r, std::uint8_t* buffer, std::uint32_t width, std::uint32_t height)
{
    if (!buffer)
        return r.fail(IMGERR_BADARG);
    const std::size_t rowBytes = std::size_t(width) * 3;
    // Each call handles the rows from first up to, but not including, last and touches no others,
    // so bands share no bytes.
    runInBands(height, rowBytes, [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t y = first; y < last; ++y)
            grayRowInPlace(buffer + y * rowBytes, width);
    });
    return true;
}

// Reverses each row on its own; the order of the rows stays as it is.
bool mirror(ImgResult& r, std::uint8_t* buffer, std::uint32_t width, std::uint32_t height)
{
    if (!buffer)
        return r.fail(IMGERR_BADARG);
    const std::size_t rowBytes = std::size_t(width) * 3;
    runInBands(height, rowBytes, [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t y = first; y < last; ++y)
            mirrorRow(buffer + y * rowBytes, width);
    });
    return true;
}

} // namespace
} // namespace imaging

using namespace imaging;

// Passes finish a 1 for success or a 0 for failure, like the three functions below.
int ImgFlipRows(std::uint8_t* buffer, std::uint32_t rowSize, std::uint32_t rowCount)
{
    ImgResult r;
    return finish(r, flipRows(r, buffer, rowSize, rowCount) ? 1 : 0);
}

int ImgSwapRedBlue(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height)
{
    ImgResult r;
    return finish(r, swapRedBlue(r, buffer, width, height) ? 1 : 0);
}

int ImgMakeGray(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height)
{
    ImgResult r;
    return finish(r, makeGray(r, buffer, width, height) ? 1 : 0);
}

int ImgMirror(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height)
{
    ImgResult r;
    return finish(r, mirror(r, buffer, width, height) ? 1 : 0);
}
