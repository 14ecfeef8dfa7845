// Block transfers: raster operations, colour and monochrome conversion,
// stretching and device-independent bits.

#include "GdiTestPixels.h"
#include "imaging/VectorLevels.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PixelMemory.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using namespace gdi;
using kvtest::PixelMap;
using kvtest::pixelMap;

namespace {

// A memory context with its own bitmap selected for as long as the object lives. Members die in
// reverse order of declaration, the bitmap before the context, so the destructor first selects the
// earlier bitmap again; otherwise the context would hold a bitmap that is already gone.
struct MemoryBitmap {
    std::unique_ptr<DeviceContext> dc = DeviceContext::createMemory();
    std::unique_ptr<Bitmap> bitmap;
    Bitmap* previous = nullptr;
    MemoryBitmap(int width, int height, bool monochrome)
        : bitmap(monochrome ? Bitmap::createMonochrome(width, height) : Bitmap::createColor(width, height))
    {
        previous = dc->selectBitmap(bitmap.get());
    }
    ~MemoryBitmap() { dc->selectBitmap(previous); }
};

} // namespace

TEST(GdiBlit, RasterOperationsCombinePatternSourceAndDestination)
{
    // In the red channel, source F0, destination CC and pattern AA run through all eight
    // combinations of three bits. Two different bitwise operations therefore differ in red, and a
    // mixed-up table entry cannot pass. SRCERASE, for one, gives F0 & ~CC = 30.
    constexpr COLORREF kSource = RGB(0xF0, 0x0F, 0x55);
    constexpr COLORREF kDest = RGB(0xCC, 0x33, 0x0F);
    constexpr COLORREF kPattern = RGB(0xAA, 0x66, 0x01);
    struct Case {
        const char* name;
        std::uint32_t rop;
        COLORREF expected;
    };
    // A complement also sets the bits above the three colour bytes, which a pixel read back does
    // not have, hence the masks with 0xFFFFFF.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, kSource},
        {"SRCAND", SRCAND, kSource & kDest},
        {"SRCPAINT", SRCPAINT, kSource | kDest},
        {"SRCINVERT", SRCINVERT, kSource ^ kDest},
        {"NOTSRCCOPY", NOTSRCCOPY, ~kSource & 0xFFFFFF},
        {"PATCOPY", PATCOPY, kPattern},
        {"PATINVERT", PATINVERT, kPattern ^ kDest},
        {"DSTINVERT", DSTINVERT, ~kDest & 0xFFFFFF},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
        {"MERGECOPY", MERGECOPY, kSource & kPattern},
        {"SRCERASE", SRCERASE, kSource & ~kDest & 0xFFFFFF},
    };
    auto brush = Brush::createSolid(kPattern);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New bitmaps for each case, since an operation that uses the destination would otherwise
        // start from the previous result.
        MemoryBitmap src(1, 1, false);
        MemoryBitmap dst(1, 1, false);
        src.dc->setPixel(0, 0, kSource);
        dst.dc->setPixel(0, 0, kDest);
        dst.dc->selectBrush(brush.get());
        EXPECT_TRUE(dst.dc->bitBlt(0, 0, 1, 1, src.dc.get(), 0, 0, c.rop));
        EXPECT_EQ(dst.dc->getPixel(0, 0), c.expected);
        dst.dc->selectBrush(stockBrush(WHITE_BRUSH));
    }
}

TEST(GdiBlit, ColourAndMonochromeConvertByTheContextColours)
{
    // Colour to monochrome: white where the source equals its context's background colour.
    MemoryBitmap colour(4, 1, false);
    // The white pixel at the end shows that the background colour decides, not brightness: white
    // is not magenta, so it turns black in the mask.
    const COLORREF row[4] = {RGB(255, 0, 255), RGB(1, 2, 3), RGB(255, 0, 255), RGB(255, 255, 255)};
    for (int x = 0; x < 4; ++x)
        colour.dc->setPixel(x, 0, row[x]);
    colour.dc->setBkColor(RGB(255, 0, 255));
    MemoryBitmap mask(4, 1, true);
    mask.dc->bitBlt(0, 0, 4, 1, colour.dc.get(), 0, 0, SRCCOPY);
    EXPECT_EQ(pixelMap(mask.bitmap->image())[0], ".#.#");

    // Monochrome to colour: 0 takes the target's text colour, 1 its background colour.
    MemoryBitmap target(4, 1, false);
    target.dc->setTextColor(RGB(255, 0, 0));
    target.dc->setBkColor(RGB(0, 0, 255));
    // The mask just made is the source here, so its pixels 1 0 1 0 must come out as background,
    // text, background, text.
    target.dc->bitBlt(0, 0, 4, 1, mask.dc.get(), 0, 0, SRCCOPY);
    // The legend's keys are QRgb values with red in the high byte, while a COLORREF keeps red in
    // the low one; the text colour RGB(255, 0, 0) is therefore looked up as 0xFF0000.
    EXPECT_EQ(pixelMap(target.bitmap->image(), {{0xFF0000, 'r'}, {0x0000FF, 'b'}})[0], "brbr");

    // Drawing on a monochrome surface picks the nearer of black and white.
    mask.dc->setPixel(0, 0, RGB(200, 200, 200));
    mask.dc->setPixel(1, 0, RGB(50, 60, 40));
    EXPECT_EQ(pixelMap(mask.bitmap->image())[0].substr(0, 2), ".#");
}

