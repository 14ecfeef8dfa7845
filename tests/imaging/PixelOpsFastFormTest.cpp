// The library's pixel loops use tables, cached rows and integer shortcuts;
// each must give exactly the bytes of the plain per-pixel formula.

#include "PixelOpsReference.h"
#include "RgbTestSupport.h"
#include "VectorLevels.h"

#include "imaging/AlphaMap.h"
#include "imaging/ImageLib.h"
#include "imaging/PixelKernels.h"
#include "imaging/SurfaceBlend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using kvtest::atEveryVectorLevel;
using kvtest::Bytes;
using kvtest::randomBytes;

namespace {

// Compares the gray loops with the reference for all 16777216 colours, which leaves no rounding
// case untested. The expected bytes do not depend on the vector level, so they are computed once,
// outside the repeated part.
TEST(PixelOpsFastFormTest, GrayOverEveryColour)
{
    // All 2^24 colours in one picture of 4096 x 4096 pixels.
    Bytes picture(std::size_t(3) << 24);
    // The colour number is the pixel's position as well: pixel 0x0A0B0C holds red 0x0A, green 0x0B
    // and blue 0x0C. A mismatch at index c thus names the failing colour directly.
    for (std::uint32_t c = 0; c < (1u << 24); ++c) {
        picture[c * 3] = std::uint8_t(c >> 16);
        picture[c * 3 + 1] = std::uint8_t(c >> 8);
        picture[c * 3 + 2] = std::uint8_t(c);
    }
    Bytes expected(std::size_t(1) << 24);
    for (std::uint32_t c = 0; c < (1u << 24); ++c)
        expected[c] = reference::gray(std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c));
    atEveryVectorLevel([&] {
        // The gray export's row of one byte a pixel, apart and in place.
        Bytes grays(expected.size());
        imaging::grayRow(picture.data(), grays.data(), grays.size());
        Bytes inPlace = picture;
        // In place, the gray of pixel c goes to byte c while its colour is read from byte 3c.
        // Taken in order, writes stay behind the reads, but a loop that stores before it has
        // loaded the bytes it overlaps would spoil later pixels.
        imaging::grayRow(inPlace.data(), inPlace.data(), grays.size());
        Bytes gray = picture;
        ASSERT_EQ(ImgMakeGray(gray.data(), 4096, 4096), 1);
        std::uint32_t mismatches = 0;
        for (std::uint32_t c = 0; c < (1u << 24); ++c) {
            const std::uint8_t g = expected[c];
            const std::uint8_t* p = &gray[c * 3];
            if (p[0] != g || p[1] != g || p[2] != g || grays[c] != g || inPlace[c] != g) {
                // Only the first five mismatches are printed; a broken loop could otherwise report
                // millions. The count is still complete for the check below.
                if (mismatches++ < 5)
                    ADD_FAILURE() << "colour " << std::hex << c << ": " << int(p[0]) << ", " << int(grays[c]) << ", "
                                  << int(inPlace[c]) << " instead of " << int(g);
            }
        }
        EXPECT_EQ(mismatches, 0u);
    });
}

