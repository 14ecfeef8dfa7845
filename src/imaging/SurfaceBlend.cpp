/*
 * Blends a picture part row by row in chunks of up to 256 pixels: each chunk takes its weights
 * from the tiled alpha map or the plain opacity and goes to blendRowOntoXrgb.
 */
#include "imaging/SurfaceBlend.h"

#include "imaging/PixelKernels.h"

#include <algorithm>

namespace imaging {

void blendOntoSurface(const SurfaceBlend& blend, std::uint32_t left, std::uint32_t top, std::uint32_t width,
                      std::uint32_t height, std::uint32_t* surface, std::size_t stride)
{
    const double opacity = clampedOpacity(blend.opacity);
    const std::uint32_t key = blend.key & 0xFFFFFF;
    const std::uint32_t* keyOrNull = blend.keyed ? &key : nullptr;
    double weights[kBlendChunk];
    // Without a map the weights never change, so one fill serves every chunk.
    if (!blend.alpha)
        std::fill_n(weights, kBlendChunk, opacity);
    for (std::uint32_t row = 0; row < height; ++row) {
        const std::size_t y = std::size_t(top) + row;
        const std::uint8_t* src = blend.pixels + (y * blend.width + left) * 3;
        std::uint32_t* dst = surface + row * stride;
        const std::uint8_t* mapRow = blend.alpha ? blend.alpha + (y % blend.alphaHeight) * blend.alphaWidth * 3
                                                 : nullptr;
        // With left 10 and a map 4 wide, the row starts at map column 2; alphaMapWeights then
        // carries the column on from chunk to chunk.
        std::size_t mapColumn = blend.alpha ? left % blend.alphaWidth : 0;
        for (std::size_t j = 0; j < width; j += kBlendChunk) {
            const std::size_t n = std::min<std::size_t>(kBlendChunk, width - j);
            if (mapRow)
                alphaMapWeights(mapRow, blend.alphaWidth, mapColumn, opacity, weights, n);
            blendRowOntoXrgb(dst + j, src + 3 * j, weights, n, keyOrNull);
        }
    }
}

} // namespace imaging