TEST(GdiBlit, StretchingSamplesTheNearestPixelAndMirrors)
{
    constexpr int kFar = 1 << 30;
    constexpr int kMax = std::numeric_limits<int>::max();
    MemoryBitmap src(2, 1, false);
    // The source row reads "r#". White is left out of it, so a '.' in a result is a pixel the
    // transfer did not touch.
    src.dc->setPixel(0, 0, RGB(255, 0, 0));
    src.dc->setPixel(1, 0, RGB(0, 0, 0));
    const std::map<QRgb, char> legend = {{0xFF0000, 'r'}};
    struct Case {
        const char* name;
        int x, width;
        std::string expected;
        int srcX = 0;
        int srcWidth = 2;
    };
    // A target column takes the source column at its offset times source width over target width,
    // rounded down. For the source box of the whole range, column 3 gives 3 * (2^31 - 1) / 6 =
    // 2^30 - 1, which added to the box's start of -2^30 + 1 is source column 0, the red one; the
    // other columns miss the source. In the last case the box starts at -2^30 + 1, so column 0 is
    // just short of its middle and, mirrored, still shows the black right pixel.
    const Case cases[] = {
        {"doubled", 0, 4, "rr##.."},
        {"tripled", 0, 6, "rrr###"},
        {"mirrored", 4, -4, "##rr.."},
        // Boxes whose far corner or size does not fit an int.
        {"source box of the whole coordinate range", 0, 6, "...r..", -kFar + 1, kMax},
        {"source far off to the right", 0, 6, "......", kMax - 1, 2},
        {"destination of the whole coordinate range", -kFar, kMax, "######"},
        {"mirrored destination of the whole coordinate range", kFar, -kMax, "#rrrrr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = kvtest::whiteImage(6, 1);
        auto dc = DeviceContext::createOnImage(image);
        // Two of the target boxes are 2^31 - 1 columns wide, so a loop over the box instead of the
        // six surface pixels would break the bound below.
        const std::uint64_t steps = kvtest::stepsOf(
            [&] { dc->stretchBlt(c.x, 0, c.width, 1, src.dc.get(), c.srcX, 0, c.srcWidth, 1, SRCCOPY); });
        EXPECT_LE(steps, 6u) << "no more pixels are visited than the surface has";
        EXPECT_EQ(pixelMap(image, legend)[0], c.expected);
    }
}

TEST(GdiBlit, DeviceIndependentBitsOfEveryDepth)
{
    // A 2 x 2 picture: top row red, blue; bottom row green, white.
    const RgbQuad table[4] = {{0, 0, 255, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {255, 255, 255, 0}};
    struct Case {
        const char* name;
        int bitCount;
        // A negative height means that the top row is stored first; the two 4-bit cases hold the
        // same rows in opposite order.
        int height;
        std::vector<std::uint8_t> bits;
        std::uint32_t compression = BI_RGB;
        std::uint32_t masks[3] = {0, 0, 0};
    };
    // All cases encode the same picture, with each row padded to a multiple of four bytes. In
    // 4-bit data the high half of a byte is the left pixel: 0x23 is entry 2, green, then entry 3,
    // white. The 16-bit values are little-endian, so E0 03 is 0x03E0, the five green bits of
    // 5-5-5, while 5-6-5 has six of them, 0x07E0.
    const Case cases[] = {
        // Bottom-up: the bottom row comes first.
        {"8-bit", 8, 2, {2, 3, 0, 0, 0, 1, 0, 0}},
        {"4-bit", 4, 2, {0x23, 0, 0, 0, 0x01, 0, 0, 0}},
        {"4-bit top-down", 4, -2, {0x01, 0, 0, 0, 0x23, 0, 0, 0}},
        {"24-bit", 24, 2, {0, 255, 0, 255, 255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0}},
        {"16-bit 5-5-5", 16, 2, {0xE0, 0x03, 0xFF, 0x7F, 0x00, 0x7C, 0x1F, 0x00}},
        {"32-bit", 32, 2, {0, 255, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 255, 0, 0, 0}},
        {"16-bit 5-6-5 fields", 16, 2, {0xE0, 0x07, 0xFF, 0xFF, 0x00, 0xF8, 0x1F, 0x00}, BI_BITFIELDS,
         {0xF800, 0x07E0, 0x001F}},
    };
    const PixelMap expected = {"rb", "g."};
    const std::map<QRgb, char> legend = {{0xFF0000, 'r'}, {0x0000FF, 'b'}, {0x00FF00, 'g'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DibSource dib;
        dib.header.biWidth = 2;
        dib.header.biHeight = c.height;
        dib.header.biBitCount = std::uint16_t(c.bitCount);
        dib.header.biCompression = c.compression;
        std::copy(std::begin(c.masks), std::end(c.masks), dib.masks);
        dib.colors = table;
        dib.colorCount = 4;
        dib.bits = c.bits.data();
        dib.bitsSize = c.bits.size();
        QImage image = kvtest::whiteImage(2, 2);
        auto dc = DeviceContext::createOnImage(image);
        // The result is the number of rows, 2 for the negative height as well; a refusal gives 0.
        EXPECT_EQ(dc->stretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, dib, SRCCOPY), 2);
        EXPECT_EQ(pixelMap(image, legend), expected);
        // One byte short: refused, nothing drawn.
        dib.bitsSize = c.bits.size() - 1;
        QImage untouched = kvtest::whiteImage(2, 2);
        auto dc2 = DeviceContext::createOnImage(untouched);
        EXPECT_EQ(dc2->stretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, dib, SRCCOPY), 0);
        EXPECT_EQ(pixelMap(untouched), (PixelMap{"..", ".."}));
    }
}

TEST(GdiBlit, BitmapsReadBackAsDeviceIndependentBits)
{
    auto bitmap = Bitmap::createColor(3, 2);
    bitmap->image().setPixel(0, 0, 0xFF102030);
    bitmap->image().setPixel(2, 1, 0xFFFFFFFF);
    BitmapInfoHeader header;
    header.biBitCount = 24;
    // Without a buffer the call only reports: it fills in biSizeImage, from which the buffer for
    // the second call is sized.
    EXPECT_EQ(bitmap->readDIBits(0, 2, nullptr, 0, header, nullptr), 2);
    EXPECT_EQ(header.biSizeImage, 24u) << "rows of 9 bytes padded to 12";
    std::vector<std::uint8_t> bits(header.biSizeImage);
    EXPECT_EQ(bitmap->readDIBits(0, 2, bits.data(), bits.size(), header, nullptr), 2);
    // Bottom row first: its last pixel is white; then the top row, B G R.
    EXPECT_EQ(bits[6], 255);
    // The top row starts at byte 12, after one padded row, and the pixel 0x102030 is stored there
    // as 30 20 10.
    EXPECT_EQ(bits[12], 0x30);
    EXPECT_EQ(bits[13], 0x20);
    EXPECT_EQ(bits[14], 0x10);
    EXPECT_EQ(bitmap->readDIBits(0, 2, bits.data(), bits.size() - 1, header, nullptr), 0);
}

// Asking for a picture's memory leaves its pixels as they were, for pictures
// that start mid-page and end short of one, and for an empty one.
TEST(GdiBlit, FaultingPixelsInKeepsThem)
{
    for (const QSize size : {QSize(1024, 768), QSize(3, 5), QSize()}) {
        QImage image(size, QImage::Format_RGB32);
        // Neighbouring pixels get different colours, so shifted or lost ones would show. The image
        // of the empty size has height 0 and skips the loops.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
        // A deep copy, because plain assignment would share the pixel memory and a change made in
        // place could then appear on both sides of the comparison.
        const QImage before = image.copy();
        gdi::faultInPixels(image);
        EXPECT_EQ(image, before) << size.width();
    }
}

// A picture already in the surface's form lands exactly as its RGB bytes
// do, under any placement, whole-pixel mapping, clip and key, with every
// vector form of the copies.
TEST(GdiBlit, DevicePixelsDrawAsTheirRgbForm)
{
    kvtest::atEveryVectorLevel([] {
        // Seeded inside the callback, so every vector level goes through the same 300 rounds.
        std::mt19937 random(7);
        auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        for (int round = 0; round < 300; ++round) {
            SCOPED_TRACE(round);
            const int w = between(1, 40);
            const int h = between(1, 30);
            std::vector<std::uint8_t> rgb(std::size_t(w) * h * 3);
            for (auto& b : rgb)
                b = std::uint8_t(between(0, 3) * 85); // few colours, so the key is met
            // The rows are packed without padding, 15 bytes for a width of 5, so the stride has to
            // be passed; QImage would otherwise expect rows aligned to four bytes.
            const QImage form =
                QImage(rgb.data(), w, h, w * 3, QImage::Format_RGB888).convertToFormat(QImage::Format_RGB32);
            // Each channel is 0, 85, 170 or 255, which makes 64 colours, so about one pixel in 64
            // matches the key.
            const COLORREF key = RGB(between(0, 3) * 85, between(0, 3) * 85, between(0, 3) * 85);
            // The key goes by round modulo 2 and the clip by round modulo 3, so six rounds in a
            // row cover each pairing.
            const bool keyed = round % 2 == 1;
            // After the origin is subtracted the left edge lies between -60 and 70 on a surface 48
            // wide, so pictures land inside, across an edge or wholly outside.
            const int x = between(-50, 60);
            const int y = between(-40, 50);
            const int orgX = between(-10, 10);
            const int orgY = between(-10, 10);
            const int clipKind = round % 3;
            QImage expected = kvtest::whiteImage(48, 36);
            for (int py = 0; py < expected.height(); ++py)
                for (int px = 0; px < expected.width(); ++px)
                    expected.setPixel(px, py, qRgb(px * 5, py * 7, (px ^ py) * 3));
            QImage actual = expected.copy();
            auto prepare = [&](DeviceContext& dc) {
                dc.setWindowOrg(orgX, orgY);
                // The left side can reach 20 and the right side can be as low as 10, so empty and
                // reversed rectangles come up too.
                if (clipKind >= 1)
                    dc.intersectClipRect(between(-5, 20), between(-5, 15), between(10, 50), between(10, 40));
                if (clipKind == 2)
                    dc.excludeClipRect(between(0, 30), between(0, 20), between(10, 48), between(10, 36));
            };
            // prepare() draws its clip from the generator, so the generator is rewound to this
            // state before the second context is prepared.
            const auto state = random;
            auto straight = DeviceContext::createOnImage(expected);
            prepare(*straight);
            straight->drawRgbPixels(x, y, w, h, rgb.data(), w, h, std::size_t(w) * 3, false, keyed ? &key : nullptr);
            random = state; // the same clip for both
            auto fast = DeviceContext::createOnImage(actual);
            prepare(*fast);
            // True is required even where the picture misses the surface or the clip: it means the
            // form was accepted, not that a pixel changed. A failure leaves the callback and so
            // ends this level's rounds.
            ASSERT_TRUE(fast->drawDevicePixels(x, y, form, keyed ? &key : nullptr));
            ASSERT_EQ(actual, expected);
        }
    });
}

TEST(GdiBlit, DevicePixelsRefuseWhatTheyCannotCopy)
{
    const QImage form = QImage(4, 4, QImage::Format_RGB32);
    QImage image = kvtest::whiteImage(8, 8);
    auto scaled = DeviceContext::createOnImage(image);
    // The extents count only in a mapping mode that lets them be set, so the mode comes first. One
    // logical unit then covers two device pixels, which is no whole-pixel copy.
    scaled->setMapMode(MM_ANISOTROPIC);
    scaled->setWindowExt(1, 1);
    scaled->setViewportExt(2, 2);
    EXPECT_FALSE(scaled->drawDevicePixels(0, 0, form));
    MemoryBitmap mono(8, 8, true);
    EXPECT_FALSE(mono.dc->drawDevicePixels(0, 0, form));
    // Unscaled and on a colour surface, so the three-byte format alone is the reason for this
    // refusal.
    auto plain = DeviceContext::createOnImage(image);
    EXPECT_FALSE(plain->drawDevicePixels(0, 0, form.convertToFormat(QImage::Format_RGB888)));
    EXPECT_EQ(image, kvtest::whiteImage(8, 8)) << "nothing drawn";
}