// Runs random small sizes first, where clamping at the last row and column matters in much of the
// picture, then three large ones. Both parts compare whole buffers, so one differing bit in an
// interpolated value that changes its truncated byte is enough to fail.
TEST(PixelOpsFastFormTest, ResizeMatchesThePlainFormula)
{
    // The fixed seed repeats the same generator sequence at each run, and the trace names the
    // sizes of a failing round.
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> size(1, 40);
    for (int round = 0; round < 300; ++round) {
        const std::uint32_t sw = size(random), sh = size(random), dw = size(random), dh = size(random);
        SCOPED_TRACE(testing::Message() << sw << "x" << sh << " -> " << dw << "x" << dh);
        const Bytes src = randomBytes(std::size_t(sw) * sh * 3, round);
        Bytes got(std::size_t(dw) * dh * 3), expected(got.size());
        ASSERT_EQ(ImgResize(src.data(), sw, sh, got.data(), dw, dh), 1);
        reference::resize(src.data(), sw, sh, expected.data(), dw, dh);
        ASSERT_EQ(got, expected);
    }
    // The benchmark's shapes: a full-HD picture shrunk and enlarged.
    const Bytes big = randomBytes(1920 * 1080 * 3, 5);
    // The column steps are 1.5, 0.75 and just over 1. In the last shape the fraction changes from
    // column to column, so a shortcut for simple ratios does not cover it.
    for (auto [dw, dh] : {std::pair{1280u, 720u}, std::pair{2560u, 1440u}, std::pair{1919u, 1081u}}) {
        Bytes got(std::size_t(dw) * dh * 3), expected(got.size());
        ImgResize(big.data(), 1920, 1080, got.data(), dw, dh);
        reference::resize(big.data(), 1920, 1080, expected.data(), dw, dh);
        ASSERT_EQ(got, expected) << dw << "x" << dh;
    }
}

// Compares both filters with the reference, first on small pictures at 105 strengths, then on one
// large picture at three strengths.
TEST(PixelOpsFastFormTest, SharpenAndBlurMatchThePlainFormulaAtEveryStrength)
{
    atEveryVectorLevel([] {
        // Random pixels reach every neighbour sum; a few sizes reach every border.
        const std::uint32_t sizes[][2] = {{1, 1}, {1, 5}, {6, 1}, {2, 2}, {23, 17}};
        for (const auto& s : sizes) {
            const Bytes src = randomBytes(std::size_t(s[0]) * s[1] * 3, s[0] * 100 + s[1]);
            // The range runs past both ends on purpose: -2 and -1 must act as 0, and 101 and 102
            // as 100.
            for (int strength = -2; strength <= 102; ++strength) {
                SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " at " << strength);
                Bytes got(src.size()), expected(src.size());
                ImgSharpen(src.data(), got.data(), s[0], s[1], strength);
                reference::filter(true, src.data(), expected.data(), s[0], s[1], strength);
                ASSERT_EQ(got, expected);
                // The buffer still holds the sharpened picture here, so a blur that left bytes
                // unwritten would normally show up as a mismatch.
                ImgBlur(src.data(), got.data(), s[0], s[1], strength);
                reference::filter(false, src.data(), expected.data(), s[0], s[1], strength);
                ASSERT_EQ(got, expected);
            }
        }
        // Large enough to be split into row bands on several threads.
        const std::uint32_t w = 640, h = 601;
        const Bytes big = randomBytes(std::size_t(w) * h * 3, 77);
        // The lowest effective strength, the middle and the highest; the small pictures above
        // already cover the values between.
        for (int strength : {1, 50, 100}) {
            SCOPED_TRACE(strength);
            Bytes got(big.size()), expected(big.size());
            ImgSharpen(big.data(), got.data(), w, h, strength);
            reference::filter(true, big.data(), expected.data(), w, h, strength);
            ASSERT_EQ(got, expected);
            ImgBlur(big.data(), got.data(), w, h, strength);
            reference::filter(false, big.data(), expected.data(), w, h, strength);
            ASSERT_EQ(got, expected);
        }
    });
}

