/*
 * Computes gray, resize, sharpen, blur and the blends one pixel at a time in double precision, as
 * the yardstick for the library's loops. The functions share no state and take interleaved
 * pictures of three bytes a pixel without row padding. Results are truncated, not rounded, so the
 * order of the floating-point operations is part of the definition: regrouping a sum can move a
 * value across a whole number and change the byte.
 */
#pragma once
// The pixel operations in their plainest form, one formula per pixel, as the
// fast forms of the library must reproduce them to the bit.

#include "platform/win/WinTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace reference {

// Green and blue are added first, then red. For 10, 200, 30 that is 117.4 + 3.42 + 2.99 = 123.81,
// giving 123.
inline std::uint8_t gray(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return std::uint8_t(std::trunc((g * 0.587 + b * 0.114) + r * 0.299));
}

// Interpolates along the two source rows next to each output row, then between them. The
// intermediate rows stay doubles, so truncation happens once, at the end. All sizes must be at
// least 1.
inline void resize(const std::uint8_t* src, std::uint32_t sw, std::uint32_t sh, std::uint8_t* dst,
                   std::uint32_t dw, std::uint32_t dh)
{
    std::vector<double> rows(2 * std::size_t(dw) * 3);
    auto interpolate = [&](std::size_t r, double* out) {
        const double ratioX = double(sw) / double(dw);
        for (std::uint32_t j = 0; j < dw; ++j) {
            // Positions past the last column are held there. Then a is the last column, b the same
            // one, f is 0 and w is 1, so the edge pixel repeats.
            const double x = std::min(j * ratioX, double(sw - 1));
            const std::size_t a = std::size_t(std::trunc(x));
            const std::size_t b = std::min<std::size_t>(a + 1, sw - 1);
            const double f = x - double(a);
            const double w = double(a + 1) - x;
            for (int c = 0; c < 3; ++c)
                out[j * 3 + c] = src[(r * sw + a) * 3 + c] * w + src[(r * sw + b) * 3 + c] * f;
        }
    };
    const double ratioY = double(sh) / double(dh);
    for (std::uint32_t i = 0; i < dh; ++i) {
        // For 3 rows enlarged to 5, output row 3 lies at 1.8: a is 1, b is 2, and the weights are
        // 0.2 and 0.8.
        const double y = i * ratioY;
        const std::size_t a = std::size_t(std::trunc(std::min(y, double(sh - 1))));
        const std::size_t b = std::min<std::size_t>(a + 1, sh - 1);
        interpolate(a, rows.data());
        interpolate(b, rows.data() + dw * 3);
        const double yc = std::min(y, double(sh - 1));
        const double f = yc - std::trunc(yc);
        const double w = (std::trunc(yc) + 1) - yc;
        for (std::size_t k = 0; k < std::size_t(dw) * 3; ++k)
            dst[i * std::size_t(dw) * 3 + k] = std::uint8_t(rows[k] * w + rows[dw * 3 + k] * f);
    }
}

// Reads neighbours from the source while writing the result, so the two buffers must not overlap.
inline void filter(bool sharpen, const std::uint8_t* src, std::uint8_t* dst, std::uint32_t w, std::uint32_t h,
                   int strength)
{
    if (strength > 99)
        strength = 100;
    if (strength < 1)
        strength = 0;
    // At strength 100 the factor is 0.5 for sharpening and 1 for blurring, where the result is the
    // neighbours' mean alone.
    const double k = sharpen ? strength * 0.005 : strength * 0.01;
    auto at = [&](std::int64_t i, std::int64_t j, int c) {
        // A neighbour outside the picture is replaced by the nearest border pixel, so there are
        // always eight to add.
        i = std::clamp<std::int64_t>(i, 0, h - 1);
        j = std::clamp<std::int64_t>(j, 0, w - 1);
        return int(src[(i * w + j) * 3 + c]);
    };
    for (std::int64_t i = 0; i < h; ++i)
        for (std::int64_t j = 0; j < w; ++j)
            for (int c = 0; c < 3; ++c) {
                int s = 0;
                for (int di = -1; di <= 1; ++di)
                    for (int dj = -1; dj <= 1; ++dj)
                        if (di || dj)
                            s += at(i + di, j + dj, c);
                const int centre = at(i, j, c);
                std::uint8_t out;
                if (sharpen) {
                    double v = centre - k * (s - 8 * centre);
                    // The limits come before the cast, since converting a double outside the
                    // byte's range is undefined.
                    if (v < 0)
                        v = 0;
                    if (v >= 255)
                        v = 255;
                    out = std::uint8_t(std::trunc(v));
                } else {
                    // The integer division drops the remainder before weighting: a sum of 255
                    // counts as 31, not 31.875.
                    const int m = s / 8;
                    out = std::uint8_t(std::trunc(k * m + (1 - k) * centre));
                }
                dst[(i * w + j) * 3 + c] = out;
            }
}

