/*
 * Converts, blends and mirrors rows of packed 3-byte pixels, and splits whole pictures into bands
 * of rows for worker threads. A row function first hands the row to a vector kernel, which does as
 * many whole steps as fit and returns how many pixels it finished; a scalar loop carries on from
 * that index, and does the whole row when the CPU or the build has no vectors. The scalar loops
 * therefore define the result, and a kernel has to use the same arithmetic: doubles, truncated
 * towards zero. Blending expects weights in 0..1, which weightsFromRedRow can supply from a mask
 * picture. The kernels keep no state between calls, so different rows can be worked on at the same
 * time.
 */
#include "imaging/PixelKernels.h"

#include "platform/win/CpuFeatures.h"
#include "platform/win/Intrinsics.h"
#include "platform/win/WorkerThreads.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>


namespace imaging {
namespace {

// Below this many bytes a picture is done on the calling thread.
constexpr std::size_t kBandThreshold = std::size_t(1) << 20;
constexpr unsigned kMaxBands = 32;

#ifdef KV_HAVE_X86_VECTORS
bool haveAvx2()
{
    return win::vectorLevel() >= win::VectorLevel::Avx2;
}

// The Avx512 kernels are compiled for the F, BW, VL and VBMI extensions and for BMI2, so this
// level has to imply all of them.
bool haveAvx512()
{
    return win::vectorLevel() >= win::VectorLevel::Avx512;
}

// The vector forms take sixteen pixels a step, as three 16-byte vectors,
// and work on them in groups of four pixels (12 bytes). Whole vectors are
// read and written: a store that a later load overlaps in part would stall.
__attribute__((target("avx2"))) inline __m128i load16(const std::uint8_t* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

__attribute__((target("avx2"))) inline void store16(std::uint8_t* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// The four groups of sixteen pixels at p, each in bytes 0..11.
struct Groups {
    __m128i g[4];
};

__attribute__((target("avx2"))) inline Groups loadGroups(const std::uint8_t* p)
{
    // Exactly 48 bytes are read, so the last step of a row does not run past its end. The groups
    // start at bytes 0, 12, 24 and 36. Bytes 12..15 of the first three hold the start of the
    // following group and those of the last are zero, so users of a group must ignore them.
    const __m128i a = load16(p);
    const __m128i b = load16(p + 16);
    const __m128i c = load16(p + 32);
    return {{a, _mm_alignr_epi8(b, a, 12), _mm_alignr_epi8(c, b, 8), _mm_srli_si128(c, 4)}};
}

// Four groups whose bytes 12..15 are zero, stored as 48 bytes.
__attribute__((target("avx2"))) inline void storeGroups(std::uint8_t* p, const Groups& r)
{
    // Neighbouring groups are joined by OR: the first vector takes bytes 0..11 from group 0 and
    // 12..15 from group 1. Anything but zero in the top four bytes of a group would be mixed into
    // the pixels of the next one.
    store16(p, _mm_or_si128(r.g[0], _mm_slli_si128(r.g[1], 12)));
    store16(p + 16, _mm_or_si128(_mm_srli_si128(r.g[1], 4), _mm_slli_si128(r.g[2], 8)));
    store16(p + 32, _mm_or_si128(_mm_srli_si128(r.g[2], 8), _mm_slli_si128(r.g[3], 4)));
}

// w * s + v * d truncated, for the four bytes at the bottom of s and d.
__attribute__((target("avx2"))) inline __m128i mixFour(__m128i s, __m128i d, __m256d w, __m256d v)
{
    // The bytes are widened to doubles because the weights are doubles, and the conversion back
    // truncates as the scalar cast does. With w = 0.25, s = 200 and d = 100 the lane is 50 + 75 =
    // 125.
    const __m256d sd = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(s));
    const __m256d dd = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(d));
    return _mm256_cvttpd_epi32(_mm256_add_pd(_mm256_mul_pd(w, sd), _mm256_mul_pd(v, dd)));
}

// The gray of a group's four pixels as 32-bit lanes.
__attribute__((target("avx2"))) inline __m128i grayOfGroup(__m128i rgb)
{
    // Sorts the group into four reds, four greens and four blues, dropping the bytes that belong
    // to the next group.
    const __m128i planes = _mm_shuffle_epi8(rgb, _mm_setr_epi8(0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11, -1, -1, -1, -1));
    const __m256d r = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(planes));
    const __m256d g = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(planes, 4)));
    const __m256d b = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_srli_si128(planes, 8)));
    // The order of the additions is part of the result: another order can round the last bit
    // differently, and truncation turns a sum just below 255 into 254. For the pixel (200, 100,
    // 50) the sum is 58.7 + 5.7 + 59.8 = 124.2, so the gray is 124.
    const __m256d sum = _mm256_add_pd(
        _mm256_add_pd(_mm256_mul_pd(g, _mm256_set1_pd(0.587)), _mm256_mul_pd(b, _mm256_set1_pd(0.114))),
        _mm256_mul_pd(r, _mm256_set1_pd(0.299)));
    return _mm256_cvttpd_epi32(sum);
}