// A picture of three rows whose middle row holds cells of three pixels: the
// middle pixel of a cell has the given centre, and its eight neighbours
// (the rest of the cell and the cell's pixels above and below) add up to
// the given sum. Each channel is a cell of its own.
Bytes filterCells(const std::vector<std::pair<int, int>>& centreAndSum)
{
    // Three pairs fill the three channels of one cell, so the division rounds up: four pairs need
    // two cells. Channels left over in the last cell stay 0.
    const std::size_t cells = (centreAndSum.size() + 2) / 3;
    const std::size_t w = cells * 3;
    // Width times three rows times three channels. Callers get the width back by dividing the size
    // by 9.
    Bytes picture(w * 3 * 3);
    for (std::size_t i = 0; i < centreAndSum.size(); ++i) {
        const auto [centre, sum] = centreAndSum[i];
        const std::size_t cell = i / 3, ch = i % 3;
        // Counts the neighbours filled so far for this pair; the centre is skipped and does not
        // count.
        int n = 0;
        for (std::size_t row = 0; row < 3; ++row)
            for (std::size_t col = cell * 3; col < cell * 3 + 3; ++col) {
                std::uint8_t& byte = picture[(row * w + col) * 3 + ch];
                if (row == 1 && col == cell * 3 + 1) {
                    byte = std::uint8_t(centre);
                    continue;
                }
                // Spreads the sum over the eight neighbours and gives the remainder to the first
                // ones. A sum of 19 gives 2 to each and 1 more to three of them: 3 * 3 + 5 * 2 =
                // 19.
                byte = std::uint8_t(sum / 8 + (n++ < sum % 8 ? 1 : 0));
            }
    }
    return picture;
}

// Random pictures reach only some combinations of centre and neighbour sum, so this test lays them
// out one by one with filterCells. Only the middle pixels of the cells are designed; the pixels
// around them are compared as well, with whatever sums they happen to have.
TEST(PixelOpsFastFormTest, SharpenAndBlurMatchThePlainFormulaForEveryCentreAndSum)
{
    // The blur depends on the centre and the sum's eighth: all of them at
    // every strength.
    std::vector<std::pair<int, int>> blurCases;
    for (int c = 0; c < 256; ++c)
        for (int m = 0; m < 256; ++m)
            blurCases.push_back({c, m * 8 + (c + m) % 8});
    const Bytes blurPicture = filterCells(blurCases);
    const auto w = std::uint32_t(blurPicture.size() / 9);
    // Stops at the first strength that fails, as the buffers are large and later strengths would
    // mostly repeat the report.
    for (int strength = 0; strength <= 100 && !HasFailure(); ++strength) {
        SCOPED_TRACE(strength);
        Bytes expected(blurPicture.size());
        // The slow reference runs once for each strength, and the result serves all vector levels.
        reference::filter(false, blurPicture.data(), expected.data(), w, 3, strength);
        atEveryVectorLevel([&] {
            Bytes got(blurPicture.size());
            ImgBlur(blurPicture.data(), got.data(), w, 3, strength);
            EXPECT_EQ(got, expected);
        });
    }
    // The sharpen depends on the centre and the whole sum: all of them at
    // the strengths where the plain formula's rounding differs most from
    // exact arithmetic, and at the ends.
    std::vector<std::pair<int, int>> sharpenCases;
    // Eight neighbours of at most 255 add up to at most 2040, so the sums run from 0 to 2040
    // inclusive: 2041 for each centre.
    for (int c = 0; c < 256; ++c)
        for (int sum = 0; sum <= 8 * 255; ++sum)
            sharpenCases.push_back({c, sum});
    const Bytes sharpenPicture = filterCells(sharpenCases);
    const auto sw = std::uint32_t(sharpenPicture.size() / 9);
    for (int strength : {0, 1, 7, 14, 28, 35, 50, 56, 99, 100}) {
        SCOPED_TRACE(strength);
        Bytes expected(sharpenPicture.size());
        reference::filter(true, sharpenPicture.data(), expected.data(), sw, 3, strength);
        atEveryVectorLevel([&] {
            Bytes got(sharpenPicture.size());
            ImgSharpen(sharpenPicture.data(), got.data(), sw, 3, strength);
            EXPECT_EQ(got, expected);
        });
    }
}

