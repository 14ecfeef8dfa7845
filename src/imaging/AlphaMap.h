#pragma once
// Pixel functions of the graphic objects on RgbBuffers: blending through a
// tiled alpha map, and filling with one colour. Unlike the Img functions
// they leave ImgLastError alone.

#include "platform/win/WinTypes.h"

#include <cstdint>

// Blends source onto destination with its top-left at (x, y). The coverage
// of destination pixel (i, j) is opacity * A / 255 (capped at 1), where A is
// the red byte of alpha-map pixel (i mod alphaHeight, j mod alphaWidth): the
// map is tiled from the destination's top-left corner. With keyFlag set,
// source pixels equal to key leave the destination as it is. Returns 0 and
// changes nothing when a buffer is missing, destination and source are the
// same buffer, or the alpha map has no pixels.
std::int32_t BlendWithAlphaMap(std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight,
                               const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight,
                               const std::uint8_t* alpha, std::uint32_t alphaWidth, std::uint32_t alphaHeight,
                               std::int32_t x, std::int32_t y, double opacity, COLORREF key, std::int32_t keyFlag);

// Gives every pixel the colour; 0 when the buffer is null or a size is 0.
std::int32_t FillRgbBuffer(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, COLORREF colour);
