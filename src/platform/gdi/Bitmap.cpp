/*
 * Builds bitmaps from nothing, from packed bits, from a DIB or from a picture, and writes them out
 * again as DIB rows. Whatever the source, the pixels end up as 32-bit values in a QImage, so the
 * bit depth matters only in create(), describe() and readDIBits(). The factories report failure as
 * a null pointer, which starts as a null QImage in most of them. A monochrome bitmap differs only
 * by its flag and by holding nothing but pure black and white.
 */
#include "platform/gdi/Bitmap.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibDecoder.h"

#include <cstring>

namespace gdi {

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;

QImage blankImage(int width, int height)
{
    // The size is checked before the QImage is made. The null image returned here becomes a null
    // bitmap in createColor() and createMonochrome().
    if (width <= 0 || height <= 0 || !bitmapSizeFits(std::uint64_t(width), std::uint64_t(height)))
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, and its allocation can fail, so it is filled only when
    // there is something to fill.
    if (!image.isNull())
        image.fill(kBlack);
    return image;
}

} // namespace

Bitmap::Bitmap(QImage image, bool monochrome)
    : m_image(std::move(image))
    , m_monochrome(monochrome)
{
}

std::unique_ptr<Bitmap> Bitmap::createColor(int width, int height)
{
    QImage image = blankImage(width, height);
    if (image.isNull())
        return nullptr;
    return std::unique_ptr<Bitmap>(new Bitmap(std::move(image), false));
}

std::unique_ptr<Bitmap> Bitmap::createMonochrome(int width, int height)
{
    QImage image = blankImage(width, height);
    if (image.isNull())
        return nullptr;
    return std::unique_ptr<Bitmap>(new Bitmap(std::move(image), true));
}

std::unique_ptr<Bitmap> Bitmap::create(int width, int height, int planes, int bitsPerPixel,
                                       const void* bits)
{
    // Only the product counts: 1 plane of 32 bits is a colour bitmap, 1 plane of 1 bit a
    // monochrome one.
    const int depth = planes * bitsPerPixel;
    if (depth != 1 && depth != 32)
        return nullptr;
    std::unique_ptr<Bitmap> bitmap = depth == 1 ? createMonochrome(width, height) : createColor(width, height);
    if (!bitmap || !bits)
        return bitmap;
    const auto* src = static_cast<const std::uint8_t*>(bits);
    // The source stride comes from describe(), so it includes the padding to 16 bits; the caller's
    // rows must be laid out the same way.
    const std::size_t rowBytes = std::size_t(bitmap->describe().widthBytes);
    for (int y = 0; y < height; ++y) {
        auto* dst = reinterpret_cast<QRgb*>(bitmap->m_image.scanLine(y));
        const std::uint8_t* row = src + std::size_t(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of byte 1.
            if (depth == 1)
                dst[x] = ((row[x >> 3] >> (7 - (x & 7))) & 1) ? kWhite : kBlack;
            else
                dst[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        }
    }
    return bitmap;
}

std::unique_ptr<Bitmap> Bitmap::createCompatible(const DeviceContext* dc, int width, int height)
{
    if (dc && dc->isMonochrome())
        return createMonochrome(width, height);
    return createColor(width, height);
}

std::unique_ptr<Bitmap> Bitmap::createFromDib(const DeviceContext* dc, const DibSource& dib)
{
    bool monochromeDib = false;
    QImage image = decodeDib(dib, &monochromeDib);
    if (image.isNull())
        return nullptr;
    const bool monochrome = dc && dc->isMonochrome();
    // Upholds the rule that a monochrome bitmap holds only black and white: a grey value of 128 or
    // more turns white, 127 or less black. A null context skips this and gives a colour bitmap.
    if (monochrome) {
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = qGray(row[x]) >= 128 ? kWhite : kBlack;
        }
    }
    return std::unique_ptr<Bitmap>(new Bitmap(std::move(image), monochrome));
}

