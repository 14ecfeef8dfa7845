// Buffers to device bitmaps and back.

#include "imaging/PixelKernels.h"
#include "imaging/gdi/DibBits.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"

#include <cstring>

namespace imaging {
namespace {

bool isUsableSize(std::uint32_t width, std::uint32_t height)
{
    return width > 0 && height > 0 && pictureFits(width, height);
}

HBITMAP toBitmap(ImgResult& r, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height)
{
    // Missing input and zero sizes are told apart from a picture that is too large, which the next
    // test reports as IMGERR_NOMEMORY.
    if (!buffer || width == 0 || height == 0) {
        r.fail(IMGERR_BADARG);
        return nullptr;
    }
    if (!isUsableSize(width, height)) {
        r.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    PaddedBits bits;
    // makeDib24 has already put its code in `r`.
    if (!makeDib24(r, buffer, width, height, bits))
        return nullptr;
    // The screen is a true-colour device: a palette, given or not, changes no colour.
    const auto screen = gdi::DeviceContext::createScreen();
    if (!screen) {
        r.fail(IMGERR_DC);
        return nullptr;
    }
    gdi::DibSource dib;
    // With sizeImage true the byte count is filled in: a 5 x 3 picture has rows of 16 bytes and a
    // biSizeImage of 48.
    dib.header = dibHeader24(width, height, bits.rowSize, true);
    dib.bits = win::lockBlock(bits.block.get());
    dib.bitsSize = win::blockSize(bits.block.get());
    std::unique_ptr<gdi::Bitmap> bitmap = gdi::Bitmap::createFromDib(screen.get(), dib);
    // Unlocked before the result is tested, so success and failure both leave the block unlocked.
    win::unlockBlock(bits.block.get());
    if (!bitmap) {
        r.fail(IMGERR_DC);
        return nullptr;
    }
    // Ownership passes to the caller as a raw handle; the drawing functions wrap it in a
    // unique_ptr again.
    return bitmap.release();
}

// Colour bitmaps hold 32 bits per pixel, which the platform's conversion
// would leave black; their true colours are read straight from the pixels.
RgbHandle colorPixels(ImgResult& r, const gdi::Bitmap& bitmap)
{
    const std::uint64_t width = std::uint64_t(bitmap.width());
    const std::uint64_t height = std::uint64_t(bitmap.height());
    // fromBitmap has run pictureFits on these sizes before calling, so this product relies on that
    // check.
    win::UniqueBlock block(win::allocBlock(std::size_t(width * height * 3)));
    if (!block) {
        r.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    std::uint8_t* out = win::lockBlock(block.get());
    const QImage& image = bitmap.image();
    // Source rows are fetched one by one through constScanLine because an image may pad them,
    // while the output is packed: at width 5, row 2 starts at byte 30.
    for (std::uint64_t y = 0; y < height; ++y)
        rgbFromXrgbRow(reinterpret_cast<const QRgb*>(image.constScanLine(int(y))), out + y * width * 3, width);
    win::unlockBlock(block.get());
    return block.release();
}

// Monochrome bitmaps go through 1-bit device-independent bits and their
// two-entry colour table.
RgbHandle monochromePixels(ImgResult& r, const gdi::Bitmap& bitmap)
{
    // The positive height asks for the bottom row first; dibBitsToBuffer reads the sign of the
    // same header and turns the rows over.
    gdi::BitmapInfoHeader header;
    header.biWidth = bitmap.width();
    header.biHeight = bitmap.height();
    header.biBitCount = 1;
    header.biCompression = gdi::BI_RGB;
    // This call passes no buffer: it is made for biSizeImage, which then sizes the allocation and
    // the second call.
    bitmap.readDIBits(0, bitmap.height(), nullptr, 0, header, nullptr);
    auto bits = tryAllocArray<std::uint8_t>(header.biSizeImage);
    if (!bits) {
        r.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    gdi::RgbQuad colors[2];
    // Fewer rows than the bitmap's height count as a failure, so a partly read picture is not
    // returned.
    if (bitmap.readDIBits(0, bitmap.height(), bits.get(), header.biSizeImage, header, colors) != bitmap.height()) {
        r.fail(IMGERR_DC);
        return nullptr;
    }
    return dibBitsToBuffer(r, bits.get(), header.biSizeImage, header, colors, 2);
}

// Both size pointers may be null. They are zeroed before any check and set after the pixels have
// been read, so a failed call leaves 0 in them.
RgbHandle fromBitmap(ImgResult& r, HBITMAP bitmap, std::uint32_t* width, std::uint32_t* height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    if (!bitmap) {
        r.fail(IMGERR_DC);
        return nullptr;
    }
    if (!pictureFits(std::uint64_t(bitmap->width()), std::uint64_t(bitmap->height()))) {
        r.fail(IMGERR_NOMEMORY);
        return nullptr;
    }
    // The chosen reader records its own error code, so a null block is simply passed on.
    RgbHandle block = bitmap->isMonochrome() ? monochromePixels(r, *bitmap) : colorPixels(r, *bitmap);
    if (!block)
        return nullptr;
    if (width)
        *width = std::uint32_t(bitmap->width());
    if (height)
        *height = std::uint32_t(bitmap->height());
    return block;
}

} // namespace
} // namespace imaging

using namespace imaging;

// Reports through a result of its own; internal callers that get null read the code from
// ImgLastError.
HBITMAP ImgToBitmap(const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, HPALETTE)
{
    ImgResult r;
    HBITMAP bitmap = toBitmap(r, buffer, width, height);
    return finish(r, bitmap);
}

// The pixels come back packed as R, G, B with the top row first, the layout ImgToBitmap takes,
// whichever reader produced them.
RgbHandle ImgFromBitmap(HBITMAP bitmap, std::uint32_t* width, std::uint32_t* height, HPALETTE)
{
    ImgResult r;
    RgbHandle block = fromBitmap(r, bitmap, width, height);
    return finish(r, block);
}
