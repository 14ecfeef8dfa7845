/*
 * Blends one buffer of 3-byte pixels onto another through a tiled map, and fills a buffer with one
 * colour. The blend clips the source rectangle to the destination, splits the remaining rows into
 * bands and turns runs of map pixels into weights for blendRow(). Rows are packed at width * 3
 * bytes, without padding.
 */
#include "imaging/AlphaMap.h"

#include "imaging/PixelKernels.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

std::int32_t BlendWithAlphaMap(std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight,
                               const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight,
                               const std::uint8_t* alpha, std::uint32_t alphaWidth, std::uint32_t alphaHeight,
                               std::int32_t x, std::int32_t y, double opacity, COLORREF key, std::int32_t keyFlag)
{
    if (!dst || !src || dst == src || !alpha || alphaWidth == 0 || alphaHeight == 0)
        return 0;
    const double o = imaging::clampedOpacity(opacity);

    // 64-bit sums keep x + srcWidth from overflowing. With x = -5, srcWidth 20 and dstWidth 100,
    // columns 0 to 14 are written, starting from source column 5.
    const std::int64_t colStart = std::min<std::int64_t>(std::max<std::int64_t>(x, 0), dstWidth);
    const std::int64_t colEnd = std::min<std::int64_t>(std::int64_t(x) + srcWidth, dstWidth);
    const std::int64_t rowStart = std::min<std::int64_t>(std::max<std::int64_t>(y, 0), dstHeight);
    const std::int64_t rowEnd = std::min<std::int64_t>(std::int64_t(y) + srcHeight, dstHeight);
    // Without an overlap the source offset below would point outside the source.
    if (colStart >= colEnd || rowStart >= rowEnd)
        return 1;
    const std::size_t count = std::size_t(colEnd - colStart);
    const std::uint32_t keyValue = key & 0xFFFFFF;
    imaging::runInBands(std::uint32_t(rowEnd - rowStart), count * 3, [&](std::uint32_t first, std::uint32_t last) {
        // Local to the band call, so bands share no scratch memory.
        double weights[imaging::kBlendChunk];
        for (std::int64_t i = rowStart + first; i < rowStart + last; ++i) {
            std::uint8_t* d = dst + (std::size_t(i) * dstWidth + std::size_t(colStart)) * 3;
            const std::uint8_t* s = src + (std::size_t(i - y) * srcWidth + std::size_t(colStart - x)) * 3;
            // Taken from the destination row, so moving the source leaves the map in place: row 10
            // uses row 2 of a map 4 rows high.
            const std::uint8_t* mapRow = alpha + std::size_t(i % alphaHeight) * alphaWidth * 3;
            std::size_t mapCol = std::size_t(colStart % alphaWidth);
            // The weights array holds one chunk, so longer rows go in pieces and the last may be
            // shorter.
            for (std::size_t j = 0; j < count; j += imaging::kBlendChunk) {
                const std::size_t n = std::min(imaging::kBlendChunk, count - j);
                imaging::alphaMapWeights(mapRow, alphaWidth, mapCol, o, weights, n);
                imaging::blendRow(d + 3 * j, s + 3 * j, weights, n, keyFlag ? &keyValue : nullptr);
            }
        }
    });
    return 1;
}

std::int32_t FillRgbBuffer(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, COLORREF colour)
{
    if (!buffer || width == 0 || height == 0)
        return 0;
    // One row pixel by pixel, then row copies.
    const std::uint8_t pixel[3] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    const std::size_t rowBytes = std::size_t(width) * 3;
    for (std::size_t i = 0; i < rowBytes; i += 3)
        std::memcpy(buffer + i, pixel, 3);
    // Row 0 is the pattern, so copying starts at row 1.
    for (std::uint32_t y = 1; y < height; ++y)
        std::memcpy(buffer + y * rowBytes, buffer, rowBytes);
    return 1;
}