__attribute__((target("avx2"))) std::size_t grayRowAvx2(const std::uint8_t* rgb, std::uint8_t* gray, std::size_t count)
{
    // Gathers the lowest byte of each 32-bit lane into the bottom four bytes; a gray fits in that
    // byte.
    const __m128i lowBytes = _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    std::size_t i = 0;
    // Gray byte i lies before RGB byte 3i + 12: the writes never reach the
    // bytes the next step reads.
    for (; i + 16 <= count; i += 16) {
        // All 48 bytes are in registers before the first gray is written, which lets gray be the
        // same row as rgb. The step at i = 16 then reads bytes 48..95 and writes bytes 16..31,
        // which an earlier step has already used.
        const Groups in = loadGroups(rgb + 3 * i);
        for (int g = 0; g < 4; ++g) {
            const int four = _mm_cvtsi128_si32(_mm_shuffle_epi8(grayOfGroup(in.g[g]), lowBytes));
            std::memcpy(gray + i + 4 * std::size_t(g), &four, 4);
        }
    }
    return i;
}

__attribute__((target("avx2"))) std::size_t grayRowInPlaceAvx2(std::uint8_t* rgb, std::size_t count)
{
    // Repeats each gray over the three bytes of its pixel; the -1 entries give the zero top bytes
    // that storeGroups needs.
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12, -1, -1, -1, -1);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        std::uint8_t* p = rgb + 3 * i;
        const Groups in = loadGroups(p);
        Groups out;
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            out.g[g] = _mm_shuffle_epi8(grayOfGroup(in.g[g]), spread);
        storeGroups(p, out);
    }
    return i;
}

// One group: the pixels of its bytes 0..11 are 0 0 0 1 | 1 1 2 2 | 2 3 3 3,
// so the four weights are spread over three vectors.
template <bool Keyed>
__attribute__((target("avx2"))) inline __m128i blendGroup(__m128i s, __m128i d, const double* weights, __m128i key)
{
    const __m256d w = _mm256_loadu_pd(weights);
    const __m256d v = _mm256_sub_pd(_mm256_set1_pd(1.0), w);
    // Two bits of the constant choose each lane, lowest lane first: 0x40 gives weights 0 0 0 1,
    // 0xA5 gives 1 1 2 2 and 0xFE gives 2 3 3 3. The weights of the destination are spread by the
    // same constants, so each byte gets a matching pair.
    const __m128i r0 = mixFour(s, d, _mm256_permute4x64_pd(w, 0x40), _mm256_permute4x64_pd(v, 0x40));
    const __m128i r1 = mixFour(_mm_srli_si128(s, 4), _mm_srli_si128(d, 4), _mm256_permute4x64_pd(w, 0xA5),
                               _mm256_permute4x64_pd(v, 0xA5));
    const __m128i r2 = mixFour(_mm_srli_si128(s, 8), _mm_srli_si128(d, 8), _mm256_permute4x64_pd(w, 0xFE),
                               _mm256_permute4x64_pd(v, 0xFE));
    // With weights in 0..1 a mix stays within 0..255 and the saturating packs leave it unchanged.
    // The zero vector packed in last clears bytes 12..15, as storeGroups requires.
    const __m128i mixed = _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, _mm_setzero_si128()));
    if (!Keyed)
        return mixed;
    // Pixels of the key colour keep the destination's bytes.
    const __m128i toPixels = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
    // Widens a pixel's comparison result to its three bytes. The -128 entries make the top of the
    // mask zero, so bytes 12..15 come from mixed, where they are zero, and not from d, which holds
    // the next group there.
    const __m128i toBytes = _mm_setr_epi8(0, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12, -128, -128, -128, -128);
    const __m128i keyed = _mm_cmpeq_epi32(_mm_shuffle_epi8(s, toPixels), key);
    return _mm_blendv_epi8(mixed, d, _mm_shuffle_epi8(keyed, toBytes));
}

