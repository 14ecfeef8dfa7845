// Bitmaps of the metafile conversion: blits, stretched and device bits and
// pattern brushes, all written as device-independent bitmaps.

#include "platform/gdi/GdiConstants.h"
#include "platform/metafile/EmfDib.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/WmfConverterContext.h"

#include <algorithm>
#include <cstring>

namespace gdi::wmfconv {
namespace {

// Fixed parts of the StretchDIBits and SetDIBitsToDevice records
// ([MS-EMF] 2.3.1.7, 2.3.1.5), after which the bitmap follows.
constexpr std::uint32_t kStretchDibFixed = 80;
constexpr std::uint32_t kSetDibFixed = 76;

} // namespace

void Converter::writeSetDibToDevice(const WmfRecord& rec)
{
    const std::optional<EmfDib> dib = EmfDib::parse(rec.bytesAt(9), rec.bytesLeftAt(9), rec.word(0));
    if (!dib || dib->infoSize + dib->bitsSize > rec.bytesLeftAt(9))
        return;
    const int x = rec.s16(8), y = rec.s16(7), w = rec.s16(6), h = rec.s16(5);
    RecordBounds b;
    touch(b, x, y);
    touch(b, x + w, y + h);
    const std::uint32_t cbBmi = std::uint32_t(dib->infoSize);
    m_out.begin(EMR_SETDIBITSTODEVICE);
    m_out.putRect(b.rect());
    for (int v : {x, y, int(rec.s16(4)), int(rec.s16(3)), w, h})
        m_out.putI32(v);
    m_out.putU32(kSetDibFixed);
    m_out.putU32(cbBmi);
    m_out.putU32(kSetDibFixed + padded4(cbBmi));
    m_out.putU32(std::uint32_t(dib->bitsSize));
    m_out.putU32(rec.word(0));
    m_out.putU32(rec.word(2));
    m_out.putU32(rec.word(1));
    m_out.putBytes(rec.bytesAt(9), cbBmi);
    m_out.pad();
    m_out.putBytes(rec.bytesAt(9) + cbBmi, std::size_t(dib->bitsSize));
}

void Converter::writeStretchDib(const WmfRecord& rec, std::size_t dibWord, std::uint32_t rop,
                                std::uint32_t usage, int xDest, int yDest, int cxDest, int cyDest,
                                int xSrc, int ySrc, int cxSrc, int cySrc)
{
    const std::uint8_t* info = rec.bytesAt(dibWord);
    const std::optional<EmfDib> dib = EmfDib::parse(info, rec.bytesLeftAt(dibWord), usage);
    if (!dib || dib->infoSize + dib->bitsSize > rec.bytesLeftAt(dibWord))
        return;
    writeBits({info, std::size_t(dib->infoSize), info + dib->infoSize, std::size_t(dib->bitsSize)}, usage,
              rop, xDest, yDest, cxDest, cyDest, xSrc, ySrc, cxSrc, cySrc);
}

void Converter::writeBits(const Bits& bits, std::uint32_t usage, std::uint32_t rop, int xDest, int yDest,
                          int cxDest, int cyDest, int xSrc, int ySrc, int cxSrc, int cySrc)
{
    RecordBounds b;
    touch(b, xDest, yDest);
    touch(b, xDest + cxDest, yDest + cyDest);
    const std::uint32_t cbBmi = std::uint32_t(bits.infoSize);
    m_out.begin(EMR_STRETCHDIBITS);
    m_out.putRect(b.rect());
    for (int v : {xDest, yDest, xSrc, ySrc, cxSrc, cySrc})
        m_out.putI32(v);
    m_out.putU32(kStretchDibFixed);
    m_out.putU32(cbBmi);
    m_out.putU32(kStretchDibFixed + padded4(cbBmi));
    m_out.putU32(std::uint32_t(bits.bitsSize));
    m_out.putU32(usage);
    m_out.putU32(rop);
    m_out.putI32(cxDest);
    m_out.putI32(cyDest);
    m_out.putBytes(bits.info, cbBmi);
    m_out.pad();
    m_out.putBytes(bits.bits, bits.bitsSize);
}

void Converter::writeDeviceBitmap(const WmfRecord& rec, std::size_t at, std::uint32_t rop, int xDest,
                                  int yDest, int cxDest, int cyDest, int xSrc, int ySrc, int cxSrc, int cySrc)
{
    // A Bitmap16 ([MS-WMF] 2.2.2.1): type, width, height, bytes per row,
    // planes and bits per pixel, then the rows top first. Monochrome and
    // true-colour rows mean the same on every device; they become a DIB.
    const int width = rec.s16(at + 1), height = rec.s16(at + 2), rowBytes = rec.s16(at + 3);
    const std::uint8_t* planes = rec.bytesAt(at + 4);
    if (!planes || width <= 0 || height <= 0 || rowBytes <= 0 || planes[0] != 1)
        return;
    const int bpp = planes[1];
    if (bpp != 1 && bpp != 24 && bpp != 32)
        return;
    if (std::int64_t(width) * bpp > std::int64_t(rowBytes) * 8
        || std::uint64_t(rowBytes) * std::uint64_t(height) > rec.bytesLeftAt(at + 5))
        return;
    const std::uint8_t* rows = rec.bytesAt(at + 5);
    const std::size_t stride = std::size_t(dibRowBytes(std::uint64_t(width), std::uint64_t(bpp)));
    std::vector<std::uint8_t> info(40 + (bpp == 1 ? 8 : 0), 0);
    auto put32 = [&info](std::size_t offset, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            info[offset + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, std::uint32_t(width));
    put32(8, std::uint32_t(-height));  // rows top first
    put32(12, 1 | (std::uint32_t(bpp) << 16));
    if (bpp == 1)
        put32(44, 0x00FFFFFF);  // 0 black, 1 white
    std::vector<std::uint8_t> bits(stride * std::size_t(height), 0);
    const std::size_t used = std::min(stride, std::size_t(rowBytes));
    for (int y = 0; y < height; ++y)
        std::memcpy(bits.data() + std::size_t(y) * stride, rows + std::size_t(y) * std::size_t(rowBytes), used);
    writeBits({info.data(), info.size(), bits.data(), bits.size()}, EmfDib::kRgbColors, rop, xDest, yDest,
              cxDest, cyDest, xSrc, ySrc, cxSrc, cySrc);
}

void Converter::writeBlit(const WmfRecord& rec, bool stretch, bool deviceBitmap)
{
    // The raster operation, the source size (stretching forms only), the
    // source origin, the destination size and origin, all in reverse, then
    // the bitmap. The form without a bitmap is one word longer than that
    // fixed part.
    const std::size_t fixed = stretch ? 10 : 8;
    if (rec.wordCount() <= fixed + 1) {
        writeTailPatBlt(rec);
        return;
    }
    const std::size_t d = fixed - 4;  // destination height, width, y, x
    const int cx = rec.s16(d + 1), cy = rec.s16(d);
    const int xSrc = rec.s16(d - 1), ySrc = rec.s16(d - 2);
    const int cxSrc = stretch ? rec.s16(3) : cx, cySrc = stretch ? rec.s16(2) : cy;
    if (deviceBitmap)
        writeDeviceBitmap(rec, fixed, rec.u32(0), rec.s16(d + 3), rec.s16(d + 2), cx, cy, xSrc, ySrc, cxSrc, cySrc);
    else
        writeStretchDib(rec, fixed, rec.u32(0), EmfDib::kRgbColors, rec.s16(d + 3), rec.s16(d + 2), cx, cy, xSrc,
                        ySrc, cxSrc, cySrc);
}

void Converter::writeTailPatBlt(const WmfRecord& rec)
{
    // Blits without a bitmap end with the destination: height, width, y, x
    // in the last four words, whatever their form.
    const std::size_t n = rec.wordCount();
    if (n >= 6)
        writePatBlt(rec.u32(0), rec.s16(n - 1), rec.s16(n - 2), rec.s16(n - 3), rec.s16(n - 4));
}

void Converter::writePatBlt(std::uint32_t rop, int x, int y, int width, int height)
{
    RecordBounds b;
    touch(b, x, y);
    touch(b, x + width, y + height);
    m_out.begin(EMR_BITBLT);
    m_out.putRect(b.rect());
    for (int v : {x, y, width, height})
        m_out.putI32(v);
    m_out.putU32(rop);
    m_out.putI32(0);
    m_out.putI32(0);
    // No source: an identity transform, no colours and no bits.
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        m_out.putF32(v);
    for (int i = 0; i < 6; ++i)
        m_out.putU32(0);
}

bool Converter::writeDibBrush(const WmfRecord& rec, std::uint32_t handle)
{
    // [MS-WMF] 2.3.4.8: the target is a DIB either way; with BS_PATTERN its
    // colours are RGB whatever the usage field says.
    const std::uint32_t usage = rec.word(0) == BS_PATTERN ? EmfDib::kRgbColors : rec.word(1);
    const std::optional<EmfDib> dib = EmfDib::parse(rec.bytesAt(2), rec.bytesLeftAt(2), usage);
    if (!dib || dib->infoSize + dib->bitsSize > rec.bytesLeftAt(2))
        return false;
    constexpr std::uint32_t kFixed = 32;
    const std::uint32_t cbBmi = std::uint32_t(dib->infoSize);
    m_out.begin(EMR_CREATEDIBPATTERNBRUSHPT);
    m_out.putU32(handle);
    m_out.putU32(usage);
    m_out.putU32(kFixed);
    m_out.putU32(cbBmi);
    m_out.putU32(kFixed + padded4(cbBmi));
    m_out.putU32(std::uint32_t(dib->bitsSize));
    m_out.putBytes(rec.bytesAt(2), cbBmi);
    m_out.pad();
    m_out.putBytes(rec.bytesAt(2) + cbBmi, std::size_t(dib->bitsSize));
    return true;
}

} // namespace gdi::wmfconv