inline void blend(std::uint8_t* dst, std::uint32_t dw, std::uint32_t dh, const std::uint8_t* src,
                  std::uint32_t sw, std::uint32_t sh, std::int32_t x, std::int32_t y, double opacity,
                  const COLORREF* key)
{
    if (opacity >= 1)
        opacity = 1;
    if (opacity < 0)
        opacity = 0;
    for (std::int64_t row = 0; row < dh; ++row)
        for (std::int64_t col = 0; col < dw; ++col) {
            // Source coordinates, negative left of or above the source. The signed 64-bit type
            // keeps them negative in the comparisons with the unsigned sizes.
            const std::int64_t sr = row - y, sc = col - x;
            if (sr < 0 || sc < 0 || sr >= sh || sc >= sw)
                continue;
            const std::uint8_t* s = src + (sr * sw + sc) * 3;
            std::uint8_t* d = dst + (row * dw + col) * 3;
            // With a key, an opacity of 1 still goes through the formula, which then yields the
            // source byte itself.
            if (key) {
                if (s[0] == GetRValue(*key) && s[1] == GetGValue(*key) && s[2] == GetBValue(*key))
                    continue;
            } else if (opacity == 1) {
                std::copy(s, s + 3, d);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t(std::trunc(s[c] * opacity + d[c] * (1 - opacity)));
        }
}

inline void alphaBlend(std::uint8_t* dst, std::uint32_t dw, std::uint32_t dh, const std::uint8_t* src,
                       std::uint32_t sw, std::uint32_t sh, const std::uint8_t* alpha, std::uint32_t aw,
                       std::uint32_t ah, std::int32_t x, std::int32_t y, double opacity, COLORREF key, int keyFlag)
{
    // The map's weight is multiplied by the opacity, so unlike the plain blend there is no
    // separate copy for an opacity of 1.
    const double o = std::clamp(opacity, 0.0, 1.0);
    for (std::int64_t i = 0; i < dh; ++i)
        for (std::int64_t j = 0; j < dw; ++j) {
            const std::int64_t si = i - y, sj = j - x;
            if (si < 0 || sj < 0 || si >= sh || sj >= sw)
                continue;
            const std::uint8_t* s = src + (si * sw + sj) * 3;
            std::uint8_t* d = dst + (i * dw + j) * 3;
            if (keyFlag && s[0] == GetRValue(key) && s[1] == GetGValue(key) && s[2] == GetBValue(key))
                continue;
            // The map repeats from the destination's corner, not from the source's, and only its
            // first channel counts. With a map 4 wide, column 6 reads column 2.
            const int a8 = alpha[((i % ah) * aw + (j % aw)) * 3];
            // Scales 0..255 to 0..1. The cap keeps the destination's weight from going below 0.
            const double a = std::min(o * a8 * 0.00392156862745098, 1.0);
            for (int c = 0; c < 3; ++c)
                d[c] = std::uint8_t(std::trunc(a * s[c] + (1 - a) * d[c]));
        }
}

} // namespace reference
