// Sharpening and blurring with the eight neighbours of each pixel. A
// neighbour outside the picture is the nearest pixel inside it.
//
// Each output byte is a function of its centre c and its eight-neighbour
// sum S, in double precision:
//   blur:    trunc(k * (S / 8) + (1 - k) * c)            k = strength / 100
//   sharpen: trunc(clamp(c - k * (S - 8c), 0, 255))      k = strength / 200
// The vector form does the same multiplications and additions on four
// doubles at a time; IEEE arithmetic rounds each lane as it rounds a scalar,
// so the bytes are the same.

#include "imaging/ImgResult.h"
#include "imaging/PixelKernels.h"
#include "platform/win/CpuFeatures.h"
#include "platform/win/Intrinsics.h"

#include <algorithm>
#include <atomic>


namespace imaging {
namespace {

enum class FilterMode { Sharpen, Blur };

struct Filter {
    FilterMode mode;
    double k;
    double inverse; // 1 - k, for the blur
};

inline std::uint8_t filterByte(const Filter& f, int centre, int sum)
{
    if (f.mode == FilterMode::Blur)
        return std::uint8_t(f.k * (sum >> 3) + f.inverse * centre);
    const double v = centre - f.k * (sum - 8 * centre);
    if (v < 0)
        return 0;
    if (v >= 255)
        return 255;
    return std::uint8_t(v);
}

// The bytes [first, last) of a row from its column sums: `columns` holds
// the sum of the three rows at every byte of the row, with one pixel more
// at each end (the edge pixel again), so byte t's 3 x 3 sum is
// columns[t] + columns[t + 3] + columns[t + 6].
void filterBytes(const Filter& f, const std::uint16_t* columns, const std::uint8_t* row, std::uint8_t* out,
                 std::size_t first, std::size_t last)
{
    for (std::size_t t = first; t < last; ++t)
        out[t] = filterByte(f, row[t], columns[t] + columns[t + 3] + columns[t + 6] - row[t]);
}

#ifdef KV_HAVE_X86_VECTORS
// Sixteen bytes as 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i widen(const std::uint8_t* p)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
}

// One output byte per 32-bit lane of four: x is the sum term (the sum's
// eighth for the blur, S - 8c for the sharpen), y the centre.
template <FilterMode Mode>
__attribute__((target("avx2"))) inline __m128i filterFour(const Filter& f, __m128i x, __m128i y)
{
    const __m256d xd = _mm256_cvtepi32_pd(x);
    const __m256d yd = _mm256_cvtepi32_pd(y);
    const __m256d k = _mm256_set1_pd(f.k);
    if (Mode == FilterMode::Blur)
        return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(k, xd), _mm256_mul_pd(_mm256_set1_pd(f.inverse), yd)));
    const __m256d v = _mm256_sub_pd(yd, _mm256_mul_pd(k, xd));
    return _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(v, _mm256_setzero_pd()), _mm256_set1_pd(255.0)));
}

// Sixteen 16-bit lanes, four at a time.
template <FilterMode Mode>
__attribute__((target("avx2"))) inline __m128i filterSixteen(const Filter& f, __m256i x, __m256i y)
{
    const __m256i xLow = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(x));
    const __m256i xHigh = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(x, 1));
    const __m256i yLow = _mm256_cvtepi16_epi32(_mm256_castsi256_si128(y));
    const __m256i yHigh = _mm256_cvtepi16_epi32(_mm256_extracti128_si256(y, 1));
    const __m128i r0 = filterFour<Mode>(f, _mm256_castsi256_si128(xLow), _mm256_castsi256_si128(yLow));
    const __m128i r1 = filterFour<Mode>(f, _mm256_extracti128_si256(xLow, 1), _mm256_extracti128_si256(yLow, 1));
    const __m128i r2 = filterFour<Mode>(f, _mm256_castsi256_si128(xHigh), _mm256_castsi256_si128(yHigh));
    const __m128i r3 = filterFour<Mode>(f, _mm256_extracti128_si256(xHigh, 1), _mm256_extracti128_si256(yHigh, 1));
    return _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3));
}

