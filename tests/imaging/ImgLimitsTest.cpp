// The one size limit that every reader and every drawing function asks.

#include "imaging/ImageLib.h"
#include "imaging/ImgResult.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ImgLimits, APictureFitsWithinThePixelLimitAndWhatADeviceBitmapHolds)
{
    constexpr std::uint64_t widest = 67108863; // a padded row of 32-bit pixels within int
    struct Row {
        std::uint64_t width, height;
        bool fits;
    } rows[] = {
        {16384, 16384, true},
        {16385, 16384, false},
        {30000, 30000, false},
        {widest, 1, true},
        {widest + 1, 1, false},
        {1, std::uint64_t(1) << 28, true},
        {1, (std::uint64_t(1) << 28) + 1, false},
        {std::uint64_t(1) << 32, std::uint64_t(1) << 32, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        EXPECT_EQ(imaging::pictureFits(row.width, row.height), row.fits);
    }

    // A lower pixel limit counts; a higher one does not lift the bitmap's.
    imaging::setMaxPixels(100);
    EXPECT_TRUE(imaging::pictureFits(10, 10));
    EXPECT_FALSE(imaging::pictureFits(11, 10));
    imaging::setMaxPixels(std::uint64_t(1) << 40);
    EXPECT_FALSE(imaging::pictureFits(widest + 1, 1));
    imaging::setMaxPixels(imaging::kDefaultMaxPixels);
}

TEST(ImgLimits, DrawingRefusesWhatReadersRefuse)
{
    // A row wider than a device bitmap holds (its memory is never touched).
    constexpr std::uint32_t width = 67108864;
    const std::unique_ptr<std::uint8_t[]> row(new std::uint8_t[std::size_t(width) * 3]);
    EXPECT_EQ(ImgToBitmap(row.get(), width, 1, nullptr), nullptr);
    EXPECT_EQ(ImgLastError, IMGERR_NOMEMORY);
}

} // namespace