template <bool Keyed>
__attribute__((target("avx2"))) std::size_t blendRowAvx2(std::uint8_t* dst, const std::uint8_t* src,
                                                         const double* weights, std::size_t count, std::uint32_t key)
{
    // The pixels compared with the key have a zero fourth byte, so the key's top byte is cleared
    // too; otherwise a key with high bits set would never match.
    const __m128i keyValue = _mm_set1_epi32(int(key & 0xFFFFFFu));
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const Groups s = loadGroups(src + 3 * i);
        const Groups d = loadGroups(dst + 3 * i);
        Groups out;
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            out.g[g] = blendGroup<Keyed>(s.g[g], d.g[g], weights + i + 4 * std::size_t(g), keyValue);
        storeGroups(dst + 3 * i, out);
    }
    return i;
}

// Makes a blend weight from each pixel's red byte; green and blue are not looked at. The product
// is capped at 1.0 but has no lower bound, so opacity and scale must not be negative if the
// weights are to suit the blend kernels. Opacity 0.5, red 200 and scale 0.02 give 2.0, stored as
// 1.0.
__attribute__((target("avx2"))) std::size_t weightsFromRedRowAvx2(const std::uint8_t* rgb, double opacity, double scale,
                                                                  double* weights, std::size_t count)
{
    const __m128i reds = _mm_setr_epi8(0, 3, 6, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256d o = _mm256_set1_pd(opacity);
    const __m256d k = _mm256_set1_pd(scale);
    const __m256d one = _mm256_set1_pd(1.0);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const Groups in = loadGroups(rgb + 3 * i);
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            const __m256d red = _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_shuffle_epi8(in.g[g], reds)));
            _mm256_storeu_pd(weights + i + 4 * std::size_t(g),
                             _mm256_min_pd(_mm256_mul_pd(_mm256_mul_pd(o, red), k), one));
        }
    }
    return i;
}

// One channel of four pixels onto four surface pixels: w * s + v * d.
__attribute__((target("avx2"))) inline __m128i mixChannel(__m128i s, __m128i d, __m256d w, __m256d v)
{
    return _mm256_cvttpd_epi32(
        _mm256_add_pd(_mm256_mul_pd(w, _mm256_cvtepi32_pd(s)), _mm256_mul_pd(v, _mm256_cvtepi32_pd(d))));
}

