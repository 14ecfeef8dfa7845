#pragma once
// Inner loops shared by several operations of the library (the gray of
// ImgMakeGray is also the gray of the grayscale JPEG export, the blend of
// ImgBlend is also the blend through an alpha map). Each has vector forms
// (AVX2, and AVX-512 for the blend) that do the same arithmetic on several
// lanes at once, so the bytes are those of the per-pixel formula; which form
// runs follows win::vectorLevel().

#include <cstddef>
#include <cstdint>
#include <functional>

namespace imaging {

// The gray of one pixel: trunc((G * 0.587 + B * 0.114) + R * 0.299) in double
// precision, in that order.
inline std::uint8_t grayOf(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return std::uint8_t((double(g) * 0.587 + double(b) * 0.114) + double(r) * 0.299);
}

// Writes the gray of count RGB pixels to gray (one byte per pixel); gray may
// be the same memory as rgb.
void grayRow(const std::uint8_t* rgb, std::uint8_t* gray, std::size_t count);

// Gives each of count RGB pixels its gray in all three bytes, in place.
void grayRowInPlace(std::uint8_t* rgb, std::size_t count);

// Reverses the order of count RGB pixels, in place.
void mirrorRow(std::uint8_t* rgb, std::size_t count);

// The R, G, B bytes of count 32-bit 0xAARRGGBB pixels (the surfaces' form).
void rgbFromXrgbRow(const std::uint32_t* xrgb, std::uint8_t* rgb, std::size_t count);

// The most pixels one blendRow call takes.
constexpr std::size_t kBlendChunk = 256;

// Mixes count (at most kBlendChunk) source pixels into the destination,
// each channel trunc(w * s + (1 - w) * d) in double precision with the
// pixel's weight w = weights[i] (0 <= w <= 1); with a key, source pixels of
// that colour (0x00BBGGRR) leave the destination as it is.
void blendRow(std::uint8_t* dst, const std::uint8_t* src, const double* weights, std::size_t count,
              const std::uint32_t* key);

// The same mix onto 32-bit 0xAARRGGBB destination pixels (the surfaces'
// form), which come out opaque.
void blendRowOntoXrgb(std::uint32_t* dst, const std::uint8_t* src, const double* weights, std::size_t count,
                      const std::uint32_t* key);

// The weights of count pixels from the red bytes of an RGB row (an alpha
// map): min(opacity * red * scale, 1) in double precision, in that order.
void weightsFromRedRow(const std::uint8_t* rgb, double opacity, double scale, double* weights, std::size_t count);

// 1 / 255 as the double the alpha-map blend has always used.
constexpr double kAlphaScale = 0.00392156862745098;

// The opacity the blends use: at most 1, and NaN counts as fully transparent.
inline double clampedOpacity(double opacity)
{
    return opacity >= 1 ? 1.0 : (opacity >= 0 ? opacity : 0.0);
}

// The weights of count pixels through a tiled alpha map row of mapWidth
// pixels, from column mapColumn on (which moves on, wrapping).
inline void alphaMapWeights(const std::uint8_t* mapRow, std::size_t mapWidth, std::size_t& mapColumn, double opacity,
                            double* weights, std::size_t count)
{
    for (std::size_t k = 0; k < count;) {
        const std::size_t run = count - k < mapWidth - mapColumn ? count - k : mapWidth - mapColumn;
        weightsFromRedRow(mapRow + mapColumn * 3, opacity, kAlphaScale, weights + k, run);
        k += run;
        mapColumn = (mapColumn + run) % mapWidth;
    }
}

// Runs work(first, last) over row bands [first, last) that together cover
// rows 0..rowCount-1, on several threads when the picture is large enough to
// pay for them. Each band must write only its own rows, so the result is the
// same however the rows are split. Falls back to the calling thread when no
// thread can be started.
void runInBands(std::uint32_t rowCount, std::size_t bytesPerRow,
                const std::function<void(std::uint32_t, std::uint32_t)>& work);

} // namespace imaging
