// Buffers to device bitmaps and back, through the padded DIB form.

#include "RgbTestSupport.h"

#include "imaging/ImageLib.h"
#include "imaging/gdi/DibBits.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <vector>

using namespace imaging;

using kvtest::takeBlock;

namespace {

// Checks the conversions between packed RGB buffers and bitmaps in both directions, along with the
// padded rows in between. Buffers start with the top row and hold red, green, blue; 24-bit DIB
// bits start with the bottom row and hold blue first. The padding and DIB helpers report through
// an ImgResult passed in by the caller, while ImgToBitmap and ImgFromBitmap set the shared
// ImgLastError, which has to be read before the next call changes it.
std::vector<std::uint8_t> randomPicture(std::uint32_t width, std::uint32_t height, unsigned seed)
{
    return kvtest::randomBytes(std::size_t(width) * height * 3, seed);
}

} // namespace

// A row takes width * 3 bytes rounded up to a multiple of 4: widths 1, 2 and 3 need 3, 6 and 9
// bytes and get 4, 8 and 12. Width 4 fills its 12 bytes exactly, so there is no padding to check.
TEST(BitmapConvert, RowsArePaddedToFourBytesWithZeros)
{
    struct Case {
        std::uint32_t width;
        std::uint32_t rowSize;
    };
    for (const Case c : {Case{1, 4}, Case{2, 8}, Case{4, 12}, Case{3, 12}}) {
        SCOPED_TRACE(c.width);
        const auto pixels = randomPicture(c.width, 2, 7);
        ImgResult r;
        PaddedBits bits;
        ASSERT_TRUE(makePaddedBits(r, pixels.data(), c.width, 2, bits));
        EXPECT_EQ(bits.rowSize, c.rowSize);
        // Asserted before the block is locked, so the loops below stay inside it.
        ASSERT_EQ(win::blockSize(bits.block.get()), std::size_t(c.rowSize) * 2);
        const std::uint8_t* p = win::lockBlock(bits.block.get());
        for (std::uint32_t row = 0; row < 2; ++row) {
            EXPECT_TRUE(std::equal(p + row * c.rowSize, p + row * c.rowSize + c.width * 3,
                                   pixels.data() + row * c.width * 3));
            for (std::uint32_t pad = c.width * 3; pad < c.rowSize; ++pad)
                EXPECT_EQ(p[row * c.rowSize + pad], 0);
        }
        win::unlockBlock(bits.block.get());
    }
    ImgResult r;
    PaddedBits bits;
    EXPECT_FALSE(makePaddedBits(r, nullptr, 1, 1, bits));
    EXPECT_EQ(r.code, IMGERR_BADARG);
}

TEST(BitmapConvert, BufferToBitmapAndBackGivesTheSameBytes)
{
    // These widths give rows of 3, 6, 15 and 99 bytes, none a multiple of 4, so every size needs
    // padding.
    for (const auto& [w, h] : {std::pair{1u, 1u}, {2u, 3u}, {5u, 4u}, {33u, 7u}}) {
        SCOPED_TRACE(w);
        const auto pixels = randomPicture(w, h, w * 31 + h);
        HBITMAP bitmap = ImgToBitmap(pixels.data(), w, h, nullptr);
        ASSERT_NE(bitmap, nullptr);
        // The mask drops the alpha byte, which the RGB buffer does not have.
        EXPECT_EQ(ImgLastError, IMGERR_OK);
        // The top row of the buffer is the top row of the bitmap.
        EXPECT_EQ(bitmap->image().pixel(0, 0) & 0xFFFFFF,
                  (QRgb(pixels[0]) << 16) | (QRgb(pixels[1]) << 8) | pixels[2]);
        // Starting at 99, a value no case uses, shows that both sizes are really written.
        std::uint32_t outW = 99, outH = 99;
        EXPECT_EQ(takeBlock(ImgFromBitmap(bitmap, &outW, &outH, nullptr)), pixels);
        EXPECT_EQ(ImgLastError, IMGERR_OK);
        EXPECT_EQ(outW, w);
        EXPECT_EQ(outH, h);
        EXPECT_TRUE(gdi::deleteObject(bitmap));
    }
}