template <bool Keyed>
__attribute__((target("avx2"))) std::size_t blendRowOntoXrgbAvx2(std::uint32_t* dst, const std::uint8_t* src,
                                                                 const double* weights, std::size_t count,
                                                                 std::uint32_t key)
{
    // Source pixels are red, green, blue in memory, while a surface pixel is a 32-bit value with
    // red in bits 16..23, green in 8..15 and blue in 0..7. The source is therefore split into
    // planes, and each channel is shifted out of the surface pixel before mixing.
    const __m128i planes = _mm_setr_epi8(0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11, -1, -1, -1, -1);
    const __m128i toPixels = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128);
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    const __m128i keyValue = _mm_set1_epi32(int(key & 0xFFFFFFu));
    const __m256d one = _mm256_set1_pd(1.0);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const Groups s = loadGroups(src + 3 * i);
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g) {
            auto* out = reinterpret_cast<__m128i*>(dst + i + 4 * std::size_t(g));
            const __m128i d = _mm_loadu_si128(out);
            const __m256d w = _mm256_loadu_pd(weights + i + 4 * std::size_t(g));
            const __m256d v = _mm256_sub_pd(one, w);
            const __m128i sp = _mm_shuffle_epi8(s.g[g], planes);
            const __m128i r = mixChannel(_mm_cvtepu8_epi32(sp), _mm_and_si128(_mm_srli_epi32(d, 16), byteMask), w, v);
            const __m128i gr = mixChannel(_mm_cvtepu8_epi32(_mm_srli_si128(sp, 4)),
                                          _mm_and_si128(_mm_srli_epi32(d, 8), byteMask), w, v);
            const __m128i b = mixChannel(_mm_cvtepu8_epi32(_mm_srli_si128(sp, 8)), _mm_and_si128(d, byteMask), w, v);
            // The channels are joined without masking, so each must lie in 0..255, which weights
            // in 0..1 ensure. A larger value would spill into the channel above it. The top byte
            // of a blended pixel becomes 0xFF.
            __m128i mixed = _mm_or_si128(_mm_or_si128(opaque, _mm_slli_epi32(r, 16)),
                                         _mm_or_si128(_mm_slli_epi32(gr, 8), b));
            // The comparison covers the whole 32-bit lane, so a key-coloured pixel leaves the
            // surface pixel entirely as it was, top byte included.
            if (Keyed)
                mixed = _mm_blendv_epi8(mixed, d, _mm_cmpeq_epi32(_mm_shuffle_epi8(s.g[g], toPixels), keyValue));
            _mm_storeu_si128(out, mixed);
        }
    }
    return i;
}

// Sixteen pixels a step in vectors of eight doubles: the 48 bytes are six
// vectors, each byte's weight picked from the sixteen pixels' weights.
template <bool Keyed>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi2"))) std::size_t
blendRowAvx512(std::uint8_t* dst, const std::uint8_t* src, const double* weights, std::size_t count, std::uint32_t key)
{
    // Lane j of vector k is byte 8k + j, of pixel (8k + j) / 3.
    alignas(64) static constexpr std::int64_t kPixelOf[6][8] = {
        {0, 0, 0, 1, 1, 1, 2, 2},   {2, 3, 3, 3, 4, 4, 4, 5},         {5, 5, 6, 6, 6, 7, 7, 7},
        {8, 8, 8, 9, 9, 9, 10, 10}, {10, 11, 11, 11, 12, 12, 12, 13}, {13, 13, 14, 14, 14, 15, 15, 15}};
    // Byte 4p + c of a pixel vector is byte 3p + c of the row (c < 3).
    alignas(64) static constexpr std::uint8_t kToPixels[64] = {
        0,  1,  2,  0,  3,  4,  5,  0,  6,  7,  8,  0,  9,  10, 11, 0,  12, 13, 14, 0,  15, 16,
        17, 0,  18, 19, 20, 0,  21, 22, 23, 0,  24, 25, 26, 0,  27, 28, 29, 0,  30, 31, 32, 0,
        33, 34, 35, 0,  36, 37, 38, 0,  39, 40, 41, 0,  42, 43, 44, 0,  45, 46, 47, 0};
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512i keyValue = _mm512_set1_epi32(int(key & 0xFFFFFFu));
    const __m512i toPixels = _mm512_load_si512(kToPixels);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const std::uint8_t* s = src + 3 * i;
        std::uint8_t* d = dst + 3 * i;
        const __m512d w0 = _mm512_loadu_pd(weights + i);
        const __m512d w1 = _mm512_loadu_pd(weights + i + 8);
        const __m512d v0 = _mm512_sub_pd(one, w0);
        const __m512d v1 = _mm512_sub_pd(one, w1);
        __m128i out[3];
        __m128i under[3];
#pragma GCC unroll 3
        // m counts the 16-byte vectors of the step and h their two halves. For m = 1 and h = 0 the
        // lanes are bytes 16..23, which kPixelOf[2] assigns to pixels 5 5 6 6 6 7 7 7.
        for (int m = 0; m < 3; ++m) {
            // The old destination bytes are kept for the key test further down, which puts some of
            // them back.
            under[m] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16 * m));
            const __m512i s32 = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * m)));
            const __m512i d32 = _mm512_cvtepu8_epi32(under[m]);
            __m256i r[2];
