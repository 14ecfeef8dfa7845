// Placing one picture onto another with an opacity, optionally skipping the
// source pixels of a key colour. Each channel is trunc(s * o + d * (1 - o)),
// the same as trunc(o * s + (1 - o) * d): IEEE products and sums do not
// depend on the order of their operands.

#include "imaging/ImgResult.h"
#include "imaging/PixelKernels.h"

#include <algorithm>
#include <cstring>

namespace imaging {
namespace {

struct Overlap {
    std::uint32_t x0, x1, y0, y1;
    bool isEmpty() const { return x0 >= x1 || y0 >= y1; }
};

// Clips the placed source to the destination as half-open ranges. With x = -3, srcWidth 10 and
// dstWidth 20, the columns run from 0 to 7. A source wholly to one side clamps both ends to the
// same edge, which isEmpty reports.
Overlap overlapOf(std::uint32_t dstWidth, std::uint32_t dstHeight, std::uint32_t srcWidth,
                  std::uint32_t srcHeight, std::int32_t x, std::int32_t y)
{
    // 64-bit input, because x + srcWidth can exceed both 32-bit ranges.
    auto clampTo = [](std::int64_t v, std::uint32_t limit) {
        return std::uint32_t(std::clamp<std::int64_t>(v, 0, limit));
    };
    return {clampTo(x, dstWidth), clampTo(std::int64_t(x) + srcWidth, dstWidth), clampTo(y, dstHeight),
            clampTo(std::int64_t(y) + srcHeight, dstHeight)};
}

bool blend(ImgResult& r, std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight,
           const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight, std::int32_t x,
           std::int32_t y, double opacity, const COLORREF* key)
{
    if (!dst || !src || dst == src)
        return r.fail(IMGERR_BADARG);
    opacity = clampedOpacity(opacity);
    const Overlap o = overlapOf(dstWidth, dstHeight, srcWidth, srcHeight, x, y);
    // A source placed entirely outside is a success that leaves dst untouched.
    if (o.isEmpty())
        return true;
    const std::size_t count = o.x1 - o.x0;
    // The top byte of a COLORREF is no colour channel, so it is masked off.
    const std::uint32_t keyValue = key ? std::uint32_t(*key & 0xFFFFFF) : 0;
    // One chunk of equal weights serves every chunk of every row; the bands only read it.
    double weights[kBlendChunk];
    std::fill_n(weights, kBlendChunk, opacity);
    // Band rows count from the top of the overlap, hence the added o.y0.
    runInBands(o.y1 - o.y0, std::size_t(count) * 3, [&](std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t row = o.y0 + first; row < o.y0 + last; ++row) {
            std::uint8_t* d = dst + (std::size_t(row) * dstWidth + o.x0) * 3;
            // Maps back to source coordinates. With x = -3 the overlap starts at column 0, so
            // reading starts at source column 3; a non-empty overlap keeps both differences from
            // going negative.
            const std::uint8_t* s = src
                + (std::size_t(std::int64_t(row) - y) * srcWidth + std::size_t(std::int64_t(o.x0) - x)) * 3;
            // At opacity 1 the formula yields s itself, so whole rows can be copied. A key rules
            // this out, since its pixels must be skipped one by one.
            if (!key && opacity == 1) {
                std::memcpy(d, s, count * 3);
                continue;
            }
            for (std::size_t i = 0; i < count; i += kBlendChunk)
                blendRow(d + 3 * i, s + 3 * i, weights, std::min(kBlendChunk, count - i), key ? &keyValue : nullptr);
        }
    });
    return true;
}

} // namespace
} // namespace imaging

using namespace imaging;

int ImgBlend(std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight, const std::uint8_t* src,
             std::uint32_t srcWidth, std::uint32_t srcHeight, std::int32_t x, std::int32_t y, double opacity)
{
    ImgResult r;
    return finish(r, blend(r, dst, dstWidth, dstHeight, src, srcWidth, srcHeight, x, y, opacity, nullptr) ? 1 : 0);
}

// The key goes in by address, so black (0) still counts as a key.
int ImgBlendKeyed(std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight, const std::uint8_t* src,
                  std::uint32_t srcWidth, std::uint32_t srcHeight, std::int32_t x, std::int32_t y, double opacity,
                  COLORREF key)
{
    ImgResult r;
    return finish(r, blend(r, dst, dstWidth, dstHeight, src, srcWidth, srcHeight, x, y, opacity, &key) ? 1 : 0);
}
