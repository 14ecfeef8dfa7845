#include "model/SharedPixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace model;

namespace {

using Bytes = SharedPixels::Bytes;

struct Writer {
    const char* name;
    std::function<void(SharedPixels&)> write;
    Bytes expected; // from {1, 2, 3}
};

// Every way to write through a copy of {1, 2, 3}.
std::vector<Writer> writers()
{
    return {
        {"data", [](SharedPixels& p) { p.data()[1] = 9; }, {1, 9, 3}},
        {"begin", [](SharedPixels& p) { *p.begin() = 9; }, {9, 2, 3}},
        {"end", [](SharedPixels& p) { *(p.end() - 1) = 9; }, {1, 2, 9}},
        {"index", [](SharedPixels& p) { p[2] = 9; }, {1, 2, 9}},
        {"bytes", [](SharedPixels& p) { p.bytes().push_back(4); }, {1, 2, 3, 4}},
        {"range",
         [](SharedPixels& p) {
             for (std::uint8_t& b : p)
                 b = std::uint8_t(b * 2);
         },
         {2, 4, 6}},
        {"assign", [](SharedPixels& p) { p.assign(2, 7); }, {7, 7}},
        {"clear", [](SharedPixels& p) { p.clear(); }, {}},
    };
}

// Each writer must leave the other copy as it was.
TEST(SharedPixels, EveryWriterTakesItsOwnBytesFirst)
{
    for (const Writer& row : writers()) {
        SCOPED_TRACE(row.name);
        const SharedPixels first(Bytes{1, 2, 3});
        SharedPixels second = first;
        ASSERT_TRUE(second.sharesWith(first));
        row.write(second);
        EXPECT_EQ(first, (Bytes{1, 2, 3}));
        EXPECT_EQ(second, row.expected);
        EXPECT_FALSE(second.sharesWith(first));
    }
}

TEST(SharedPixels, AnUnsharedBlockIsWrittenInPlace)
{
    SharedPixels pixels(Bytes{1, 2, 3});
    const std::uint8_t* before = std::as_const(pixels).data();
    pixels.data()[0] = 5;
    EXPECT_EQ(pixels.data(), before);
    // A copy that went away leaves the block unshared again.
    {
        const SharedPixels copy = pixels;
    }
    pixels[1] = 6;
    EXPECT_EQ(pixels.data(), before);
    EXPECT_EQ(pixels, (Bytes{5, 6, 3}));
}

TEST(SharedPixels, ReleaseMovesAnUnsharedBlockAndCopiesASharedOne)
{
    SharedPixels alone(Bytes{1, 2});
    const std::uint8_t* block = std::as_const(alone).data();
    Bytes taken = std::move(alone).release();
    EXPECT_EQ(taken.data(), block);
    EXPECT_TRUE(alone.empty());

    SharedPixels shared(Bytes{3, 4});
    const SharedPixels other = shared;
    Bytes copied = std::move(shared);
    EXPECT_EQ(copied, (Bytes{3, 4}));
    EXPECT_NE(copied.data(), other.data());
    EXPECT_EQ(other, (Bytes{3, 4}));
}

// Bytes lent by a block (the buffer a file was read into) are read where
// they lie; every writer copies them out first, leaving the block and the
// copies that share it as they were.
TEST(SharedPixels, LentBytesAreCopiedOutBeforeAnyWrite)
{
    for (const Writer& row : writers()) {
        SCOPED_TRACE(row.name);
        auto block = std::make_shared<Bytes>(Bytes{0, 1, 2, 3, 4});
        const SharedPixels first = SharedPixels::lent({block, block->data() + 1}, 3);
        SharedPixels second = first;
        ASSERT_TRUE(second.isLent());
        ASSERT_EQ(std::as_const(second).data(), block->data() + 1);
        row.write(second);
        EXPECT_FALSE(second.isLent());
        EXPECT_EQ(second, row.expected);
        EXPECT_EQ(*block, (Bytes{0, 1, 2, 3, 4}));
        EXPECT_EQ(first, (Bytes{1, 2, 3}));
    }
    // The lent bytes keep their block alive.
    auto block = std::make_shared<Bytes>(Bytes{5, 6});
    SharedPixels alone = SharedPixels::lent({block, block->data()}, 2);
    block.reset();
    EXPECT_EQ(alone, (Bytes{5, 6}));
    EXPECT_EQ(std::move(alone).release(), (Bytes{5, 6}));
    EXPECT_TRUE(SharedPixels::lent({}, 0).empty());
}

TEST(SharedPixels, EmptyHoldsNoBlock)
{
    SharedPixels none;
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.size(), 0u);
    EXPECT_EQ(none.data(), nullptr);
    EXPECT_EQ(SharedPixels(Bytes{}), none);
    EXPECT_FALSE(none.sharesWith(SharedPixels()));
}

} // namespace
