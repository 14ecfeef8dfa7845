// Drawing RGB buffers on device contexts: the three drawing functions, their
// codes, and their equality with the step-by-step way through device bitmaps.

#include "VectorLevels.h"

#include "imaging/ImageLib.h"
#include "imaging/gdi/BitmapReference.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace imaging;

namespace {

// The pattern adds at most 0x3F to this colour, so the blue byte reaches 0x99 + 0x3F = 0xD8 and
// never carries into green. Alpha stays 0xFF, which is also what pixelOf puts in, so ground and
// picture pixels compare as whole values.
constexpr QRgb kGround = 0xFF336699;

// A picture to draw on together with its context. The context is declared after the image, so it
// is destroyed first and never outlives the picture it was created on.
struct Target {
    QImage image;
    std::unique_ptr<gdi::DeviceContext> dc;
    explicit Target(int width = 12, int height = 9)
        : image(width, height, QImage::Format_RGB32)
    {
        // A patterned ground shows what a drawing leaves alone.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y, kGround + QRgb((x * 7 + y * 13) & 0x3F));
        // The context comes last, when the pattern is complete. From here on the tests draw
        // through dc and read the result back from image.
        dc = gdi::DeviceContext::createOnImage(image);
    }
};

// Packed red, green, blue bytes without row padding, the same for the same seed. With 256 colours
// each channel is random. With fewer, a pixel is one of the shades (c * 40, 255 - c * 40, 7), so 4
// colours give only (0, 255, 7), (40, 215, 7), (80, 175, 7) and (120, 135, 7), and a key colour
// then tends to match many pixels. Counts from 8 to 255 would wrap the red byte, as 7 * 40 = 280.
std::vector<std::uint8_t> picture(std::uint32_t width, std::uint32_t height, unsigned seed, int colours = 256)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        const int c = int(random() % unsigned(colours));
        pixels[i] = std::uint8_t(colours == 256 ? random() : c * 40);
        pixels[i + 1] = std::uint8_t(colours == 256 ? random() : 255 - c * 40);
        pixels[i + 2] = std::uint8_t(colours == 256 ? random() : 7);
    }
    return pixels;
}

// The buffer's pixel as QImage::pixel reports it on an RGB32 image, with alpha 0xFF. The width is
// that of the picture, not of the target: in a picture 5 wide, pixel (1, 2) starts at byte (2 * 5
// + 1) * 3 = 33.
QRgb pixelOf(const std::vector<std::uint8_t>& p, std::uint32_t width, int x, int y)
{
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    return 0xFF000000 | (QRgb(p[i]) << 16) | (QRgb(p[i + 1]) << 8) | p[i + 2];
}

// Takes a pixel index, not a byte offset. A COLORREF holds red in its low byte, the reverse of
// QRgb, so the two kinds of value must not be compared directly.
COLORREF colourOf(const std::vector<std::uint8_t>& p, std::size_t pixel)
{
    return RGB(p[pixel * 3], p[pixel * 3 + 1], p[pixel * 3 + 2]);
}

} // namespace