TEST(BitmapConvert, ResultCodes)
{
    const std::uint8_t pixel[3] = {1, 2, 3};
    struct Case {
        const char* name;
        const std::uint8_t* buffer;
        std::uint32_t width, height;
        std::int32_t code;
    };
    // 0x10000 x 0x10000 pixels is 2^32, more than 32 bits can count, and must end as out of
    // memory. The buffer holds a single pixel, so the refusal has to come before any copying.
    const Case cases[] = {
        {"null buffer", nullptr, 1, 1, IMGERR_BADARG},
        {"zero width", pixel, 0, 1, IMGERR_BADARG},
        {"zero height", pixel, 1, 0, IMGERR_BADARG},
        {"beyond any memory", pixel, 0x10000, 0x10000, IMGERR_NOMEMORY},
        {"one pixel", pixel, 1, 1, IMGERR_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset so that the code left by the case before cannot pass for this one's.
        ImgLastError = -1;
        std::unique_ptr<gdi::Bitmap> bitmap(ImgToBitmap(c.buffer, c.width, c.height, nullptr));
        EXPECT_EQ(bitmap != nullptr, c.code == IMGERR_OK);
        EXPECT_EQ(ImgLastError, c.code);
    }
    // A failed read must set both sizes to 0, so they start at something else.
    std::uint32_t w = 5, h = 5;
    EXPECT_EQ(ImgFromBitmap(nullptr, &w, &h, nullptr), nullptr);
    EXPECT_EQ(ImgLastError, IMGERR_DC);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(h, 0u);
}

TEST(BitmapConvert, RenderedPicturesComeBackInTrueColours)
{
    // What a memory context drew (text, shadows, captures) reads back exactly.
    auto dc = gdi::DeviceContext::createMemory();
    auto bitmap = gdi::Bitmap::createCompatible(nullptr, 3, 1);
    gdi::Bitmap* old = dc->selectBitmap(bitmap.get());
    dc->setPixel(0, 0, RGB(1, 2, 3));
    dc->setPixel(1, 0, RGB(250, 128, 7));
    // The bitmap is taken out of the context before it is read, as GDI asks before a bitmap's bits
    // are fetched. Its third pixel was not drawn and comes back black.
    dc->selectBitmap(old);
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(takeBlock(ImgFromBitmap(bitmap.get(), &w, &h, nullptr)),
              (std::vector<std::uint8_t>{1, 2, 3, 250, 128, 7, 0, 0, 0}));

    auto mono = gdi::Bitmap::createMonochrome(2, 1);
    mono->image().setPixel(1, 0, 0xFFFFFFFF);
    EXPECT_EQ(takeBlock(ImgFromBitmap(mono.get(), &w, &h, nullptr)),
              (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255}));
}

TEST(BitmapConvert, DibRowsOfEveryBitCountBecomeRgb)
{
    // Entries are stored blue, green, red, so {30, 20, 10, 0} reads back as 10, 20, 30.
    const gdi::RgbQuad table[3] = {{0, 0, 0, 0}, {30, 20, 10, 0}, {3, 2, 1, 0}};
    struct Case {
        const char* name;
        std::uint16_t bitCount;
        std::int32_t height;
        std::vector<std::uint8_t> bits;
        std::vector<std::uint8_t> expected;
    };
    // In the 1-bit case 0x40 is 01000000 in binary, so its two pixels take entries 0 and 1; in the
    // 4-bit case 0x12 takes entries 1 and 2. A 16-bit channel has 5 bits, moved up by 3 with the
    // low three set: 0 becomes 7 and 31 becomes 255. The 24-bit rows have 6 bytes of pixels and 2
    // of padding.
    const Case cases[] = {
        {"1 bit, bits from the top", 1, 1, {0x40, 0, 0, 0}, {0, 0, 0, 10, 20, 30}},
        {"4 bits, high nibble first", 4, 1, {0x12, 0, 0, 0}, {10, 20, 30, 1, 2, 3}},
        {"8 bits, index past the table is black", 8, 1, {2, 9, 0, 0}, {1, 2, 3, 0, 0, 0}},
        {"16 bits set the low three bits", 16, 1, {0x00, 0x00, 0xFF, 0x7F}, {7, 7, 7, 255, 255, 255}},
        {"24 bits, bottom row first", 24, 2, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0},
         {9, 8, 7, 12, 11, 10, 3, 2, 1, 6, 5, 4}},
        {"32 bits stay black", 32, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdi::BitmapInfoHeader header;
        header.biWidth = 2;
        header.biHeight = c.height;
        header.biBitCount = c.bitCount;
        ImgResult r;
        EXPECT_EQ(takeBlock(dibBitsToBuffer(r, c.bits.data(), c.bits.size(), header, table, 3)), c.expected);
        EXPECT_TRUE(r.ok());
        ImgResult shortBits;
        // One byte too few refuses the whole picture instead of returning the rows that are
        // complete.
        EXPECT_EQ(dibBitsToBuffer(shortBits, c.bits.data(), c.bits.size() - 1, header, table, 3), nullptr);
        EXPECT_EQ(shortBits.code, IMGERR_DC);
    }
}