#pragma GCC unroll 2
            for (int h = 0; h < 2; ++h) {
                const __m512i index = _mm512_load_si512(kPixelOf[2 * m + h]);
                // An index of 0..7 picks from w0 and one of 8..15 from w1, so any of the sixteen
                // weights can reach any lane.
                const __m512d w = _mm512_permutex2var_pd(w0, index, w1);
                const __m512d v = _mm512_permutex2var_pd(v0, index, v1);
                const __m512d sd = _mm512_cvtepi32_pd(h ? _mm512_extracti64x4_epi64(s32, 1)
                                                        : _mm512_castsi512_si256(s32));
                const __m512d dd = _mm512_cvtepi32_pd(h ? _mm512_extracti64x4_epi64(d32, 1)
                                                        : _mm512_castsi512_si256(d32));
                r[h] = _mm512_cvttpd_epi32(_mm512_add_pd(_mm512_mul_pd(w, sd), _mm512_mul_pd(v, dd)));
            }
            // This narrowing keeps the low byte and does not saturate, so it too relies on weights
            // in 0..1.
            out[m] = _mm512_cvtepi32_epi8(_mm512_inserti64x4(_mm512_castsi256_si512(r[0]), r[1], 1));
        }
        if (Keyed) {
            // Pixels of the key colour keep their three destination bytes.
            const __m512i row = _mm512_maskz_loadu_epi8(0xFFFFFFFFFFFFull, s);
            // The mask zeroes every fourth byte, so the placeholder zeros in kToPixels do not
            // bring byte 0 of the row into the comparison.
            const __m512i pixels = _mm512_maskz_permutexvar_epi8(0x7777777777777777ull, toPixels, row);
            const std::uint64_t keyed = _mm512_cmpeq_epi32_mask(pixels, keyValue);
            // Moves the bit of pixel p to bit 3p; the next line then sets the two bits above it,
            // giving one bit for each byte of the row. Pixel 5 becomes bits 15, 16 and 17: the
            // last byte of the first vector and the first two of the second.
            std::uint64_t bytes = _pdep_u64(keyed, 0x249249249249ull);
            bytes |= bytes << 1 | bytes << 2;
            for (int m = 0; m < 3; ++m)
                out[m] = _mm_mask_blend_epi8(__mmask16(bytes >> (16 * m)), out[m], under[m]);
        }
        for (int m = 0; m < 3; ++m)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * m), out[m]);
    }
    return i;
}

