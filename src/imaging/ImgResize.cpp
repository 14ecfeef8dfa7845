// Bilinear resizing with the edges aligned at the top-left: destination
// pixel (i, j) samples the source at (i * srcHeight / dstHeight,
// j * srcWidth / dstWidth), with no half-pixel offset.

#include "imaging/ImgResult.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace imaging {
namespace {

// Where destination column j samples the source row: the two source columns
// and their weights. Computed once per call instead of once per row; the
// values are the same doubles either way.
struct ColumnSample {
    std::size_t a;
    std::size_t b;
    double w;
    double f;
};

void interpolateRow(const std::uint8_t* srcRow, const ColumnSample* columns, std::uint32_t dstWidth,
                    double* out)
{
    for (std::uint32_t j = 0; j < dstWidth; ++j) {
        const ColumnSample& c = columns[j];
        const std::uint8_t* pa = srcRow + c.a * 3;
        const std::uint8_t* pb = srcRow + c.b * 3;
        for (int ch = 0; ch < 3; ++ch)
            out[j * 3 + ch] = double(pa[ch]) * c.w + double(pb[ch]) * c.f;
    }
}

bool resize(ImgResult& r, const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight,
            std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight)
{
    const std::size_t rowValues = std::size_t(dstWidth) * 3;
    auto rows = tryAllocArray<double>(2 * rowValues);
    auto columns = tryAllocArray<ColumnSample>(dstWidth);
    if (!rows || !columns)
        return r.fail(IMGERR_NOMEMORY);
    double* row0 = rows.get();
    double* row1 = rows.get() + rowValues;

    const double ratioX = double(srcWidth) / double(dstWidth);
    const double lastX = double(srcWidth - 1);
    for (std::uint32_t j = 0; j < dstWidth; ++j) {
        const double x = std::min(double(j) * ratioX, lastX);
        const double a = std::trunc(x);
        ColumnSample& c = columns[j];
        c.a = std::size_t(a);
        c.b = std::min<std::size_t>(c.a + 1, srcWidth - 1);
        c.f = x - a;
        c.w = (a + 1) - x;
    }

    const std::size_t srcRowBytes = std::size_t(srcWidth) * 3;
    const double ratioY = double(srcHeight) / double(dstHeight);
    const double lastY = double(srcHeight - 1);
    // Neighbouring destination rows often read the same two source rows;
    // the interpolated rows are kept while they do.
    std::size_t haveA = SIZE_MAX;
    std::size_t haveB = SIZE_MAX;
    for (std::uint32_t i = 0; i < dstHeight; ++i) {
        const double y = double(i) * ratioY;
        const double yc = std::min(y, lastY);
        const double t = std::trunc(yc);
        const std::size_t a = std::size_t(t);
        const std::size_t b = std::min<std::size_t>(a + 1, srcHeight - 1);
        if (a != haveA) {
            if (a == haveB) {
                std::swap(row0, row1);
                std::swap(haveA, haveB);
            } else {
                interpolateRow(src + a * srcRowBytes, columns.get(), dstWidth, row0);
                haveA = a;
            }
        }
        if (b != haveB) {
            if (b == haveA)
                std::copy(row0, row0 + rowValues, row1);
            else
                interpolateRow(src + b * srcRowBytes, columns.get(), dstWidth, row1);
            haveB = b;
        }
        const double f = yc - t;
        const double w = (t + 1) - yc;
        std::uint8_t* out = dst + i * rowValues;
        for (std::size_t k = 0; k < rowValues; ++k)
            out[k] = std::uint8_t(row0[k] * w + row1[k] * f);
    }
    return true;
}

} // namespace
} // namespace imaging

using namespace imaging;

int ImgResize(const std::uint8_t* src, std::uint32_t srcWidth, std::uint32_t srcHeight,
              std::uint8_t* dst, std::uint32_t dstWidth, std::uint32_t dstHeight)
{
    assert(src && dst && srcWidth >= 1 && srcHeight >= 1);
    ImgResult r;
    return finish(r, resize(r, src, srcWidth, srcHeight, dst, dstWidth, dstHeight) ? 1 : 0);
}
