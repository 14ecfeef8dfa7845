/*
 * Checks a little-endian, bounds-checked reader over ten fixed bytes. Reads by absolute offset
 * give an empty optional when the field does not lie wholly inside. The cursor reads follow the
 * same rule and move the cursor only when they succeed. Sub-views cover part of the same bytes and
 * carry a cursor of their own. The tests share nothing but constants, so their order does not
 * matter.
 */
#include "platform/win/ByteView.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0x80, 0x00, 0x52, 0x49};
// Added to a small number this wraps to a smaller one, 2 + kHuge giving 1, so a bounds check that
// simply adds would accept it.
constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();

TEST(ByteView, ReadsAtAnOffsetOnlyWhatLiesWhollyInside)
{
    const win::ByteView view(kBytes, sizeof kBytes);
    struct Row {
        const char* name;
        std::uint64_t offset;
        // Empty means the read must be refused. At offset 7 three bytes are left: enough for 16
        // bits, not for 32.
        std::optional<std::uint32_t> u32;
        std::optional<std::uint16_t> u16;
        std::optional<std::uint8_t> u8;
    };
    const Row rows[] = {
        {"first bytes", 0, 0x04030201u, 0x0201, 0x01},
        {"the last whole field", 6, 0x49520080u, 0x0080, 0x80},
        {"a field cut by the end", 7, std::nullopt, 0x5200, 0x00},
        {"the last byte", 9, std::nullopt, std::nullopt, 0x49},
        {"just past the end", 10, std::nullopt, std::nullopt, std::nullopt},
        {"an offset that wraps a 32-bit sum", 0xFFFFFFFEu, std::nullopt, std::nullopt, std::nullopt},
        {"an offset that wraps a 64-bit sum", kHuge - 1, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(view.u32At(row.offset), row.u32);
        EXPECT_EQ(view.u16At(row.offset), row.u16);
        EXPECT_EQ(view.u8At(row.offset), row.u8);
    }
    EXPECT_EQ(view.i16At(4), std::int16_t(-2));
    EXPECT_EQ(view.i32At(4), std::int32_t(0x0080FFFE));
    EXPECT_EQ(view.i32At(3), std::int32_t(0x80FFFE04u));
}

TEST(ByteView, FitsChecksEveryCountWithoutOverflow)
{
    const win::ByteView view(kBytes, sizeof kBytes);
    EXPECT_TRUE(view.fits(0, 10));
    EXPECT_TRUE(view.fits(10, 0));
    // An empty range may start at the end, 10, but not beyond it.
    EXPECT_FALSE(view.fits(11, 0));
    EXPECT_FALSE(view.fits(1, 10));
    EXPECT_FALSE(view.fits(2, kHuge));
    EXPECT_FALSE(view.fits(kHuge, 2));
    // A null pointer makes the view empty, whatever size comes with it.
    const win::ByteView none(nullptr, 5);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none.u8At(0));
}

TEST(ByteView, TheCursorMovesOnlyPastFieldsThatAreThere)
{
    win::ByteView view(kBytes, sizeof kBytes);
    EXPECT_EQ(view.readU16(), 0x0201);
    EXPECT_EQ(view.readI16(), 0x0403);
    EXPECT_EQ(view.readI32(), std::int32_t(0x0080FFFE));
    EXPECT_EQ(view.position(), 8u);
    EXPECT_EQ(view.remaining(), 2u);
    EXPECT_FALSE(view.readU32());
    EXPECT_EQ(view.position(), 8u) << "a failed read leaves the cursor";
    EXPECT_FALSE(view.skip(3));
    // From position 8 this sum would wrap to 7, a place inside the view.
    EXPECT_FALSE(view.skip(kHuge));
    EXPECT_FALSE(view.seek(11));
    EXPECT_EQ(view.position(), 8u);
    EXPECT_EQ(view.readU8(), 0x52);
    EXPECT_TRUE(view.skip(1));
    EXPECT_EQ(view.remaining(), 0u);
    EXPECT_FALSE(view.readU8());
    EXPECT_TRUE(view.seek(4));
    EXPECT_EQ(view.readU32(), 0x0080FFFEu);
}

TEST(ByteView, SubViewsStayInsideTheirParent)
{
    win::ByteView view(kBytes, sizeof kBytes);
    const std::optional<win::ByteView> part = view.sub(8, 2);
    ASSERT_TRUE(part);
    EXPECT_TRUE(part->matchesAt(0, "RI"));
    EXPECT_FALSE(part->u8At(2)) << "the parent's bytes beyond the part are out of reach";
    EXPECT_FALSE(view.sub(8, 3));
    EXPECT_FALSE(view.sub(kHuge, 1));
    EXPECT_TRUE(view.sub(10, 0));

    EXPECT_EQ(view.first(3).size(), 3u);
    // first() and from() cut an excessive value down to what is there, where sub() refuses it.
    EXPECT_EQ(view.first(kHuge).size(), 10u);
    EXPECT_EQ(view.from(9).size(), 1u);
    EXPECT_TRUE(view.from(10).empty());
    EXPECT_TRUE(view.from(kHuge).empty());

    ASSERT_TRUE(view.skip(4));
    std::optional<win::ByteView> taken = view.readView(4);
    ASSERT_TRUE(taken);
    EXPECT_EQ(view.position(), 8u);
    // The part counts from its own start, so this reads bytes 4 and 5 of the parent.
    EXPECT_EQ(taken->readU16(), 0xFFFE);
    EXPECT_EQ(taken->remaining(), 2u);
    EXPECT_FALSE(view.readView(3));
    EXPECT_EQ(view.position(), 8u);
    EXPECT_FALSE(view.matchesAt(8, "RIF"));
}

} // namespace
