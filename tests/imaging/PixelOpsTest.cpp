// Exact results of the pixel operations on small pictures, and the codes
// they leave in ImgLastError.

#include "RgbTestSupport.h"

#include "imaging/ImageLib.h"

#include <gtest/gtest.h>

using kvtest::Bytes;
using kvtest::solid;
using kvtest::takeBlock;

namespace {

// Repeats each value in all three channels, so expected pictures can be written with one number
// for each pixel.
Bytes gray3(std::initializer_list<std::uint8_t> values)
{
    Bytes b;
    for (std::uint8_t v : values)
        b.insert(b.end(), {v, v, v});
    return b;
}

// Single pixels check the weights and the truncation: 255 of pure green gives 149.685 and must
// become 149, not 150.
TEST(PixelOpsTest, MakeGrayTruncatesTheDoubleSum)
{
    struct Row {
        std::uint8_t r, g, b, expected;
    };
    const Row rows[] = {
        {255, 0, 0, 76}, {0, 255, 0, 149}, {0, 0, 255, 29}, {255, 255, 255, 255}, {0, 0, 0, 0},
        {10, 200, 30, 123},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.r) << "," << int(row.g) << "," << int(row.b));
        Bytes p = {row.r, row.g, row.b};
        ASSERT_EQ(ImgMakeGray(p.data(), 1, 1), 1);
        EXPECT_EQ(p, (Bytes{row.expected, row.expected, row.expected}));
    }
    // These grays sum to just below themselves in double precision.
    for (int v : {23, 46, 57, 59, 92, 114, 118, 127, 184, 205, 223, 228, 236, 241, 249, 254}) {
        // The three weights add up to 1, yet the rounded products fall a hair short for these
        // values. Truncation then gives one less, and faster forms have to keep that.
        Bytes p = gray3({std::uint8_t(v)});
        ImgMakeGray(p.data(), 1, 1);
        EXPECT_EQ(p[0], v - 1) << v;
    }
}

TEST(PixelOpsTest, FlipRowsExchangesRowsAndIsItsOwnInverse)
{
    // 3 rows of 2 bytes: the row size is in bytes, whatever the pixel layout.
    Bytes rows = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(ImgFlipRows(rows.data(), 2, 3), 1);
    // With three rows the middle one has no partner and stays where it is.
    EXPECT_EQ(rows, (Bytes{5, 6, 3, 4, 1, 2}));
    ImgFlipRows(rows.data(), 2, 3);
    EXPECT_EQ(rows, (Bytes{1, 2, 3, 4, 5, 6}));
    // An even number of rows has no middle: both pairs must be exchanged, here with rows of a
    // single byte.
    Bytes four = {1, 2, 3, 4};
    ImgFlipRows(four.data(), 1, 4);
    EXPECT_EQ(four, (Bytes{4, 3, 2, 1}));
}