// Sixteen bytes at a time; returns how many bytes it did.
template <FilterMode Mode>
__attribute__((target("avx2"))) std::size_t filterBytesAvx2(const Filter& f, const std::uint16_t* columns,
                                                            const std::uint8_t* row, std::uint8_t* out,
                                                            std::size_t count)
{
    std::size_t t = 0;
    for (; t + 16 <= count; t += 16) {
        const __m256i centre = widen(row + t);
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + t));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + t + 3));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + t + 6));
        const __m256i sum = _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(a, b), c), centre);
        // S - 8c lies in -2040..2040: a signed 16-bit lane holds it.
        const __m256i x = Mode == FilterMode::Blur ? _mm256_srli_epi16(sum, 3)
                                                   : _mm256_sub_epi16(sum, _mm256_slli_epi16(centre, 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + t), filterSixteen<Mode>(f, x, centre));
    }
    return t;
}

// The column sums of `count` bytes; returns how many it did.
__attribute__((target("avx2"))) std::size_t columnSumsAvx2(const std::uint8_t* above, const std::uint8_t* row,
                                                           const std::uint8_t* below, std::uint16_t* sums,
                                                           std::size_t count)
{
    std::size_t t = 0;
    for (; t + 16 <= count; t += 16) {
        const __m256i sum = _mm256_add_epi16(_mm256_add_epi16(widen(above + t), widen(row + t)), widen(below + t));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + t), sum);
    }
    return t;
}

bool haveAvx2()
{
    return win::vectorLevel() >= win::VectorLevel::Avx2;
}
#endif

// False when the row of column sums cannot be had.
bool filterRows(const Filter& f, const std::uint8_t* src, std::uint8_t* dst, std::uint32_t width, std::uint32_t height,
                std::uint32_t firstRow, std::uint32_t lastRow)
{
    const std::size_t rowBytes = std::size_t(width) * 3;
    const auto columns = tryAllocArray<std::uint16_t>(rowBytes + 6);
    if (!columns)
        return false;
    for (std::uint32_t i = firstRow; i < lastRow; ++i) {
        const std::uint8_t* above = src + (i == 0 ? i : i - 1) * rowBytes;
        const std::uint8_t* row = src + i * rowBytes;
        const std::uint8_t* below = src + (i + 1 == height ? i : i + 1) * rowBytes;
        std::uint8_t* out = dst + i * rowBytes;
        // Each column is added up once for its three output pixels; integer
        // sums change nothing.
        std::uint16_t* sums = columns.get() + 3;
        std::size_t summed = 0;
#ifdef KV_HAVE_X86_VECTORS
        if (haveAvx2())
            summed = columnSumsAvx2(above, row, below, sums, rowBytes);
#endif
        for (std::size_t t = summed; t < rowBytes; ++t)
            sums[t] = std::uint16_t(above[t] + row[t] + below[t]);
        for (int ch = 0; ch < 3; ++ch) {
            columns[std::size_t(ch)] = sums[ch];
            sums[rowBytes + std::size_t(ch)] = sums[rowBytes - 3 + std::size_t(ch)];
        }
        std::size_t done = 0;
#ifdef KV_HAVE_X86_VECTORS
        if (haveAvx2())
            done = f.mode == FilterMode::Blur
                ? filterBytesAvx2<FilterMode::Blur>(f, columns.get(), row, out, rowBytes)
                : filterBytesAvx2<FilterMode::Sharpen>(f, columns.get(), row, out, rowBytes);
#endif
        filterBytes(f, columns.get(), row, out, done, rowBytes);
    }
    return true;
}

bool filter(ImgResult& r, FilterMode mode, const std::uint8_t* src, std::uint8_t* dst,
            std::uint32_t width, std::uint32_t height, std::int32_t strength)
{
    if (!src || !dst || src == dst)
        return r.fail(IMGERR_BADARG);
    strength = std::clamp<std::int32_t>(strength, 0, 100);
    const double k = mode == FilterMode::Blur ? strength * 0.01 : strength * 0.005;
    const Filter f{mode, k, 1 - k};
    if (width == 0)
        return true;
    std::atomic<bool> failed = false;
    runInBands(height, std::size_t(width) * 3, [&](std::uint32_t first, std::uint32_t last) {
        if (!filterRows(f, src, dst, width, height, first, last))
            failed = true;
    });
    return failed ? r.fail(IMGERR_NOMEMORY) : true;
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
