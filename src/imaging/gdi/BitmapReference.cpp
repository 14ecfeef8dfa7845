/*
 * Draws pictures through intermediate GDI objects: a device bitmap, padded DIB bits, or a set of
 * masks. Arguments and objects are checked first, and a failure puts its code in the caller's
 * ImgResult. A bitmap goes into a memory context before its pixels move, and the one it displaced
 * is selected back before the new one is destroyed, so nobody frees a bitmap that is still
 * selected.
 */
#include "imaging/gdi/BitmapReference.h"

#include "imaging/gdi/DibBits.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"

namespace imaging {

bool drawThroughBitmap(ImgResult& r, HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                       std::int32_t x, std::int32_t y, std::int32_t copyWidth, std::int32_t copyHeight)
{
    if (!buffer)
        return r.fail(IMGERR_BADARG);
    // Declared before the memory context, so it is destroyed after it.
    std::unique_ptr<gdi::Bitmap> bitmap(ImgToBitmap(buffer, width, height, nullptr));
    // ImgToBitmap reports into a result of its own, so its code has to be carried over from
    // ImgLastError.
    if (!bitmap)
        return r.fail(ImgLastError);
    if (!dc)
        return r.fail(IMGERR_DC);
    const auto memory = gdi::DeviceContext::createMemory(dc);
    if (!memory)
        return r.fail(IMGERR_DC);
    gdi::Bitmap* previous = memory->selectBitmap(bitmap.get());
    if (!previous)
        return r.fail(IMGERR_SELECT);
    dc->bitBlt(x, y, copyWidth, copyHeight, memory.get(), 0, 0, gdi::SRCCOPY);
    memory->selectBitmap(previous);
    return true;
}

int stretchThroughDib(ImgResult& r, HDC dc, const std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                      std::int32_t x, std::int32_t y, std::int32_t dstWidth, std::int32_t dstHeight)
{
    PaddedBits bits;
    if (!makeDib24(r, buffer, width, height, bits))
        return 0;
    // Tested after the conversion, so a bad buffer is reported ahead of a null context.
    if (!dc) {
        r.fail(IMGERR_BADARG);
        return 0;
    }
    gdi::DibSource dib;
    dib.header = dibHeader24(width, height, bits.rowSize, false);
    // The pointer is used only between this lock and the unlock below, which comes after the bits
    // are drawn.
    dib.bits = win::lockBlock(bits.block.get());
    dib.bitsSize = win::blockSize(bits.block.get());
    const int lines = dc->stretchDIBits(x, y, dstWidth, dstHeight, 0, 0, std::int32_t(width), std::int32_t(height),
                                        dib, gdi::SRCCOPY);
    win::unlockBlock(bits.block.get());
    return lines;
}

namespace {

// A memory context compatible with `dc` holding a new bitmap of its own.
struct Scratch {
    std::unique_ptr<gdi::DeviceContext> dc;
    std::unique_ptr<gdi::Bitmap> bitmap;
    // Stays null until a selection succeeds, which tells the destructor whether there is anything
    // to put back.
    gdi::Bitmap* previous = nullptr;

    bool make(const gdi::DeviceContext* like, int width, int height, bool monochrome)
    {
        dc = gdi::DeviceContext::createMemory(like);
        if (!dc)
            return false;
        bitmap = monochrome ? gdi::Bitmap::createMonochrome(width, height)
                            : gdi::Bitmap::createCompatible(like, width, height);
        if (!bitmap)
            return false;
        previous = dc->selectBitmap(bitmap.get());
        return previous != nullptr;
    }
    // The body runs before the members are destroyed, so the bitmap is out of the context by the
    // time it is freed.
    ~Scratch()
    {
        if (dc && previous)
            dc->selectBitmap(previous);
    }
};

} // namespace

// Works by making black wherever the other picture must show, then ORing the two. Over a
// destination pixel 0x112233, a key pixel has mask white: the destination stays 0x112233, the
// source becomes 0, and OR gives 0x112233. A pixel 0x445566 that is not the key has mask black:
// the destination becomes 0, the source stays, and OR gives 0x445566.
bool drawTransparentThroughMasks(ImgResult& r, HDC dc, HBITMAP bitmap, std::int32_t x, std::int32_t y, COLORREF key)
{
    if (!dc || !bitmap)
        return r.fail(IMGERR_DC);
    const auto source = gdi::DeviceContext::createMemory(dc);
    if (!source)
        return r.fail(IMGERR_DC);
    gdi::Bitmap* sourcePrevious = source->selectBitmap(bitmap);
    if (!sourcePrevious)
        return r.fail(IMGERR_DC);
    win::Point size{bitmap->width(), bitmap->height()};
    source->dpToLp(&size, 1);
    const int w = size.x;
    const int h = size.y;
    bool made = true;
    {
        // This inner scope ends the scratch contexts before the source's own bitmap is restored.
        Scratch back, object, mem, save;
        if (!back.make(dc, w, h, true) || !object.make(dc, w, h, true) || !mem.make(dc, w, h, false)
            || !save.make(dc, w, h, false)) {
            made = false;
        } else {
            source->setMapMode(dc->mapMode());
            // Kept because the AND into `source` further down overwrites the caller's bitmap.
            save.dc->bitBlt(0, 0, w, h, source.get(), 0, 0, gdi::SRCCOPY);
            // A colour to monochrome transfer turns pixels of the source's background colour white
            // and the others black, so setting the key here makes the mask.
            const COLORREF oldBk = source->setBkColor(key);
            object.dc->bitBlt(0, 0, w, h, source.get(), 0, 0, gdi::SRCCOPY);
            source->setBkColor(oldBk);
            back.dc->bitBlt(0, 0, w, h, object.dc.get(), 0, 0, gdi::NOTSRCCOPY);
            mem.dc->bitBlt(0, 0, w, h, dc, x, y, gdi::SRCCOPY);
            mem.dc->bitBlt(0, 0, w, h, object.dc.get(), 0, 0, gdi::SRCAND);
            source->bitBlt(0, 0, w, h, back.dc.get(), 0, 0, gdi::SRCAND);
            mem.dc->bitBlt(0, 0, w, h, source.get(), 0, 0, gdi::SRCPAINT);
            dc->bitBlt(x, y, w, h, mem.dc.get(), 0, 0, gdi::SRCCOPY);
            source->bitBlt(0, 0, w, h, save.dc.get(), 0, 0, gdi::SRCCOPY);
        }
    }
    // Reached also when a scratch context could not be made, so the caller's bitmap never stays
    // selected.
    source->selectBitmap(sourcePrevious);
    return made ? true : r.fail(IMGERR_DC);
}

} // namespace imaging