TEST(PixelOpsTest, SwapRedBlueAndMirror)
{
    Bytes p = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ASSERT_EQ(ImgSwapRedBlue(p.data(), 2, 2), 1);
    // The first and third byte of each pixel change places and the second stays.
    EXPECT_EQ(p, (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
    Bytes m = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    ASSERT_EQ(ImgMirror(m.data(), 3, 2), 1);
    // Each row of three turns around its middle pixel, and the bytes within a pixel keep their
    // order.
    EXPECT_EQ(m, (Bytes{7, 8, 9, 4, 5, 6, 1, 2, 3, 16, 17, 18, 13, 14, 15, 10, 11, 12}));
}

// Right and bottom are exclusive: 1, 0 to 3, 2 is two columns by two rows, the pixels 1, 2, 4 and
// 5.
TEST(PixelOpsTest, CropCopiesTheRectangleOrRefusesIt)
{
    // 3 x 2 picture whose pixels are numbered 0..5 in every channel.
    const Bytes picture = gray3({0, 1, 2, 3, 4, 5});
    struct Row {
        const char* name;
        std::uint32_t left, top, right, bottom;
        // Empty and refused rectangles both expect no bytes, so the code is what tells them apart.
        std::int32_t code;
        Bytes expected;
    };
    const Row rows[] = {
        {"whole picture", 0, 0, 3, 2, IMGERR_OK, picture},
        {"inner", 1, 0, 3, 2, IMGERR_OK, gray3({1, 2, 4, 5})},
        {"one pixel", 2, 1, 3, 2, IMGERR_OK, gray3({5})},
        {"right beyond the width", 0, 0, 4, 2, IMGERR_BADARG, {}},
        {"bottom beyond the height", 0, 0, 3, 3, IMGERR_BADARG, {}},
        {"empty width", 1, 0, 1, 2, IMGERR_OK, {}},
        {"empty height", 0, 1, 3, 1, IMGERR_OK, {}},
        {"left after right", 2, 0, 1, 2, IMGERR_BADARG, {}},
        {"top after bottom", 0, 2, 3, 1, IMGERR_BADARG, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A value outside the expected codes shows that the crop sets the code itself, on success
        // too.
        ImgLastError = -1;
        const Bytes got = takeBlock(ImgCrop(picture.data(), 3, 2, row.left, row.top, row.right, row.bottom));
        EXPECT_EQ(ImgLastError, row.code);
        EXPECT_EQ(got, row.expected);
    }
}

TEST(PixelOpsTest, ResizeSamplesFromTheTopLeft)
{
    // 2 x 2 enlarged to 4 x 4: positions 0 and 2 are the source, 1 the
    // truncated mean, 3 repeats the last source row or column.
    const Bytes src = gray3({0, 101, 200, 51});
    Bytes dst(4 * 4 * 3);
    ASSERT_EQ(ImgResize(src.data(), 2, 2, dst.data(), 4, 4), 1);
    // The source step is 0.5. Row 1, column 1 averages all four pixels: 50.5 and 125.5 give 88.
    // Positions at 1.5 are held at 1, which repeats the last row and column.
    EXPECT_EQ(dst, gray3({0, 50, 101, 101,  //
                          100, 88, 76, 76,  //
                          200, 125, 51, 51, //
                          200, 125, 51, 51}));

    const Bytes random = kvtest::randomBytes(5 * 7 * 3, 7);
    Bytes same(random.size());
    // At equal sizes each position falls on a whole number and the weights are 1 and 0, so the
    // picture must come back unchanged.
    ImgResize(random.data(), 5, 7, same.data(), 5, 7);
    EXPECT_EQ(same, random);

    // 1 x 3 to 1 x 5: the whole height is interpolated (rows at 0, 0.6, 1.2, 1.8, 2.4).
    const Bytes tall = gray3({0, 100, 200});
    Bytes tallOut(5 * 3);
    ImgResize(tall.data(), 1, 3, tallOut.data(), 1, 5);
    // The row at 1.8 gives 100 * 0.2 + 200 * 0.8 = 180. The row at 2.4 lies past the last one and
    // is held at 200.
    EXPECT_EQ(tallOut, gray3({0, 60, 120, 180, 200}));

    // Shrinking 4 x 1 to 2 x 1 takes columns 0 and 2.
    const Bytes wide = gray3({10, 20, 30, 40});
    Bytes wideOut(2 * 3);
    ImgResize(wide.data(), 4, 1, wideOut.data(), 2, 1);
    // The step is 2, so both positions are whole and columns 1 and 3 play no part; shrinking does
    // not average.
    EXPECT_EQ(wideOut, gray3({10, 30}));
}

TEST(PixelOpsTest, SharpenAndBlurWithTheEightNeighbours)
{
    // In a flat picture the neighbours add up to eight times the centre, so neither filter may
    // change a byte at any strength.
    const Bytes uniform = solid(4, 3, 90, 17, 250);
    for (int strength : {0, 37, 100}) {
        Bytes out(uniform.size());
        ImgSharpen(uniform.data(), out.data(), 4, 3, strength);
        EXPECT_EQ(out, uniform) << "sharpen " << strength;
        ImgBlur(uniform.data(), out.data(), 4, 3, strength);
        EXPECT_EQ(out, uniform) << "blur " << strength;
    }

    const Bytes spot = gray3({0, 0, 0, 0, 255, 0, 0, 0, 0});
    Bytes out(spot.size());
    ASSERT_EQ(ImgBlur(spot.data(), out.data(), 3, 3, 100), 1);
    // At 100 a pixel becomes its neighbours' sum divided by 8. Each outer pixel sees the spot
    // once, 255 / 8 = 31, while the spot itself sees only zeros.
    EXPECT_EQ(out, gray3({31, 31, 31, 31, 0, 31, 31, 31, 31}));
    // Strength above 100 counts as 100, below 0 as 0 (a copy).
    Bytes over(spot.size());
    ImgBlur(spot.data(), over.data(), 3, 3, 1000);
    EXPECT_EQ(over, out);
    ImgSharpen(spot.data(), over.data(), 3, 3, -5);
    EXPECT_EQ(over, spot);

    // Sharpening at 100 (k = 0.5): the spot clamps at 255, its neighbours
    // at 0; a border pixel counts its outside neighbours as itself.
    ImgSharpen(spot.data(), out.data(), 3, 3, 100);
    // The spot reaches 255 + 0.5 * 2040 and its neighbours -127.5 before the limits apply.
    EXPECT_EQ(out, gray3({0, 0, 0, 0, 255, 0, 0, 0, 0}));
    const Bytes ramp = gray3({100, 110, 120});
    Bytes rampOut(ramp.size());
    ImgSharpen(ramp.data(), rampOut.data(), 3, 1, 20);
    // k = 0.1: the left pixel sees 5 x 100 + 3 x 110 = 830 against 800.
    EXPECT_EQ(rampOut, gray3({97, 110, 123}));
}

// The position is that of the source's top-left corner in the destination; parts that fall outside
// are dropped and the call still returns 1.
TEST(PixelOpsTest, BlendPlacesTheSourceWithOpacity)
{
    struct Row {
        const char* name;
        std::int32_t x, y;
        double opacity;
        Bytes expected;  // 3 x 1 destination row
    };
    // A 2 x 1 black source over a white 3 x 1 destination.
    const Row rows[] = {
        {"opacity 0", 0, 0, 0.0, gray3({255, 255, 255})},
        {"half", 0, 0, 0.5, gray3({127, 127, 255})},
        {"full", 1, 0, 1.0, gray3({255, 0, 0})},
        {"above 1 counts as 1", 0, 0, 7.0, gray3({0, 0, 255})},
        {"negative counts as 0", 0, 0, -1.0, gray3({255, 255, 255})},
        {"clipped left", -1, 0, 1.0, gray3({0, 255, 255})},
        {"clipped right", 2, 0, 1.0, gray3({255, 255, 0})},
        {"outside", 3, 0, 1.0, gray3({255, 255, 255})},
        {"below", 0, 1, 1.0, gray3({255, 255, 255})},
    };
    const Bytes src = solid(2, 1, 0, 0, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Blending changes the destination, so each row starts from a new white one.
        Bytes dst = solid(3, 1, 255, 255, 255);
        ASSERT_EQ(ImgBlend(dst.data(), 3, 1, src.data(), 2, 1, row.x, row.y, row.opacity), 1);
        EXPECT_EQ(dst, row.expected);
    }
    // A source 10 columns left of the destination draws from its 11th column.
    Bytes wide(12 * 3);
    // Each pixel holds its own column number, so the result shows which columns were read.
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = std::uint8_t(i / 3);
    Bytes dst = solid(3, 1, 255, 255, 255);
    ImgBlend(dst.data(), 3, 1, wide.data(), 12, 1, -10, 0, 1.0);
    // Destination columns 0 and 1 read source columns 10 and 11. Column 2 would need column 12,
    // which does not exist, so it stays white.
    EXPECT_EQ(dst, gray3({10, 11, 255}));
}

TEST(PixelOpsTest, BlendKeyedSkipsTheKeyColour)
{
    // The first pixel is the key. The last differs from it by 1 in blue and must still be drawn,
    // so the match has to be exact in all channels.
    const Bytes src = {255, 0, 255, 10, 20, 30, 255, 0, 254};
    for (double opacity : {1.0, 0.5}) {
        SCOPED_TRACE(opacity);
        Bytes dst = solid(3, 1, 200, 200, 200);
        ASSERT_EQ(ImgBlendKeyed(dst.data(), 3, 1, src.data(), 3, 1, 0, 0, opacity, RGB(255, 0, 255)), 1);
        // At one half, 10 over 200 gives 105 and 255 over 200 gives 227.5, truncated to 227. The
        // key pixel stays 200 at both opacities.
        const Bytes expected = opacity == 1.0 ? Bytes{200, 200, 200, 10, 20, 30, 255, 0, 254}
                                              : Bytes{200, 200, 200, 105, 110, 115, 227, 100, 227};
        EXPECT_EQ(dst, expected);
    }
}

// A null buffer, or one buffer given as both source and destination, must be refused before
// anything is written.
TEST(PixelOpsTest, NullOrSharedBuffersFailWithBadArgumentAndChangeNothing)
{
    Bytes a = solid(2, 2, 1, 2, 3);
    const Bytes before = a;
    struct Row {
        const char* name;
        int result;
    };
    // The calls run in this order while the array is built, before the loop looks at any result.
    // ImgLastError therefore holds the code of the last one, the crop, when it is checked below.
    const Row rows[] = {
        {"flip", ImgFlipRows(nullptr, 6, 2)},
        {"swap", ImgSwapRedBlue(nullptr, 2, 2)},
        {"gray", ImgMakeGray(nullptr, 2, 2)},
        {"mirror", ImgMirror(nullptr, 2, 2)},
        {"sharpen null source", ImgSharpen(nullptr, a.data(), 2, 2, 50)},
        {"sharpen same buffer", ImgSharpen(a.data(), a.data(), 2, 2, 50)},
        {"blur null destination", ImgBlur(a.data(), nullptr, 2, 2, 50)},
        {"blur same buffer", ImgBlur(a.data(), a.data(), 2, 2, 50)},
        {"blend null source", ImgBlend(a.data(), 2, 2, nullptr, 2, 2, 0, 0, 0.5)},
        {"blend same buffer", ImgBlend(a.data(), 2, 2, a.data(), 2, 2, 0, 0, 0.5)},
        {"keyed null destination", ImgBlendKeyed(nullptr, 2, 2, a.data(), 2, 2, 0, 0, 0.5, 0)},
        {"crop null", ImgCrop(nullptr, 2, 2, 0, 0, 1, 1) ? 1 : 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result, 0);
    }
    // The buffer took part in several refused calls as source or destination, so a partial write
    // would show here.
    EXPECT_EQ(a, before);
    EXPECT_EQ(ImgLastError, IMGERR_BADARG);
    // A success after a failure leaves 0.
    ASSERT_EQ(ImgMakeGray(a.data(), 2, 2), 1);
    EXPECT_EQ(ImgLastError, IMGERR_OK);
    // Sets the error again, so that the resize below has something to clear.
    ImgSwapRedBlue(nullptr, 1, 1);
    EXPECT_EQ(ImgLastError, IMGERR_BADARG);
    Bytes out(a.size());
    ImgResize(a.data(), 2, 2, out.data(), 2, 2);
    EXPECT_EQ(ImgLastError, IMGERR_OK);
}

} // namespace