// Sixteen pixels a step: the source's three planes by byte permutations,
// each channel in two vectors of eight doubles.
template <bool Keyed>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi2"))) std::size_t
blendRowOntoXrgbAvx512(std::uint32_t* dst, const std::uint8_t* src, const double* weights, std::size_t count,
                       std::uint32_t key)
{
    // Four 64-byte permutations, built at compile time. The first three pick the red, green and
    // blue bytes in their first sixteen entries (green starts 1, 4, 7), and the last spreads the
    // row into 4-byte pixels. The alignment is required by the aligned loads that read them.
    alignas(64) static constexpr auto kPlanes = [] {
        std::array<std::uint8_t, 64 * 4> planes{};
        for (int p = 0; p < 16; ++p) {
            for (int c = 0; c < 3; ++c)
                planes[std::size_t(64 * c + p)] = std::uint8_t(3 * p + c);
            // The pixel vector: byte 4p + c is byte 3p + c (c < 3).
            for (int c = 0; c < 4; ++c)
                planes[std::size_t(64 * 3 + 4 * p + c)] = std::uint8_t(c < 3 ? 3 * p + c : 0);
        }
        return planes;
    }();
    const __m512d one = _mm512_set1_pd(1.0);
    const __m512i byteMask = _mm512_set1_epi32(0xFF);
    const __m512i opaque = _mm512_set1_epi32(int(0xFF000000u));
    const __m512i keyValue = _mm512_set1_epi32(int(key & 0xFFFFFFu));
    // w * s + v * d for the sixteen pixels of one channel.
    const auto channel = [&](__m512i s, __m512i d, __m512d w0, __m512d w1, __m512d v0, __m512d v1)
        __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi2")))
    {
        const __m256i low = _mm512_cvttpd_epi32(
            _mm512_add_pd(_mm512_mul_pd(w0, _mm512_cvtepi32_pd(_mm512_castsi512_si256(s))),
                          _mm512_mul_pd(v0, _mm512_cvtepi32_pd(_mm512_castsi512_si256(d)))));
        const __m256i high = _mm512_cvttpd_epi32(
            _mm512_add_pd(_mm512_mul_pd(w1, _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(s, 1))),
                          _mm512_mul_pd(v1, _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(d, 1)))));
        return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
    };
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        // The mask admits 48 bytes; the other 16 of the vector are neither read nor able to fault,
        // so the last step may end where the row ends.
        const __m512i row = _mm512_maskz_loadu_epi8(0xFFFFFFFFFFFFull, src + 3 * i);
        const __m512i d = _mm512_loadu_si512(dst + i);
        const __m512d w0 = _mm512_loadu_pd(weights + i);
        const __m512d w1 = _mm512_loadu_pd(weights + i + 8);
        const __m512d v0 = _mm512_sub_pd(one, w0);
        const __m512d v1 = _mm512_sub_pd(one, w1);
        // A lambda is a function of its own, so it names the instruction sets its intrinsics need
        // again.
        const auto plane = [&](int c) __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,bmi2")))
        {
            return _mm512_cvtepu8_epi32(
                _mm512_castsi512_si128(_mm512_permutexvar_epi8(_mm512_load_si512(kPlanes.data() + 64 * c), row)));
        };
        const __m512i r = channel(plane(0), _mm512_and_si512(_mm512_srli_epi32(d, 16), byteMask), w0, w1, v0, v1);
        const __m512i g = channel(plane(1), _mm512_and_si512(_mm512_srli_epi32(d, 8), byteMask), w0, w1, v0, v1);
        const __m512i b = channel(plane(2), _mm512_and_si512(d, byteMask), w0, w1, v0, v1);
        const __m512i mixed = _mm512_or_si512(_mm512_or_si512(opaque, _mm512_slli_epi32(r, 16)),
                                              _mm512_or_si512(_mm512_slli_epi32(g, 8), b));
        // One bit per surface pixel. Pixels of the key colour have theirs cleared and are not
        // stored at all, which keeps their top byte as well.
        __mmask16 write = 0xFFFF;
        if (Keyed) {
            const __m512i pixels = _mm512_maskz_permutexvar_epi8(0x7777777777777777ull,
                                                                 _mm512_load_si512(kPlanes.data() + 64 * 3), row);
            write = __mmask16(~_mm512_cmpeq_epi32_mask(pixels, keyValue));
        }
        _mm512_mask_storeu_epi32(dst + i, write, mixed);
    }
    return i;
}

__attribute__((target("avx2"))) std::size_t rgbFromXrgbRowAvx2(const std::uint32_t* xrgb, std::uint8_t* rgb,
                                                               std::size_t count)
{
    // In memory a surface pixel is blue, green, red and the top byte. 0xFF102030 is stored as 30
    // 20 10 FF and comes out as 10 20 30. The -1 entries supply the zeros for storeGroups.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        Groups out;
#pragma GCC unroll 4
        for (int g = 0; g < 4; ++g)
            out.g[g] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(xrgb + i + 4 * std::size_t(g))), order);
        storeGroups(rgb + 3 * i, out);
    }
    return i;
}