TEST(BitmapDraw, DrawCopiesThePictureOrItsTopLeftPart)
{
    const auto pixels = picture(5, 4, 1);
    struct Case {
        const char* name;
        std::int32_t copyWidth, copyHeight;
        int drawnWidth, drawnHeight;
    };
    // The copy size is cut to the picture: 9 x 9 asked of a 5 x 4 picture draws 5 x 4. An empty
    // copy draws nothing but still counts as success. At (2, 3) the whole picture fits into the 12
    // x 9 target, so no case depends on clipping at the edge.
    const Case cases[] = {
        {"whole", 5, 4, 5, 4},
        {"smaller copy size", 3, 2, 3, 2},
        {"larger copy size", 9, 9, 5, 4},
        {"empty copy", 0, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Target t;
        // copy() makes a deep copy, so drawing into the target cannot change the pixels compared
        // with later.
        const QImage before = t.image.copy();
        EXPECT_EQ(ImgDraw(t.dc.get(), pixels.data(), 5, 4, 2, 3, c.copyWidth, c.copyHeight, nullptr), 1);
        EXPECT_EQ(ImgLastError, IMGERR_OK);
        for (int y = 0; y < t.image.height(); ++y)
            for (int x = 0; x < t.image.width(); ++x) {
                // Every pixel of the target is checked, not just the drawn ones: outside the drawn
                // rectangle the patterned ground has to survive.
                const bool inside = x >= 2 && x < 2 + c.drawnWidth && y >= 3 && y < 3 + c.drawnHeight;
                ASSERT_EQ(t.image.pixel(x, y), inside ? pixelOf(pixels, 5, x - 2, y - 3) : before.pixel(x, y))
                    << x << "," << y;
            }
    }
}

TEST(BitmapDraw, StretchAtItsOwnSizeEqualsPlainDrawing)
{
    const auto pixels = picture(6, 5, 2);
    Target plain, stretched;
    // At x = -1 the first picture column falls outside the target, so both functions also have to
    // cut the left edge alike.
    ImgDraw(plain.dc.get(), pixels.data(), 6, 5, -1, 2, 6, 5, nullptr);
    EXPECT_EQ(ImgStretchDraw(stretched.dc.get(), pixels.data(), 6, 5, -1, 2, 6, 5), 1);
    EXPECT_EQ(ImgLastError, IMGERR_OK);
    EXPECT_EQ(stretched.image, plain.image);
}

TEST(BitmapDraw, TransparentDrawingLeavesTheKeyColourOut)
{
    const auto pixels = picture(4, 3, 3);
    Target plain;
    ImgDraw(plain.dc.get(), pixels.data(), 4, 3, 1, 1, 4, 3, nullptr);

    Target absentKey;
    // The key has a non-zero top byte, which RGB() leaves at zero. The call must accept it and
    // draw the same pixels as ImgDraw does.
    EXPECT_EQ(ImgDrawTransparent(absentKey.dc.get(), pixels.data(), 4, 3, 1, 1, RGB(1, 2, 3) | 0x01000000), 1);
    EXPECT_EQ(absentKey.image, plain.image) << "a key no pixel has copies everything";

    // All 36 bytes are 200, so each of the 12 pixels equals the key. Leaving everything out is
    // still a success with result 1.
    const std::vector<std::uint8_t> single(4 * 3 * 3, 200);
    Target onlyColour;
    const QImage before = onlyColour.image.copy();
    EXPECT_EQ(ImgDrawTransparent(onlyColour.dc.get(), single.data(), 4, 3, 1, 1, RGB(200, 200, 200)), 1);
    EXPECT_EQ(onlyColour.image, before) << "the only colour as key changes nothing";
}

TEST(BitmapDraw, ResultCodes)
{
    const std::uint8_t pixel[3] = {9, 9, 9};
    Target t;
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to this plain function pointer. That lets
        // three functions with different parameters share one table; a lambda that tests a null
        // argument ignores the one it is handed.
        int (*call)(HDC, const std::uint8_t*);
        int result;
        std::int32_t code;
    };
    // The functions differ in their codes: a null context gives IMGERR_DC from ImgDraw and
    // ImgDrawTransparent but IMGERR_BADARG from ImgStretchDraw. Stretching to width 0 returns 0
    // although the code is IMGERR_OK, so result and code have to be checked separately.
    const Case cases[] = {
        {"draw null buffer", [](HDC dc, const std::uint8_t*) { return ImgDraw(dc, nullptr, 1, 1, 0, 0, 1, 1, nullptr); },
         0, IMGERR_BADARG},
        {"draw zero size", [](HDC dc, const std::uint8_t* p) { return ImgDraw(dc, p, 0, 1, 0, 0, 1, 1, nullptr); }, 0,
         IMGERR_BADARG},
        {"draw null context", [](HDC, const std::uint8_t* p) { return ImgDraw(nullptr, p, 1, 1, 0, 0, 1, 1, nullptr); },
         0, IMGERR_DC},
        {"stretch null buffer", [](HDC dc, const std::uint8_t*) { return ImgStretchDraw(dc, nullptr, 1, 1, 0, 0, 1, 1); },
         0, IMGERR_BADARG},
        {"stretch null context", [](HDC, const std::uint8_t* p) { return ImgStretchDraw(nullptr, p, 1, 1, 0, 0, 1, 1); },
         0, IMGERR_BADARG},
        {"stretch to nothing", [](HDC dc, const std::uint8_t* p) { return ImgStretchDraw(dc, p, 1, 1, 0, 0, 0, 1); }, 0,
         IMGERR_OK},
        {"stretch scaled", [](HDC dc, const std::uint8_t* p) { return ImgStretchDraw(dc, p, 1, 1, 0, 0, 3, 2); }, 1,
         IMGERR_OK},
        {"transparent null buffer",
         [](HDC dc, const std::uint8_t*) { return ImgDrawTransparent(dc, nullptr, 1, 1, 0, 0, 0); }, 0, IMGERR_BADARG},
        {"transparent null context",
         [](HDC, const std::uint8_t* p) { return ImgDrawTransparent(nullptr, p, 1, 1, 0, 0, 0); }, 0, IMGERR_DC},
        {"draw", [](HDC dc, const std::uint8_t* p) { return ImgDraw(dc, p, 1, 1, 0, 0, 1, 1, nullptr); }, 1, IMGERR_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwritten before each call, so a code left by the previous row cannot pass for this
        // one's.
        ImgLastError = -1;
        EXPECT_EQ(c.call(t.dc.get(), pixel), c.result);
        EXPECT_EQ(ImgLastError, c.code);
    }
}

TEST(BitmapDraw, DirectDrawingEqualsTheWayThroughDeviceBitmaps)
{
    // Random pictures, positions partly outside the target, clipping and
    // stretching: the direct paths give the platform way's pixels. Wide
    // pictures take the rows that are converted sixteen pixels at a time.
    const struct {
        // The maximum widths decide which row code runs: up to 9 pixels stays below one group of
        // sixteen, while up to 90 gives several groups plus a remainder, for example 90 = 5 * 16 +
        // 10.
        const char* name;
        std::uint32_t maxWidth, maxHeight;
        int targetWidth, targetHeight;
    } scales[] = {{"small", 9, 7, 12, 9}, {"wide", 90, 4, 100, 6}};
    kvtest::atEveryVectorLevel([&] {
        for (const auto& scale : scales) {
            SCOPED_TRACE(scale.name);
            // Seeded anew for each scale inside the callback, so every vector level gets the same
            // pictures and positions, and a failing round can be repeated. Adding or reordering a
            // random() call below changes all rounds after it.
            std::mt19937 random(20240611);
            for (int round = 0; round < 40; ++round) {
                SCOPED_TRACE(round);
                const std::uint32_t w = 1 + random() % scale.maxWidth;
                const std::uint32_t h = 1 + random() % scale.maxHeight;
                const auto pixels = picture(w, h, unsigned(round), 4);
                // For the small scale x runs from -4 to 11 and y from -3 to 8 on a 12 x 9 target,
                // so pictures may be cut at any edge, or lie wholly outside it at the left or top.
                const int x = int(random() % std::uint32_t(scale.targetWidth + 4)) - 4;
                const int y = int(random() % std::uint32_t(scale.targetHeight + 3)) - 3;
                const bool clip = random() % 2;
                // Both targets of a pair need the same clipping, or their images would differ for
                // reasons unrelated to drawing. On the small target the rectangle runs from (1, 1)
                // to (9, 7).
                auto prepare = [&](Target& t) {
                    if (clip)
                        t.dc->intersectClipRect(1, 1, scale.targetWidth - 3, scale.targetHeight - 2);
                };
                // Returns a temporary, which initialises the variable in place. No Target is
                // moved, and its context stays with the image member it was created on.
                const auto target = [&] { return Target(scale.targetWidth, scale.targetHeight); };

                Target direct = target(), reference = target();
                prepare(direct);
                prepare(reference);
                // Runs from 0 to w + 1, which covers the empty copy, parts, the whole width and
                // one pixel too many.
                const std::int32_t cw = std::int32_t(random() % (w + 2));
                const std::int32_t ch = std::int32_t(random() % (h + 2));
                ImgDraw(direct.dc.get(), pixels.data(), w, h, x, y, cw, ch, nullptr);
                ImgResult r;
                drawThroughBitmap(r, reference.dc.get(), pixels.data(), w, h, x, y, cw, ch);
                EXPECT_EQ(direct.image, reference.image) << "ImgDraw";

                // For the small scale the width runs from -3 to 11 and the height from -2 to 9, so
                // zero and negative sizes are compared as well as shrinking and enlarging.
                const std::int32_t dw = std::int32_t(random() % (scale.maxWidth + 6)) - 3;
                const std::int32_t dh = std::int32_t(random() % 12) - 2;
                Target stretchDirect = target(), stretchReference = target();
                prepare(stretchDirect);
                prepare(stretchReference);
                ImgStretchDraw(stretchDirect.dc.get(), pixels.data(), w, h, x, y, dw, dh);
                stretchThroughDib(r, stretchReference.dc.get(), pixels.data(), w, h, x, y, dw, dh);
                EXPECT_EQ(stretchDirect.image, stretchReference.image) << "ImgStretchDraw " << dw << "x" << dh;

                // The key is taken from the picture itself, so at least one pixel is left out in
                // each round.
                const COLORREF key = colourOf(pixels, random() % (std::size_t(w) * h));
                Target keyedDirect = target(), keyedReference = target();
                prepare(keyedDirect);
                prepare(keyedReference);
                ImgDrawTransparent(keyedDirect.dc.get(), pixels.data(), w, h, x, y, key);
                // The reference way works on a device bitmap, not on the bytes. It is kept in a
                // variable because its content is read back after drawing.
                std::unique_ptr<gdi::Bitmap> bitmap(ImgToBitmap(pixels.data(), w, h, nullptr));
                drawTransparentThroughMasks(r, keyedReference.dc.get(), bitmap.get(), x, y, key);
                EXPECT_EQ(keyedDirect.image, keyedReference.image) << "ImgDrawTransparent";
                std::uint32_t bw = 0, bh = 0;
                RgbHandle restored = ImgFromBitmap(bitmap.get(), &bw, &bh, nullptr);
                // The block is a raw handle that has to be unlocked by hand through freeBlock. The
                // check between is an EXPECT, so a mismatch does not return early and skip the
                // release.
                const std::uint8_t* restoredBytes = win::lockBlock(restored);
                EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), restoredBytes)) << "the source bitmap is put back";
                win::freeBlock(restored);
            }
        }
    });
}

TEST(BitmapDraw, MonochromeTargetsConvertThePlatformWay)
{
    // On a monochrome bitmap only pixels equal to the memory context's
    // background colour (white) become white.
    const std::vector<std::uint8_t> pixels = {255, 255, 255, 250, 250, 250, 0, 0, 0};
    auto dc = gdi::DeviceContext::createMemory();
    auto mono = gdi::Bitmap::createMonochrome(3, 1);
    gdi::Bitmap* old = dc->selectBitmap(mono.get());
    EXPECT_EQ(ImgDraw(dc.get(), pixels.data(), 3, 1, 0, 0, 3, 1, nullptr), 1);
    EXPECT_EQ(dc->getPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(dc->getPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(ImgDrawTransparent(dc.get(), pixels.data(), 3, 1, 0, 0, RGB(0, 0, 0)), 1);
    // The bitmap is declared after the context and so destroyed before it. Selecting the old one
    // first keeps the context from holding a bitmap that is gone.
    dc->selectBitmap(old);
}
