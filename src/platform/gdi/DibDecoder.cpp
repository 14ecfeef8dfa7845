/*
 * Turns a device-independent bitmap into a 32-bit image and, separately, into a plane of alpha
 * bytes. Both decoders first pass the header through the same check, which proves that the pixel
 * rows fit the given buffer; the loops after it index the bits without further tests. Colour and
 * alpha fields are described by a shift and a bit count and widened to 8 bits by one helper. Rows
 * come out top first whichever way the source stores them, and a refused bitmap gives an empty
 * result.
 */
#include "platform/gdi/DibDecoder.h"

#include "platform/gdi/GdiConstants.h"

#include <bit>
#include <cstdlib>
#include <optional>

namespace gdi {

namespace {

// Position and size of one field in a pixel, for a mask whose set bits are adjacent; bits is 0
// when there is no such field.
struct MaskChannel {
    int shift = 0;
    int bits = 0;
};

// The mask 0x07E0 gives shift 5 and bits 6.
MaskChannel channelOf(std::uint32_t mask)
{
    if (mask == 0)
        return {};
    return {std::countr_zero(mask), std::popcount(mask)};
}

std::uint8_t expand(std::uint32_t value, MaskChannel channel)
{
    if (channel.bits == 0)
        return 0;
    const std::uint32_t v = (value >> channel.shift) & ((1u << std::min(channel.bits, 31)) - 1);
    // Fields wider than 8 bits keep their top 8.
    if (channel.bits >= 8)
        return std::uint8_t(v >> (channel.bits - 8));
    // Widen by repeating the high bits, so full scale stays full scale.
    std::uint32_t wide = v << (8 - channel.bits);
    // The 5-bit value 22 (10110) becomes 176 (10110000) by the shift, then the loop adds 176 >> 5
    // = 5 for 181 (10110101). Full scale, 31, becomes 248 + 7 = 255.
    for (int filled = channel.bits; filled < 8; filled += channel.bits)
        wide |= wide >> channel.bits;
    return std::uint8_t(wide);
}

// The picture's size when decodeDib() can decode it from these bits.
std::optional<QSize> decodableSize(const DibSource& dib)
{
    const BitmapInfoHeader& h = dib.header;
    const int bitCount = h.biBitCount;
    // INT32_MIN is refused because its magnitude does not fit the int that QSize holds.
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN || !dib.bits)
        return std::nullopt;
    const std::uint64_t width = std::uint64_t(h.biWidth);
    const std::uint64_t height = std::uint64_t(std::llabs(std::int64_t(h.biHeight)));
    // Both factors are below 2^32, so the product fits 64 bits.
    if (width * height > kMaxDibPixels)
        return std::nullopt;
    const bool indexed = bitCount == 1 || bitCount == 4 || bitCount == 8;
    if (!indexed && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return std::nullopt;
    // Compressed pixel data is refused; masks are taken only at 16 and 32 bits.
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)))
        return std::nullopt;
    // Counts whole padded rows: 3 pixels at 24 bits are 72 bits, which take 12 bytes.
    if (dibRowBytes(width, std::uint64_t(bitCount)) * height > dib.bitsSize)
        return std::nullopt;
    return QSize(int(width), int(height));
}

std::uint32_t pixel32(const std::uint8_t* p)
{
    // Put together byte by byte, so neither the alignment of the source nor the host's byte order
    // matters.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

} // namespace

// Gives one byte per pixel, top row first. The list is empty when the bitmap is refused, is not 32
// bits deep or has no bits left for alpha.
std::vector<std::uint8_t> decodeDibAlpha(const DibSource& dib)
{
    const std::optional<QSize> size = decodableSize(dib);
    if (!size || dib.header.biBitCount != 32)
        return {};
    std::uint32_t mask = 0xFF000000u;
    if (dib.header.biCompression == BI_BITFIELDS)
        mask = dib.alphaMask ? dib.alphaMask : ~(dib.masks[0] | dib.masks[1] | dib.masks[2]);
    if (mask == 0)
        return {};
    const MaskChannel alpha = channelOf(mask);
    const std::size_t width = std::size_t(size->width()), height = std::size_t(size->height());
    std::vector<std::uint8_t> result(width * height);
    const bool topDown = dib.header.biHeight < 0;
    for (std::size_t r = 0; r < height; ++r) {
        // Rows of 32-bit pixels are multiples of 4 bytes already, so there is no padding to add.
        const std::uint8_t* src = dib.bits + r * width * 4;
        std::uint8_t* dst = result.data() + (topDown ? r : height - 1 - r) * width;
        for (std::size_t x = 0; x < width; ++x)
            dst[x] = expand(pixel32(src + 4 * x), alpha);
    }
    return result;
}

QImage decodeDib(const DibSource& dib, bool* monochrome)
{
    const BitmapInfoHeader& h = dib.header;
    const int bitCount = h.biBitCount;
    // Set before the check, so the caller gets it even when no image comes back.
    if (monochrome)
        *monochrome = bitCount == 1;
    const std::optional<QSize> size = decodableSize(dib);
    if (!size)
        return {};
    const std::uint64_t width = std::uint64_t(size->width());
    const std::uint64_t height = std::uint64_t(size->height());
    const std::uint64_t rowBytes = dibRowBytes(width, std::uint64_t(bitCount));

    // Without masks, 16-bit pixels hold 5 bits for each colour, with blue lowest.
    MaskChannel red{10, 5}, green{5, 5}, blue{0, 5};
    if (bitCount == 32) {
        red = {16, 8};
        green = {8, 8};
        blue = {0, 8};
    }
    if (h.biCompression == BI_BITFIELDS) {
        red = channelOf(dib.masks[0]);
        green = channelOf(dib.masks[1]);
        blue = channelOf(dib.masks[2]);
    }

    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const bool topDown = h.biHeight < 0;
    const std::uint32_t tableSize = dib.colors ? dib.colorCount : 0;
    auto tableColor = [&](std::uint32_t index) -> QRgb {
        // An index past the colour table, or any index when there is no table, gives black instead
        // of a read beyond its end.
        if (index >= tableSize)
            return qRgb(0, 0, 0);
        const RgbQuad& q = dib.colors[index];
        return qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
    };
    for (std::uint64_t r = 0; r < height; ++r) {
        const std::uint8_t* src = dib.bits + r * rowBytes;
        // In a bottom-up bitmap of 10 rows, source row 0 lands on image row 9.
        const int y = int(topDown ? r : height - 1 - r);
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (std::uint64_t x = 0; x < width; ++x) {
            switch (bitCount) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: dst[x] = tableColor((src[x >> 3] >> (7 - (x & 7))) & 1); break;
            // Even pixels sit in the high half of the byte, odd ones in the low half.
            case 4: dst[x] = tableColor((src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
            case 8: dst[x] = tableColor(src[x]); break;
            case 24: dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            case 16: {
                const std::uint32_t v = std::uint32_t(src[2 * x]) | (std::uint32_t(src[2 * x + 1]) << 8);
                dst[x] = qRgb(expand(v, red), expand(v, green), expand(v, blue));
                break;
            }
            default: {
                const std::uint32_t v = pixel32(src + 4 * x);
                dst[x] = qRgb(expand(v, red), expand(v, green), expand(v, blue));
                break;
            }
            }
        }
    }
    return image;
}

} // namespace gdi
