#pragma once
// Device bitmaps: colour (32 bits per pixel, like the screen) or monochrome
// (1 bit). Both keep their pixels in a QImage of Format_RGB32; a monochrome
// bitmap holds only black (0) and white (1) pixels. A bitmap is selected into
// at most one memory context at a time.

#include "platform/gdi/Dib.h"
#include "platform/gdi/GdiObject.h"

#include <QImage>

#include <cstdint>
#include <memory>

namespace gdi {

// What the platform's GetObject tells of a bitmap.
struct BitmapDescription {
    int width = 0;
    int height = 0;
    int widthBytes = 0; // row size of the bitmap's own bits, padded to 16 bits
    int planes = 1;
    int bitsPerPixel = 32;
};

class Bitmap : public Object {
public:
    // All null when a size is not positive or the pixels cannot be had.
    static std::unique_ptr<Bitmap> createColor(int width, int height);
    static std::unique_ptr<Bitmap> createMonochrome(int width, int height);
    // The platform's CreateBitmap: planes x bitsPerPixel of 1 (monochrome) or
    // 32 (colour, bytes blue, green, red, unused); `bits` may be null (black),
    // else it holds height rows of the description's widthBytes each.
    static std::unique_ptr<Bitmap> create(int width, int height, int planes, int bitsPerPixel,
                                          const void* bits);
    // Like the context's selected bitmap: monochrome for a fresh memory
    // context, colour otherwise; a null context means the screen.
    static std::unique_ptr<Bitmap> createCompatible(const DeviceContext* dc, int width, int height);
    // The platform's CreateDIBitmap with CBM_INIT: a bitmap compatible with
    // `dc` holding the DIB's pixels; null when the DIB is unusable.
    static std::unique_ptr<Bitmap> createFromDib(const DeviceContext* dc, const DibSource& dib);
    // A colour bitmap holding a copy of the picture.
    static std::unique_ptr<Bitmap> fromImage(const QImage& image);

    ObjectKind kind() const override { return ObjectKind::Bitmap; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool isMonochrome() const { return m_monochrome; }
    int bitsPerPixel() const { return m_monochrome ? 1 : 32; }
    BitmapDescription describe() const;

    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }

    // The platform's GetDIBits. `header` gives the wanted biBitCount (1, 16,
    // 24 or 32; BI_RGB), biWidth and biHeight (negative: top-down). With null
    // bits it only completes the header (biSizeImage, colour count) and
    // returns the height. Otherwise it writes `lines` rows from `startScan`
    // (counted from the bottom for bottom-up output) into bits, which must
    // hold bitsCapacity bytes, fills `colors` (room for 2 entries) for 1 bit
    // and returns the rows written, or 0 when the request does not fit.
    int readDIBits(int startScan, int lines, std::uint8_t* bits, std::size_t bitsCapacity,
                   BitmapInfoHeader& header, RgbQuad* colors) const;

private:
    Bitmap(QImage image, bool monochrome);
    QImage m_image;
    bool m_monochrome = false;
};

} // namespace gdi
