// Drawing RGB buffers on device contexts. Each function draws straight from
// the caller's buffer; the step-by-step way through device bitmaps
// (BitmapReference.h) gives the same pixels and is taken on monochrome
// targets, where the platform's colour conversions decide the result.

#include "imaging/gdi/BitmapReference.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"

namespace imaging {
namespace {

// Shared first check of the three drawing functions. It runs before they look at the context, so a
// null buffer with a null context gives IMGERR_BADARG.
bool checkPicture(ImgResult& r, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height)
{
    if (!buffer || width == 0 || height == 0)
        return r.fail(IMGERR_BADARG);
    if (!pictureFits(width, height))
        return r.fail(IMGERR_NOMEMORY);
    return true;
}

bool draw(ImgResult& r, HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, std::int32_t x,
          std::int32_t y, std::int32_t copyWidth, std::int32_t copyHeight)
{
    if (!checkPicture(r, buffer, width, height))
        return false;
    if (!dc)
        return r.fail(IMGERR_DC);
    // The reference path gets the copy size unclipped.
    if (dc->isMonochrome())
        return drawThroughBitmap(r, dc, buffer, width, height, x, y, copyWidth, copyHeight);
    // A copy larger than the picture copies only the picture.
    const std::int32_t w = std::min<std::int64_t>(copyWidth, width);
    // Compared in 64 bits so that a large unsigned size cannot turn negative. With height 100, a
    // copyHeight of 150 gives 100, and -5 stays -5.
    const std::int32_t h = std::min<std::int64_t>(copyHeight, height);
    // An empty or negative copy draws nothing and still succeeds. Source and destination share w
    // and h, so nothing is scaled, but the row step stays that of the full picture: 300 bytes at
    // width 100, even when w is 40.
    if (w > 0 && h > 0)
        dc->drawRgbPixels(x, y, w, h, buffer, w, h, std::size_t(width) * 3, false);
    return true;
}

// A result of 0 has two meanings, failure or nothing drawn; only a failure records a code in `r`.
// Monochrome targets take the same direct path as others here.
int stretchDraw(ImgResult& r, HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                std::int32_t x, std::int32_t y, std::int32_t dstWidth, std::int32_t dstHeight)
{
    if (!checkPicture(r, buffer, width, height))
        return 0;
    // A null context is IMGERR_BADARG here, as in stretchThroughDib, while the other two drawing
    // functions report IMGERR_DC.
    if (!dc) {
        r.fail(IMGERR_BADARG);
        return 0;
    }
    if (dstWidth == 0 || dstHeight == 0)
        return 0; // nothing drawn: the device reports no lines
    dc->drawRgbPixels(x, y, dstWidth, dstHeight, buffer, int(width), int(height), std::size_t(width) * 3, false);
    // A flag and not a line count: a dstHeight of 200 gives 1, and -200 gives 0.
    return dstHeight > 0 ? 1 : 0;
}

bool drawTransparent(ImgResult& r, HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                     std::int32_t x, std::int32_t y, COLORREF key)
{
    if (!checkPicture(r, buffer, width, height))
        return false;
    if (!dc)
        return r.fail(IMGERR_DC);
    if (dc->isMonochrome()) {
        // The temporary bitmap is owned here and has to outlive the mask drawing, which selects it
        // into a context.
        std::unique_ptr<gdi::Bitmap> bitmap(ImgToBitmap(buffer, width, height, nullptr));
        if (!bitmap)
            return r.fail(ImgLastError);
        return drawTransparentThroughMasks(r, dc, bitmap.get(), x, y, key);
    }
    // Drops the top byte so that only the three colour bytes are compared: 0x02FF00FF becomes
    // 0xFF00FF. The mask path above receives the key unchanged.
    const COLORREF colorKey = key & 0xFFFFFF;
    // Destination and source sizes are equal, so the picture is not scaled; the key is passed by
    // address and lives until the call returns.
    dc->drawRgbPixels(x, y, std::int32_t(width), std::int32_t(height), buffer, int(width), int(height),
                      std::size_t(width) * 3, false, &colorKey);
    return true;
}

} // namespace
} // namespace imaging

using namespace imaging;

// The palette parameter is unnamed and has no effect. The bool becomes 1 or 0 for the caller.
int ImgDraw(HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, std::int32_t x,
            std::int32_t y, std::int32_t copyWidth, std::int32_t copyHeight, HPALETTE)
{
    ImgResult r;
    const bool ok = draw(r, dc, buffer, width, height, x, y, copyWidth, copyHeight);
    return finish(r, ok ? 1 : 0);
}

// Passes on the number from stretchDraw as it is, so 0 alone does not prove an error.
int ImgStretchDraw(HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height, std::int32_t x,
                   std::int32_t y, std::int32_t dstWidth, std::int32_t dstHeight)
{
    ImgResult r;
    const int result = stretchDraw(r, dc, buffer, width, height, x, y, dstWidth, dstHeight);
    return finish(r, result);
}

// Gives 1 or 0 like ImgDraw, whichever of the two paths drew the picture.
int ImgDrawTransparent(HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                       std::int32_t x, std::int32_t y, COLORREF key)
{
    ImgResult r;
    const bool ok = drawTransparent(r, dc, buffer, width, height, x, y, key);
    return finish(r, ok ? 1 : 0);
}