// One placement of a source on a destination, through the three blends.
struct BlendCase {
    std::uint32_t dw, dh, sw, sh;
    std::int32_t x, y;
    double opacity;
    // The pictures are held by reference, so the caller's buffers must outlive the case. The tests
    // build the case inside the call that uses it.
    const Bytes& src;
    const Bytes& dst;
    const Bytes& alpha;
    std::uint32_t aw, ah;
    COLORREF key;
    // The alpha map blend runs once for each flag listed here; the other two blends ignore the
    // list.
    std::vector<int> keyFlags;
};

// Each blend changes its destination, so both copies are reset from the untouched one before the
// next blend. The failed expectation names the blend, and the caller's trace names the round.
void expectBlendsMatch(const BlendCase& c)
{
    Bytes got = c.dst, expected = c.dst;
    ImgBlend(got.data(), c.dw, c.dh, c.src.data(), c.sw, c.sh, c.x, c.y, c.opacity);
    reference::blend(expected.data(), c.dw, c.dh, c.src.data(), c.sw, c.sh, c.x, c.y, c.opacity, nullptr);
    EXPECT_EQ(got, expected) << "opacity";

    got = c.dst, expected = c.dst;
    ImgBlendKeyed(got.data(), c.dw, c.dh, c.src.data(), c.sw, c.sh, c.x, c.y, c.opacity, c.key);
    reference::blend(expected.data(), c.dw, c.dh, c.src.data(), c.sw, c.sh, c.x, c.y, c.opacity, &c.key);
    EXPECT_EQ(got, expected) << "keyed";

    for (const int keyFlag : c.keyFlags) {
        got = c.dst, expected = c.dst;
        // Doubling the opacity makes up for the map, whose values average about half, and also
        // drives the product past the upper limit: 0.6 becomes 1.2 and must act as 1.
        BlendWithAlphaMap(got.data(), c.dw, c.dh, c.src.data(), c.sw, c.sh, c.alpha.data(), c.aw, c.ah, c.x, c.y,
                          c.opacity * 2, c.key, keyFlag);
        reference::alphaBlend(expected.data(), c.dw, c.dh, c.src.data(), c.sw, c.sh, c.alpha.data(), c.aw, c.ah, c.x,
                              c.y, c.opacity * 2, c.key, keyFlag);
        EXPECT_EQ(got, expected) << "alpha map, key flag " << keyFlag;
    }
}

// Random placements of small pictures, where edges and clipping matter more than long runs.
TEST(PixelOpsFastFormTest, BlendsMatchThePlainFormula)
{
    std::mt19937 random(3);
    std::uniform_int_distribution<std::uint32_t> size(1, 30);
    // The offsets exceed the largest size of 30 on both sides. At -35 a source lies wholly left of
    // or above the destination, which must then stay unchanged.
    std::uniform_int_distribution<std::int32_t> offset(-35, 35);
    // Goes below 0 and above 1 so that both clamps are exercised.
    std::uniform_real_distribution<double> opacity(-0.2, 1.2);
    for (int round = 0; round < 500 && !HasFailure(); ++round) {
        const std::uint32_t dw = size(random), dh = size(random), sw = size(random), sh = size(random);
        // One to four pixels a side, so that the map usually has to repeat across the destination.
        const std::uint32_t aw = size(random) % 4 + 1, ah = size(random) % 4 + 1;
        const std::int32_t x = offset(random), y = offset(random);
        // Exactly 1 takes the plain copy in the unkeyed blend. A random double would hardly ever
        // hit it, so every fifth round asks for it.
        double o = round % 5 == 0 ? 1.0 : opacity(random);
        SCOPED_TRACE(testing::Message() << "round " << round);
        Bytes src = randomBytes(std::size_t(sw) * sh * 3, round);
        // Some source pixels take the key colour.
        const COLORREF key = RGB(src[0], src[1], src[2]);
        const Bytes dst = randomBytes(std::size_t(dw) * dh * 3, round + 1000);
        const Bytes alpha = randomBytes(std::size_t(aw) * ah * 3, round + 2000);
        atEveryVectorLevel([&] {
            // The flag alternates from round to round, so the key is ignored in half of the rounds
            // and honoured in the others.
            expectBlendsMatch({dw, dh, sw, sh, x, y, o, src, dst, alpha, aw, ah, key, {round % 2}});
        });
    }
}