// Five pixels a step from a copy of the row with 16 bytes to spare: the
// five that end where the step's mirror images begin, reversed.
__attribute__((target("avx2"))) std::size_t mirrorRowAvx2(std::uint8_t* rgb, const std::uint8_t* copy,
                                                          std::size_t count)
{
    // Reverses five pixels while keeping the byte order within each. Byte 15 belongs to no
    // mirrored pixel and is a leftover that gets overwritten. The first load ends one byte after
    // the row, which is why the copy needs spare room.
    const __m128i reverse = _mm_setr_epi8(12, 13, 14, 9, 10, 11, 6, 7, 8, 3, 4, 5, 0, 1, 2, 15);
    std::size_t j = 0;
    // Each store's last byte is the next step's first: the last step needs
    // a pixel after it.
    for (; j + 6 <= count; j += 5)
        store16(rgb + 3 * j, _mm_shuffle_epi8(load16(copy + 3 * (count - 5 - j)), reverse));
    // At least one pixel is left for the caller, whose loop repairs the leftover byte of the last
    // store. With count = 11 the steps run at j = 0 and 5 and the result is 10, leaving pixel 10.
    return j;
}
#endif

} // namespace

// How many of the first pixels the vector form did: none without it.
#ifdef KV_HAVE_X86_VECTORS
#define KV_VECTOR_PART(call) (haveAvx2() ? (call) : 0)
#else
// The argument is dropped unexpanded, so the kernels it names need not exist in a build without
// vectors.
#define KV_VECTOR_PART(call) std::size_t(0)
#endif

