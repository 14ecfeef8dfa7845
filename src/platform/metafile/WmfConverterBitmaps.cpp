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
// The pattern brush record ([MS-EMF] 2.3.7.4) before its bitmap.
constexpr std::uint32_t kDibBrushFixed = 32;
// Every blit ends with its destination: height, width, y and x, after the
// raster operation at least.
constexpr std::uint16_t kBlitWords = 6;

// A bitmap's info block and its rows.
struct Bits {
    win::ByteView info;
    win::ByteView rows;
};

// A packed DIB: the info block, then the rows straight after it; nothing
// unless both are all there.
std::optional<Bits> packedDib(win::ByteView bytes, std::uint32_t usage)
{
    const std::optional<EmfDib> dib = EmfDib::parse(bytes, usage);
    if (!dib || !bytes.fits(0, dib->infoSize + dib->bitsSize))
        return std::nullopt;
    return Bits{bytes.first(dib->infoSize), bytes.from(dib->infoSize).first(dib->bitsSize)};
}

struct Placement {
    int xDest, yDest, cxDest, cyDest;
    int xSrc, ySrc, cxSrc, cySrc;
};

void writeBits(Converter& c, const Bits& bits, std::uint32_t usage, std::uint32_t rop, const Placement& at)
{
    RecordBounds b;
    c.touch(b, at.xDest, at.yDest);
    c.touch(b, at.xDest + at.cxDest, at.yDest + at.cyDest);
    const std::uint32_t cbBmi = std::uint32_t(bits.info.size());
    EmfRecorder& out = c.m_out;
    out.begin(EMR_STRETCHDIBITS);
    out.putRect(b.rect());
    for (int v : {at.xDest, at.yDest, at.xSrc, at.ySrc, at.cxSrc, at.cySrc})
        out.putI32(v);
    out.putU32(kStretchDibFixed);
    out.putU32(cbBmi);
    out.putU32(kStretchDibFixed + padded4(cbBmi));
    out.putU32(std::uint32_t(bits.rows.size()));
    out.putU32(usage);
    out.putU32(rop);
    out.putI32(at.cxDest);
    out.putI32(at.cyDest);
    out.putBytes(bits.info);
    out.pad();
    out.putBytes(bits.rows);
}

void writeStretchDib(Converter& c, const WmfRecord& rec, std::size_t dibWord, std::uint32_t rop, std::uint32_t usage,
                     const Placement& at)
{
    if (const std::optional<Bits> bits = packedDib(rec.bytesFrom(dibWord), usage))
        writeBits(c, *bits, usage, rop, at);
}

void writeDeviceBitmap(Converter& c, const WmfRecord& rec, std::size_t first, std::uint32_t rop, const Placement& at)
{
    // A Bitmap16 ([MS-WMF] 2.2.2.1): type, width, height, bytes per row,
    // planes and bits per pixel, then the rows top first. Monochrome and
    // true-colour rows mean the same on every device; they become a DIB.
    const int width = rec.s16(first + 1), height = rec.s16(first + 2), rowBytes = rec.s16(first + 3);
    const win::ByteView format = rec.bytesFrom(first + 4);
    if (format.u8At(0) != 1 || width <= 0 || height <= 0 || rowBytes <= 0)
        return;
    const int bpp = format.u8At(1).value_or(0);
    if (bpp != 1 && bpp != 24 && bpp != 32)
        return;
    const win::ByteView rows = rec.bytesFrom(first + 5);
    if (std::int64_t(width) * bpp > std::int64_t(rowBytes) * 8
        || !rows.fits(0, std::uint64_t(rowBytes) * std::uint64_t(height)))
        return;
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
        std::memcpy(bits.data() + std::size_t(y) * stride, rows.data() + std::size_t(y) * std::size_t(rowBytes), used);
    writeBits(c, {{info.data(), info.size()}, {bits.data(), bits.size()}}, EmfDib::kRgbColors, rop, at);
}

void writePatBlt(Converter& c, std::uint32_t rop, int x, int y, int width, int height)
{
    RecordBounds b;
    c.touch(b, x, y);
    c.touch(b, x + width, y + height);
    EmfRecorder& out = c.m_out;
    out.begin(EMR_BITBLT);
    out.putRect(b.rect());
    for (int v : {x, y, width, height})
        out.putI32(v);
    out.putU32(rop);
    out.putI32(0);
    out.putI32(0);
    // No source: an identity transform, no colours and no bits.
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        out.putF32(v);
    for (int i = 0; i < 6; ++i)
        out.putU32(0);
}

void patBlt(Converter& c, const WmfRecord& rec)
{
    writePatBlt(c, rec.u32(0), rec.s16(5), rec.s16(4), rec.s16(3), rec.s16(2));
}

