#pragma once
// The blends of graphic objects (ImgBlend, ImgBlendKeyed, BlendWithAlphaMap
// with the map at the picture's origin) done straight onto a surface of
// 32-bit 0xAARRGGBB pixels: each pixel comes out as the RGB blend of its own
// colour would make it, opaque. Drawing a blend this way needs neither a
// copy of what lies under the picture nor a second conversion.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace imaging {

struct SurfaceBlend {
    const std::uint8_t* pixels = nullptr; // RgbBuffer, width x height
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // The alpha map, tiled from the picture's top-left; null: the opacity alone.
    const std::uint8_t* alpha = nullptr;
    std::uint32_t alphaWidth = 0;
    std::uint32_t alphaHeight = 0;
    double opacity = 1;
    // Source pixels of the key colour leave the surface as it is.
    bool keyed = false;
    COLORREF key = 0;
};

// Blends the part of the picture at (left, top) of width x height pixels
// onto the surface rows, `surface` being the surface pixel under the part's
// top-left and `stride` the surface's row length in pixels.
// ASSUMPTION: the part lies inside the picture; an alpha map has pixels.
void blendOntoSurface(const SurfaceBlend& blend, std::uint32_t left, std::uint32_t top, std::uint32_t width,
                      std::uint32_t height, std::uint32_t* surface, std::size_t stride);

} // namespace imaging