std::unique_ptr<Bitmap> Bitmap::fromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    QImage copy = image.convertToFormat(QImage::Format_RGB32);
    if (copy.isNull())
        return nullptr;
    // An image already in Format_RGB32 comes back sharing the source's pixels. Equal pointers
    // reveal that, and detaching gives the bitmap pixels of its own.
    if (copy.constBits() == image.constBits())
        copy.detach();
    return std::unique_ptr<Bitmap>(new Bitmap(std::move(copy), false));
}

BitmapDescription Bitmap::describe() const
{
    BitmapDescription d;
    d.width = width();
    d.height = height();
    d.bitsPerPixel = bitsPerPixel();
    d.planes = 1;
    // Rounds the row up to whole 16-bit words: 17 monochrome pixels give (17 + 15) / 16 = 2 words,
    // or 4 bytes. The 64-bit product keeps wide colour rows from overflowing before the division.
    d.widthBytes = int(((std::int64_t(d.width) * d.bitsPerPixel + 15) / 16) * 2);
    return d;
}

int Bitmap::readDIBits(int startScan, int lines, std::uint8_t* bits, std::size_t bitsCapacity,
                       BitmapInfoHeader& header, RgbQuad* colors) const
{
    const int bitCount = header.biBitCount;
    if (bitCount != 1 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return 0;
    if (header.biCompression != BI_RGB)
        return 0;
    const int w = width();
    const int h = height();
    const std::uint64_t rowBytes = dibRowBytes(std::uint64_t(w), std::uint64_t(bitCount));
    // From here the header is rewritten, even if the row request is refused further down. An
    // unsupported depth or compression has already returned with the header untouched.
    header.biSize = 40;
    header.biWidth = w;
    // The sign of the incoming height chooses the row order, so it is read before the field is
    // overwritten, and then kept in the new value.
    const bool topDown = header.biHeight < 0;
    header.biHeight = topDown ? -h : h;
    header.biPlanes = 1;
    header.biSizeImage = std::uint32_t(rowBytes * std::uint64_t(h));
    header.biClrUsed = 0;
    if (!bits)
        return h;
    if (startScan < 0 || lines <= 0 || startScan >= h)
        return 0;
    // Cuts the request to the rows that exist: with 10 rows, asking for 5 from row 8 yields 2. The
    // capacity check below uses this reduced count.
    lines = std::min(lines, h - startScan);
    if (rowBytes * std::uint64_t(lines) > bitsCapacity)
        return 0;
    if (bitCount == 1 && colors) {
        colors[0] = RgbQuad{0, 0, 0, 0};
        colors[1] = RgbQuad{255, 255, 255, 0};
    }
    for (int i = 0; i < lines; ++i) {
        const int dibRow = startScan + i;
        // Bottom-up output reverses the rows: in a bitmap 10 high, DIB row 0 is picture row 9.
        // Output starts at the beginning of `bits` whatever startScan is.
        const int y = topDown ? dibRow : h - 1 - dibRow;
        const auto* src = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        std::uint8_t* dst = bits + std::uint64_t(i) * rowBytes;
        // The 1-bit case only sets bits, so the row has to start at zero; this also clears the
        // padding at its end.
        std::memset(dst, 0, rowBytes);
        for (int x = 0; x < w; ++x) {
            const QRgb p = src[x];
            switch (bitCount) {
            case 1:
                if (qGray(p) >= 128)
                    dst[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
                break;
            case 16: {
                // Packs 5 bits per channel with red on top, dropping the low 3 bits of each. Pure
                // red is 31 << 10 = 0x7C00, stored low byte first as 00 7C.
                const std::uint16_t v = std::uint16_t(((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3));
                dst[2 * x] = std::uint8_t(v & 0xFF);
                dst[2 * x + 1] = std::uint8_t(v >> 8);
                break;
            }
            case 24:
                dst[3 * x] = std::uint8_t(qBlue(p));
                dst[3 * x + 1] = std::uint8_t(qGreen(p));
                dst[3 * x + 2] = std::uint8_t(qRed(p));
                break;
            default:
                dst[4 * x] = std::uint8_t(qBlue(p));
                dst[4 * x + 1] = std::uint8_t(qGreen(p));
                dst[4 * x + 2] = std::uint8_t(qRed(p));
                break;
            }
        }
    }
    return lines;
}

} // namespace gdi