// Wide rows run in vectors and in chunks; a few colours make the key frequent.
TEST(PixelOpsFastFormTest, WideBlendsMatchThePlainFormula)
{
    std::mt19937 random(8);
    std::uniform_int_distribution<std::uint32_t> size(200, 700);
    std::uniform_real_distribution<double> opacity(0.0, 0.75);
    for (int round = 0; round < 12 && !HasFailure(); ++round) {
        const std::uint32_t dw = size(random), sw = size(random);
        // Small shifts, x from -20 to 19 and y from -1 to 1, move the start of the overlap while
        // leaving long rows to blend.
        const std::int32_t x = std::int32_t(random() % 40) - 20, y = std::int32_t(random() % 3) - 1;
        const double o = round == 0 ? 1.0 : opacity(random);
        SCOPED_TRACE(testing::Message() << "round " << round);
        Bytes src = randomBytes(std::size_t(sw) * 4 * 3, round);
        // Leaves each channel at 0 or 128, eight colours in all. About one pixel in eight then
        // equals the key, so drawn and skipped pixels mix within a vector.
        for (auto& b : src)
            b &= 0x80;
        const COLORREF key = RGB(src[0], src[1], src[2]);
        const Bytes dst = randomBytes(std::size_t(dw) * 3 * 3, round + 1000);
        const Bytes alpha = randomBytes(std::size_t(37) * 5 * 3, round + 2000);
        // The source has 4 rows over a destination of 3, so it is clipped at every y. The odd map
        // width of 37 makes the map's repeat fall at changing places in a row.
        atEveryVectorLevel([&] { expectBlendsMatch({dw, 3, sw, 4, x, y, o, src, dst, alpha, 37, 5, key, {0, 1}}); });
    }
}