// The raster operation, the source size (stretching forms only), the source
// origin, the destination size and origin, all in reverse, then the bitmap.
// The form without a bitmap is one word longer than that fixed part; blits
// without a bitmap end with the destination, whatever their form.
template <bool Stretch, bool DeviceBitmap>
void blit(Converter& c, const WmfRecord& rec)
{
    constexpr std::size_t fixed = Stretch ? 10 : 8;
    const std::size_t n = rec.wordCount();
    if (n <= fixed + 1) {
        writePatBlt(c, rec.u32(0), rec.s16(n - 1), rec.s16(n - 2), rec.s16(n - 3), rec.s16(n - 4));
        return;
    }
    constexpr std::size_t d = fixed - 4;  // destination height, width, y, x
    const int cx = rec.s16(d + 1), cy = rec.s16(d);
    const Placement at{rec.s16(d + 3), rec.s16(d + 2), cx, cy, rec.s16(d - 1), rec.s16(d - 2),
                       Stretch ? rec.s16(3) : cx, Stretch ? rec.s16(2) : cy};
    if (DeviceBitmap)
        writeDeviceBitmap(c, rec, fixed, rec.u32(0), at);
    else
        writeStretchDib(c, rec, fixed, rec.u32(0), EmfDib::kRgbColors, at);
}

// StretchDIB: the raster operation, the usage, the source and the
// destination in reverse, then the bitmap.
void stretchDib(Converter& c, const WmfRecord& rec)
{
    const Placement at{rec.s16(10), rec.s16(9), rec.s16(8), rec.s16(7),
                       rec.s16(6), rec.s16(5), rec.s16(4), rec.s16(3)};
    writeStretchDib(c, rec, 11, rec.u32(0), rec.word(2), at);
}

// SetDIBitsToDevice: usage, scan lines, source and destination in reverse,
// then the bitmap.
void setDibToDevice(Converter& c, const WmfRecord& rec)
{
    const std::optional<Bits> bits = packedDib(rec.bytesFrom(9), rec.word(0));
    if (!bits)
        return;
    const int x = rec.s16(8), y = rec.s16(7), w = rec.s16(6), h = rec.s16(5);
    RecordBounds b;
    c.touch(b, x, y);
    c.touch(b, x + w, y + h);
    const std::uint32_t cbBmi = std::uint32_t(bits->info.size());
    EmfRecorder& out = c.m_out;
    out.begin(EMR_SETDIBITSTODEVICE);
    out.putRect(b.rect());
    for (int v : {x, y, int(rec.s16(4)), int(rec.s16(3)), w, h})
        out.putI32(v);
    out.putU32(kSetDibFixed);
    out.putU32(cbBmi);
    out.putU32(kSetDibFixed + padded4(cbBmi));
    out.putU32(std::uint32_t(bits->rows.size()));
    out.putU32(rec.word(0));
    out.putU32(rec.word(2));
    out.putU32(rec.word(1));
    out.putBytes(bits->info);
    out.pad();
    out.putBytes(bits->rows);
}

constexpr RecordHandler kHandlers[] = {
    {META_PATBLT, kBlitWords, patBlt},
    {META_BITBLT, kBlitWords, blit<false, true>},
    {META_STRETCHBLT, kBlitWords, blit<true, true>},
    {META_DIBBITBLT, kBlitWords, blit<false, false>},
    {META_DIBSTRETCHBLT, kBlitWords, blit<true, false>},
    {META_STRETCHDIB, 11, stretchDib},
    {META_SETDIBTODEV, 9, setDibToDevice},
};

} // namespace

std::span<const RecordHandler> bitmapHandlers()
{
    return kHandlers;
}

bool Converter::writeDibBrush(const WmfRecord& rec, std::uint32_t handle)
{
    // [MS-WMF] 2.3.4.8: the style, the usage, then the bitmap. The target
    // is a DIB either way; with BS_PATTERN its colours are RGB whatever the
    // usage field says.
    const std::uint32_t usage = rec.word(0) == BS_PATTERN ? EmfDib::kRgbColors : rec.word(1);
    const std::optional<Bits> bits = packedDib(rec.bytesFrom(2), usage);
    if (!bits)
        return false;
    const std::uint32_t cbBmi = std::uint32_t(bits->info.size());
    m_out.begin(EMR_CREATEDIBPATTERNBRUSHPT);
    m_out.putU32(handle);
    m_out.putU32(usage);
    m_out.putU32(kDibBrushFixed);
    m_out.putU32(cbBmi);
    m_out.putU32(kDibBrushFixed + padded4(cbBmi));
    m_out.putU32(std::uint32_t(bits->rows.size()));
    m_out.putBytes(bits->info);
    m_out.pad();
    m_out.putBytes(bits->rows);
    return true;
}

} // namespace gdi::wmfconv