// The same for a blend kernel, keyed or not, on the widest vectors it has.
#ifdef KV_HAVE_X86_VECTORS
#define KV_BLEND_VECTOR_PART(kernel)                                                                                   \
    (haveAvx512()     ? (key ? kernel##Avx512<true>(dst, src, weights, count, *key)                                    \
                             : kernel##Avx512<false>(dst, src, weights, count, 0))                                     \
         : haveAvx2() ? (key ? kernel##Avx2<true>(dst, src, weights, count, *key)                                      \
                             : kernel##Avx2<false>(dst, src, weights, count, 0))                                       \
                      : std::size_t(0))
#else
// The vector form of this macro uses dst, src, weights, count and key by name, so a function that
// invokes it must have parameters called that.
#define KV_BLEND_VECTOR_PART(kernel) std::size_t(0)
#endif

void grayRow(const std::uint8_t* rgb, std::uint8_t* gray, std::size_t count)
{
    // For 35 pixels the vector form does 32 and the loop the last 3. The loop, too, may write over
    // its own source, since byte i is never ahead of byte 3i.
    std::size_t i = KV_VECTOR_PART(grayRowAvx2(rgb, gray, count));
    for (; i < count; ++i)
        gray[i] = grayOf(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
}

void grayRowInPlace(std::uint8_t* rgb, std::size_t count)
{
    std::size_t i = KV_VECTOR_PART(grayRowInPlaceAvx2(rgb, count));
    for (; i < count; ++i) {
        std::uint8_t* p = rgb + i * 3;
        p[0] = p[1] = p[2] = grayOf(p[0], p[1], p[2]);
    }
}

void mirrorRow(std::uint8_t* rgb, std::size_t count)
{
    // A row on the stack for most pictures; the copy has room for the last
    // vector read.
    constexpr std::size_t kStackPixels = 4096;
    // Room for 4096 pixels and 16 spare bytes, 12304 bytes in all; only longer rows allocate.
    std::uint8_t stack[kStackPixels * 3 + 16];
    std::unique_ptr<std::uint8_t[]> heap;
    std::uint8_t* copy = stack;
    if (count > kStackPixels) {
        heap.reset(new (std::nothrow) std::uint8_t[count * 3 + 16]);
        copy = heap.get();
    }
    // Only a failed allocation leads here. The row is still mirrored, just more slowly, so the
    // caller has no error to handle. The middle pixel of an odd count stays in place.
    if (!copy) {
        // Pixel pairs exchanged, without a copy.
        for (std::size_t j = 0; j < count / 2; ++j)
            std::swap_ranges(rgb + 3 * j, rgb + 3 * j + 3, rgb + 3 * (count - 1 - j));
        return;
    }
    std::memcpy(copy, rgb, count * 3);
    // The order matters: the last vector store spills one byte into pixel j, and the loop that
    // follows writes that pixel from the untouched copy.
    std::size_t j = KV_VECTOR_PART(mirrorRowAvx2(rgb, copy, count));
    for (; j < count; ++j)
        std::memcpy(rgb + 3 * j, copy + 3 * (count - 1 - j), 3);
}

void blendRowOntoXrgb(std::uint32_t* dst, const std::uint8_t* src, const double* weights, std::size_t count,
                      const std::uint32_t* key)
{
    std::size_t i = KV_BLEND_VECTOR_PART(blendRowOntoXrgb);
    for (; i < count; ++i) {
        const std::uint8_t* s = src + 3 * i;
        // The key has red in its lowest byte, the reverse of a surface pixel, so 0x0000FF means
        // pure red here. Its top byte is ignored, and a null key blends every pixel.
        if (key && (std::uint32_t(s[0]) | std::uint32_t(s[1]) << 8 | std::uint32_t(s[2]) << 16) == (*key & 0xFFFFFF))
            continue;
        const double a = weights[i];
        std::uint32_t out = 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
            // Channels 0, 1 and 2 go to shifts 16, 8 and 0.
            const int shift = 16 - 8 * ch;
            const std::uint32_t d = (dst[i] >> shift) & 0xFF;
            out |= std::uint32_t(std::uint8_t(a * s[ch] + (1 - a) * d)) << shift;
        }
        dst[i] = out;
    }
}

void rgbFromXrgbRow(const std::uint32_t* xrgb, std::uint8_t* rgb, std::size_t count)
{
    std::size_t i = KV_VECTOR_PART(rgbFromXrgbRowAvx2(xrgb, rgb, count));
    for (; i < count; ++i) {
        rgb[3 * i] = std::uint8_t(xrgb[i] >> 16);
        rgb[3 * i + 1] = std::uint8_t(xrgb[i] >> 8);
        rgb[3 * i + 2] = std::uint8_t(xrgb[i]);
    }
}

void blendRow(std::uint8_t* dst, const std::uint8_t* src, const double* weights, std::size_t count,
              const std::uint32_t* key)
{
    std::size_t i = KV_BLEND_VECTOR_PART(blendRow);
    // Without a key these zeros are never compared, because the loop tests key first; black pixels
    // are then blended like others.
    const std::uint8_t keyR = key ? std::uint8_t(*key) : 0;
    const std::uint8_t keyG = key ? std::uint8_t(*key >> 8) : 0;
    const std::uint8_t keyB = key ? std::uint8_t(*key >> 16) : 0;
    for (; i < count; ++i) {
        const std::uint8_t* s = src + 3 * i;
        std::uint8_t* d = dst + 3 * i;
        if (key && s[0] == keyR && s[1] == keyG && s[2] == keyB)
            continue;
        // The weight belongs to the source: 1 replaces the destination and 0 keeps it. With a =
        // 0.3, source 10 and destination 5 the sum is 6.5, stored as 6.
        const double a = weights[i];
        for (int ch = 0; ch < 3; ++ch)
            d[ch] = std::uint8_t(a * s[ch] + (1 - a) * d[ch]);
    }
}

void weightsFromRedRow(const std::uint8_t* rgb, double opacity, double scale, double* weights, std::size_t count)
{
    std::size_t i = KV_VECTOR_PART(weightsFromRedRowAvx2(rgb, opacity, scale, weights, count));
    for (; i < count; ++i)
        weights[i] = std::min(opacity * rgb[3 * i] * scale, 1.0);
}

void runInBands(std::uint32_t rowCount, std::size_t bytesPerRow,
                const std::function<void(std::uint32_t, std::uint32_t)>& work)
{
    // Small pictures, including those with no rows, get a single call with the full range; the end
    // row is exclusive. 500 rows of 1500 bytes make 750000, below the limit of 1048576, while 1000
    // rows of 3000 bytes are split. Row counts that do not fit an int also stay here, because the
    // band runner takes ints.
    if (std::size_t(rowCount) * bytesPerRow < kBandThreshold || rowCount > 0x7FFFFFFFu) {
        work(0, rowCount);
        return;
    }
    // Bands may run at the same time, so work must write only to the rows it is given and must not
    // depend on the order of the calls.
    win::runInBands(0, int(rowCount), kMaxBands,
                    [&](int first, int last) { work(std::uint32_t(first), std::uint32_t(last)); });
}

} // namespace imaging