TEST(PixelOpsFastFormTest, SurfaceBlendsMatchTheBlendsOnTheSurfacesColours)
{
    // A picture blended onto a 32-bit surface, one part at a time: each
    // surface pixel of the part becomes the RGB blend of its colour, opaque;
    // the others keep their bytes.
    std::mt19937 random(21);
    for (int round = 0; round < 60 && !HasFailure(); ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const std::uint32_t w = 1 + random() % 300, h = 1 + random() % 4;
        Bytes picture = randomBytes(std::size_t(w) * h * 3, round);
        // Four values a channel give 64 colours, so the key taken from the first pixel is likely
        // to occur again in wider pictures.
        for (auto& b : picture)
            b &= 0xC0;
        const Bytes alpha = randomBytes(std::size_t(7) * 3 * 3, round + 5);
        std::vector<std::uint32_t> surface(std::size_t(w) * h);
        // The top byte is random as well, so it shows whether a pixel was made opaque or left
        // alone.
        for (auto& p : surface)
            p = std::uint32_t(random());
        imaging::SurfaceBlend blend;
        blend.pixels = picture.data();
        blend.width = w;
        blend.height = h;
        // Runs from -0.05 to 1.06, past both limits; every seventh round is exactly 1.
        blend.opacity = round % 7 == 0 ? 1.0 : (random() % 1000) / 900.0 - 0.05;
        blend.keyed = round % 2;
        blend.key = RGB(picture[0], picture[1], picture[2]);
        // Two rounds in three use an alpha map. Together with the alternating key, all four
        // combinations occur.
        if (round % 3) {
            blend.alpha = alpha.data();
            blend.alphaWidth = 7;
            blend.alphaHeight = 3;
        }
        // The RGB blend of the whole picture over the surface's colours.
        Bytes expected(std::size_t(w) * h * 3);
        // A surface pixel is 0xAARRGGBB, so shifts of 16, 8 and 0 pick red, green and blue in the
        // order of the RGB bytes.
        for (std::size_t i = 0; i < surface.size(); ++i)
            for (int c = 0; c < 3; ++c)
                expected[i * 3 + std::size_t(c)] = std::uint8_t(surface[i] >> (16 - 8 * c));
        if (blend.alpha)
            BlendWithAlphaMap(expected.data(), w, h, picture.data(), w, h, alpha.data(), 7, 3, 0, 0, blend.opacity,
                              blend.key, blend.keyed);
        else if (blend.keyed)
            ImgBlendKeyed(expected.data(), w, h, picture.data(), w, h, 0, 0, blend.opacity, blend.key);
        else
            ImgBlend(expected.data(), w, h, picture.data(), w, h, 0, 0, blend.opacity);
        // The part starts inside the picture and is at least one pixel in each direction. Its size
        // is drawn from what remains to the right and below, so it cannot reach past the edge.
        const std::uint32_t left = std::uint32_t(random() % w), top = std::uint32_t(random() % h);
        const std::uint32_t pw = 1 + std::uint32_t(random() % (w - left)), ph = 1 + std::uint32_t(random() % (h - top));
        atEveryVectorLevel([&] {
            std::vector<std::uint32_t> got = surface;
            // The pointer is to the part's own first pixel, while left and top say where the part
            // lies in the picture. As the expected colours come from blending the whole picture at
            // 0, 0, the alpha map must be counted from the picture's corner, not from the part's.
            imaging::blendOntoSurface(blend, left, top, pw, ph, got.data() + top * w + left, w);
            for (std::uint32_t y = 0; y < h; ++y)
                for (std::uint32_t x = 0; x < w; ++x) {
                    const std::size_t i = std::size_t(y) * w + x;
                    const bool inPart = x >= left && x < left + pw && y >= top && y < top + ph;
                    const std::uint8_t* e = &expected[i * 3];
                    const std::uint8_t* p = &picture[i * 3];
                    // A pixel in the key colour must keep all four bytes. It is checked against
                    // the old surface, because the blended colour with an opaque top byte would
                    // differ from it.
                    const bool keyedPixel = blend.keyed && RGB(p[0], p[1], p[2]) == blend.key;
                    const std::uint32_t want = inPart && !keyedPixel
                        ? 0xFF000000u | std::uint32_t(e[0]) << 16 | std::uint32_t(e[1]) << 8 | e[2]
                        : surface[i];
                    ASSERT_EQ(got[i], want) << x << "," << y;
                }
        });
    }
}

// Pixels change places as whole triples, so the order of the channels inside each pixel must
// survive.
TEST(PixelOpsFastFormTest, MirrorReversesEveryRow)
{
    // Widths around the five-pixel steps, and one beyond the row kept on the stack.
    std::vector<std::uint32_t> widths;
    for (std::uint32_t w = 1; w <= 40; ++w)
        widths.push_back(w);
    widths.push_back(5000);
    for (const std::uint32_t w : widths) {
        SCOPED_TRACE(w);
        const std::uint32_t h = 3;
        const Bytes src = randomBytes(std::size_t(w) * h * 3, w);
        Bytes expected(src.size());
        // Builds the expected rows by taking pixel j from position w - 1 - j, counted within its
        // own row. Three rows show that none leaks into the next.
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t j = 0; j < w; ++j)
                std::copy_n(&src[(std::size_t(y) * w + (w - 1 - j)) * 3], 3, &expected[(std::size_t(y) * w + j) * 3]);
        atEveryVectorLevel([&] {
            // The mirror works in place, so each vector level needs a fresh copy; a second pass
            // over the same buffer would undo the first.
            Bytes got = src;
            ASSERT_EQ(ImgMirror(got.data(), w, h), 1);
            EXPECT_EQ(got, expected);
        });
    }
}

} // namespace
