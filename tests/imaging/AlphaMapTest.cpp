// Blending through a tiled alpha map, and filling with one colour.

#include "RgbTestSupport.h"

#include "imaging/AlphaMap.h"

#include <gtest/gtest.h>

using kvtest::Bytes;
using kvtest::solid;

namespace {

// Checks filling and blending on RGB buffers of a few pixels, three bytes each, small enough to
// work out the expected bytes by hand. Both functions return 1 on success and 0 when a buffer is
// missing or a size is zero, and then the destination must keep its bytes. When blending, the map
// repeats across the destination, the opacity scales it, and source pixels of the key colour can
// be left out.
TEST(AlphaMapTest, FillGivesEveryPixelTheColour)
{
    Bytes b(2 * 3 * 3, 9);
    ASSERT_EQ(FillRgbBuffer(b.data(), 2, 3, RGB(10, 20, 30)), 1);
    EXPECT_EQ(b, solid(2, 3, 10, 20, 30));
    EXPECT_EQ(FillRgbBuffer(nullptr, 2, 3, 0), 0);
    EXPECT_EQ(FillRgbBuffer(b.data(), 0, 3, 0), 0);
    EXPECT_EQ(FillRgbBuffer(b.data(), 2, 0, 0), 0);
    EXPECT_EQ(b, solid(2, 3, 10, 20, 30));
}

// Only the first byte of each map pixel is set, yet a full one lets all three channels through, as
// the last check shows.
TEST(AlphaMapTest, MapIsTiledFromTheDestinationsCorner)
{
    // 2 x 2 map: full, none / half (128), full; white source over black.
    const Bytes map = {255, 0, 0, 0, 0, 0, 128, 0, 0, 255, 0, 0};
    const Bytes src = solid(5, 5, 255, 255, 255);
    Bytes dst = solid(5, 5, 0, 0, 0);
    ASSERT_EQ(BlendWithAlphaMap(dst.data(), 5, 5, src.data(), 5, 5, map.data(), 2, 2, 0, 0, 1.0, 0, 0), 1);
    const std::uint8_t half = 128;  // 128 / 255 of white over black
    for (std::uint32_t i = 0; i < 5; ++i)
        for (std::uint32_t j = 0; j < 5; ++j) {
            // Row and column modulo 2 pick the map pixel: (3, 2) falls on (1, 0), the half one,
            // and gives 128.
            const std::uint8_t expected = (i % 2 == 0) ? (j % 2 == 0 ? 255 : 0) : (j % 2 == 0 ? half : 255);
            EXPECT_EQ(dst[(i * 5 + j) * 3], expected) << i << "," << j;
        }

    // The map stays anchored to the destination when the source moves.
    Bytes moved = solid(3, 1, 0, 0, 0);
    const Bytes one = solid(1, 1, 255, 255, 255);
    BlendWithAlphaMap(moved.data(), 3, 1, one.data(), 1, 1, map.data(), 2, 2, 1, 0, 1.0, 0, 0);
    // At x = 1 the pixel meets the map's empty column, so nothing is drawn; a map that moved with
    // the source would have painted it white. At x = 2 it meets column 0 again, which is full.
    EXPECT_EQ(moved, solid(3, 1, 0, 0, 0));
    BlendWithAlphaMap(moved.data(), 3, 1, one.data(), 1, 1, map.data(), 2, 2, 2, 0, 1.0, 0, 0);
    EXPECT_EQ(moved, (Bytes{0, 0, 0, 0, 0, 0, 255, 255, 255}));
}

// The first source pixel has the key colour and the second does not. With the key on, the first
// keeps the destination's 10s. At half opacity 200 over 10 gives 100 + 5 = 105, and likewise 55
// and 30. Opacities outside 0 to 1 act as the nearer limit.
TEST(AlphaMapTest, OpacityScalesTheMapAndTheKeyKeepsTheDestination)
{
    const Bytes map = {255, 255, 255};
    const Bytes src = {255, 0, 255, 200, 100, 50};
    struct Row {
        const char* name;
        double opacity;
        std::int32_t keyFlag;
        Bytes expected;
    };
    const Row rows[] = {
        {"key set", 1.0, 1, {10, 10, 10, 200, 100, 50}},
        {"key clear", 1.0, 0, {255, 0, 255, 200, 100, 50}},
        {"half", 0.5, 1, {10, 10, 10, 105, 55, 30}},
        {"above 1 is 1", 3.0, 0, {255, 0, 255, 200, 100, 50}},
        {"negative is 0", -1.0, 0, {10, 10, 10, 10, 10, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes dst = solid(2, 1, 10, 10, 10);
        ASSERT_EQ(BlendWithAlphaMap(dst.data(), 2, 1, src.data(), 2, 1, map.data(), 1, 1, 0, 0, row.opacity,
                                    RGB(255, 0, 255), row.keyFlag),
                  1);
        EXPECT_EQ(dst, row.expected);
    }
}

TEST(AlphaMapTest, MissingBuffersChangeNothing)
{
    Bytes dst = solid(2, 2, 1, 2, 3);
    const Bytes before = dst;
    const Bytes map = solid(1, 1, 255, 255, 255);
    EXPECT_EQ(BlendWithAlphaMap(nullptr, 2, 2, dst.data(), 2, 2, map.data(), 1, 1, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(BlendWithAlphaMap(dst.data(), 2, 2, nullptr, 2, 2, map.data(), 1, 1, 0, 0, 1, 0, 0), 0);
    // The destination is also refused as its own source.
    EXPECT_EQ(BlendWithAlphaMap(dst.data(), 2, 2, dst.data(), 2, 2, map.data(), 1, 1, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(BlendWithAlphaMap(dst.data(), 2, 2, map.data(), 1, 1, nullptr, 1, 1, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(BlendWithAlphaMap(dst.data(), 2, 2, map.data(), 1, 1, map.data(), 0, 1, 0, 0, 1, 0, 0), 0);
    EXPECT_EQ(dst, before);
    // A source entirely outside blends nothing and still succeeds.
    EXPECT_EQ(BlendWithAlphaMap(dst.data(), 2, 2, map.data(), 1, 1, map.data(), 1, 1, -5, 9, 1, 0, 0), 1);
    EXPECT_EQ(dst, before);
}

} // namespace
