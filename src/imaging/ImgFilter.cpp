// Sharpening and blurring with the eight neighbours of each pixel. A
// neighbour outside the picture is the nearest pixel inside it.

#include "imaging/ImgResult.h"
#include "imaging/PixelKernels.h"

#include <algorithm>

namespace imaging {
namespace {

enum class FilterMode { Sharpen, Blur };

// Per-call tables: the result depends on the centre and the neighbour sum
// only, and each entry is computed with exactly the per-pixel formula, so
// the tables change no bit.
struct BlurTable {
    explicit BlurTable(std::int32_t strength)
    {
        const double k = strength * 0.01;
        for (int m = 0; m < 256; ++m)
            for (int c = 0; c < 256; ++c)
                values[m * 256 + c] = std::uint8_t(k * m + (1 - k) * c);
    }
    std::uint8_t operator()(int centre, int sum) const { return values[(sum >> 3) * 256 + centre]; }
    std::uint8_t values[256 * 256];
};

struct SharpenTable {
    explicit SharpenTable(std::int32_t strength)
    {
        // S - 8c lies in -2040..2040; the product is all that needs the table.
        const double k = strength * 0.005;
        for (int d = -2040; d <= 2040; ++d)
            products[d + 2040] = k * d;
    }
    std::uint8_t operator()(int centre, int sum) const
    {
        const double v = centre - products[sum - 8 * centre + 2040];
        if (v < 0)
            return 0;
        if (v >= 255)
            return 255;
        return std::uint8_t(v);
    }
    double products[4081];
};

template <typename Table>
void filterRows(const Table& table, const std::uint8_t* src, std::uint8_t* dst, std::uint32_t width,
                std::uint32_t height, std::uint32_t firstRow, std::uint32_t lastRow)
{
    const std::size_t rowBytes = std::size_t(width) * 3;
    for (std::uint32_t i = firstRow; i < lastRow; ++i) {
        const std::uint8_t* above = src + (i == 0 ? i : i - 1) * rowBytes;
        const std::uint8_t* row = src + i * rowBytes;
        const std::uint8_t* below = src + (i + 1 == height ? i : i + 1) * rowBytes;
        std::uint8_t* out = dst + i * rowBytes;
        // The eight-neighbour sum is the 3 x 3 sum less the centre; the
        // column sums of three rows slide along the row, so each column is
        // added up once instead of three times. Integer sums change nothing.
        auto columnSum = [&](std::uint32_t j, int ch) {
            const std::size_t at = std::size_t(j) * 3 + ch;
            return int(above[at]) + row[at] + below[at];
        };
        int left[3], centre[3], right[3];
        for (int ch = 0; ch < 3; ++ch) {
            left[ch] = centre[ch] = columnSum(0, ch);
            right[ch] = columnSum(width > 1 ? 1 : 0, ch);
        }
        for (std::uint32_t j = 0; j < width; ++j) {
            const std::uint32_t next = j + 2 < width ? j + 2 : width - 1;
            for (int ch = 0; ch < 3; ++ch) {
                const std::size_t at = std::size_t(j) * 3 + ch;
                out[at] = table(row[at], left[ch] + centre[ch] + right[ch] - row[at]);
                left[ch] = centre[ch];
                centre[ch] = right[ch];
                right[ch] = columnSum(next, ch);
            }
        }
    }
}

template <typename Table>
void runFilter(const Table& table, const std::uint8_t* src, std::uint8_t* dst, std::uint32_t width,
               std::uint32_t height)
{
    if (width == 0)
        return;
    runInBands(height, std::size_t(width) * 3, [&](std::uint32_t first, std::uint32_t last) {
        filterRows(table, src, dst, width, height, first, last);
    });
}

bool filter(ImgResult& r, FilterMode mode, const std::uint8_t* src, std::uint8_t* dst,
            std::uint32_t width, std::uint32_t height, std::int32_t strength)
{
    if (!src || !dst || src == dst)
        return r.fail(IMGERR_BADARG);
    strength = std::clamp<std::int32_t>(strength, 0, 100);
    if (mode == FilterMode::Blur)
        runFilter(BlurTable(strength), src, dst, width, height);
    else
        runFilter(SharpenTable(strength), src, dst, width, height);
    return true;
}

} // namespace
} // namespace imaging

using namespace imaging;

int ImgSharpen(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t width, std::uint32_t height,
               std::int32_t strength)
{
    ImgResult r;
    return finish(r, filter(r, FilterMode::Sharpen, src, dst, width, height, strength) ? 1 : 0);
}

int ImgBlur(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t width, std::uint32_t height,
            std::int32_t strength)
{
    ImgResult r;
    return finish(r, filter(r, FilterMode::Blur, src, dst, width, height, strength) ? 1 : 0);
}
