// Block transfers, device-independent bits and the picture fast path.

#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DibDecoder.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/raster/SpanPainter.h"
#include "platform/win/CpuFeatures.h"
#include "platform/win/Intrinsics.h"
#include "platform/win/WorkerThreads.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>


namespace gdi {

namespace {

// Masks off the top byte of a QRgb, so that colour tests compare red, green and blue and ignore
// alpha.
constexpr QRgb kColorMask = 0x00FFFFFF;

// Tells whether the result depends on the source bit. Bits 16 to 23 of `rop` are a truth table
// indexed by pattern * 4 + source * 2 + destination. Entries 0, 1, 4 and 5 (mask 0x33) have source
// 0, and shifting right by two lines their source 1 partners up with them. SRCCOPY, table 0xCC,
// gives 0x33 against 0, so it uses the source; PATCOPY, 0xF0, gives 0x30 against 0x30, so it does
// not.
bool usesSource(std::uint32_t rop)
{
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}

// The same test for the pattern bit: the upper four table entries have pattern 1, the lower four
// pattern 0. PATCOPY, 0xF0, compares 0xF with 0 and needs the pattern; SRCCOPY, 0xCC, compares 0xC
// with 0xC and does not.
bool usesPattern(std::uint32_t rop)
{
    const unsigned t = (rop >> 16) & 0xFF;
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

// A mapped rectangle: its device origin and signed size. Corners reach
// +-2^30, so sizes and far corners take 64 bits.
struct DeviceBox {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;
    // A negative size extends back from the origin, so the lowest covered column may be the far
    // corner: x = 10 with width = -4 covers columns 6 to 9, and left() is 6.
    std::int64_t left() const { return std::min(x, x + width); }
    std::int64_t top() const { return std::min(y, y + height); }
};

// Maps both corners instead of scaling the size, so the size comes out in device pixels with the
// sign the mapping gives it. A negative result means the box is mirrored on that axis.
DeviceBox deviceBox(const DeviceContext& dc, int x, int y, int width, int height)
{
    const QPoint a = painting::toDevicePixel(dc, x, y);
    // The far corner is added up as double because x + width may not fit in an int.
    const QPoint b = painting::toDevicePixel(dc, double(x) + width, double(y) + height);
    // Widened before subtracting: corners at opposite ends of the range differ by 2^31, one more
    // than an int holds.
    return {a.x(), a.y(), std::int64_t(b.x()) - a.x(), std::int64_t(b.y()) - a.y()};
}

// The destination's pixels that drawing may change.
QRegion visiblePart(const DeviceContext& dc, const DeviceBox& box)
{
    return painting::effectiveClip(dc).intersected(
        boundedRect(box.x, box.y, box.x + box.width, box.y + box.height));
}

// What transfer() reads from. The image is borrowed and must outlive the call; `box` is in that
// image's own pixels and may be mirrored. `bkColor` matters when a colour source goes to a
// monochrome target: pixels of that colour become white.
struct Source {
    const QImage* image = nullptr;
    DeviceBox box;
    bool monochrome = false;
    COLORREF bkColor = 0xFFFFFF;
};

// Pattern colour of the selected brush at a device pixel.
QRgb patternAt(const DeviceContext& dc, int x, int y)
{
    // With no brush, a null brush or a missing pattern image, the pattern term counts as opaque
    // black, so the raster operation still has a defined input.
    const Brush* brush = dc.currentBrush();
    if (!brush || brush->isNull())
        return 0xFF000000;
    if (brush->style() == BS_SOLID || brush->style() == BS_HATCHED)
        return painting::surfaceColor(dc, brush->color());
    const QImage& pattern = brush->pattern();
    if (pattern.isNull())
        return 0xFF000000;
    const win::Point origin = dc.brushOrigin();
    // The % operator keeps the sign of its left operand, so pixels left of or above the brush
    // origin need a correction: -1 % 8 is -1, which becomes column 7 of an 8-pixel pattern.
    auto wrap = [](int v, int m) {
        const int r = v % m;
        return r < 0 ? r + m : r;
    };
    const QRgb p = pattern.pixel(wrap(x - origin.x, pattern.width()), wrap(y - origin.y, pattern.height()));
    // A monochrome pattern has no colours of its own: its nonzero pixels take the context's
    // background colour and its black ones the text colour, as they are at the time of drawing.
    if (brush->isMonochromePattern())
        return painting::surfaceColor(dc, (p & kColorMask) ? dc.bkColor() : dc.textColor());
    return painting::surfaceColor(dc, RGB(qRed(p), qGreen(p), qBlue(p)));
}

// The core of every transfer: for each destination pixel of `dst` inside
// the clip, the nearest source pixel, converted between colour and
// monochrome, combined by the raster operation.
void transfer(DeviceContext& dc, DeviceBox dst, const Source* source, std::uint32_t rop)
{
    if (dst.width == 0 || dst.height == 0)
        return;
    // Direction is split from extent here: the loops below always run over ascending device
    // pixels, and mirroring is applied when a source index is computed.
    const bool flipX = dst.width < 0;
    const bool flipY = dst.height < 0;
    const std::int64_t dstLeft = dst.left();
    const std::int64_t dstTop = dst.top();
    const std::int64_t dstW = std::abs(dst.width);
    const std::int64_t dstH = std::abs(dst.height);
    const QRegion clip = visiblePart(dc, dst);
    if (clip.isEmpty())
        return;
    QImage& target = dc.image();
    // The source is read only if the operation depends on it, so a pattern or destination-only
    // operation also skips the source bounds checks that would leave pixels untouched.
    const bool needSource = usesSource(rop) && source && source->image;
    const bool needPattern = usesPattern(rop);

    // The source may be the target itself: read from a copy then.
    QImage sourceCopy;
    const QImage* src = needSource ? source->image : nullptr;
    // Compares the pixel buffers, not the QImage objects, since two QImages can share one buffer.
    // Without the deep copy, an overlapping move downwards would read rows this loop had already
    // overwritten.
    if (src && src->constBits() == target.constBits()) {
        sourceCopy = src->copy();
        src = &sourceCopy;
    }
    const DeviceBox sb = source ? source->box : DeviceBox{};
    const std::int64_t srcW = std::abs(sb.width);
    const std::int64_t srcH = std::abs(sb.height);
    if (needSource && (srcW == 0 || srcH == 0))
        return;
    const std::int64_t srcLeft = sb.left();
    const std::int64_t srcTop = sb.top();
    // Mirroring on both sides cancels out: the source is read backwards only when exactly one of
    // the two boxes is negative on the axis.
    const bool mirrorX = flipX != (sb.width < 0);
    const bool mirrorY = flipY != (sb.height < 0);
    const bool dstMono = dc.isMonochrome();
    const QRgb text = painting::surfaceColor(dc, dc.textColor());
    const QRgb back = painting::surfaceColor(dc, dc.bkColor());
    // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are
    // rearranged before source pixels can be compared with the background colour.
    const QRgb sourceKey = source ? (QRgb(GetRValue(source->bkColor)) << 16) | (QRgb(GetGValue(source->bkColor)) << 8)
            | GetBValue(source->bkColor)
                                  : 0;
    const bool sameSize = srcW == dstW && srcH == dstH;
    // Whole runs may be copied only if each destination pixel equals its source pixel: no scaling,
    // no mirroring, no other operand and no conversion between colour and monochrome.
    const bool plainCopy = rop == SRCCOPY && needSource && sameSize && !mirrorX && !mirrorY
        && source->monochrome == dstMono;

    for (const QRect& r : clip)
        raster::countWork(std::uint64_t(r.width()) * std::uint64_t(r.height()));
    for (const QRect& r : clip) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
            const QRgb* srcRow = nullptr;
            if (needSource) {
                // Scales by truncating division, which picks the nearest lower source row and
                // stays within 0 to srcH - 1. Two source rows over four destination rows give 0,
                // 0, 1, 1; four over two give 0 and 2.
                const std::int64_t v = (y - dstTop) * srcH / dstH;
                const std::int64_t sy = srcTop + (mirrorY ? srcH - 1 - v : v);
                // The source box may reach beyond its image. Destination rows with no source row
                // keep their pixels, and the column test below does the same for single pixels.
                if (sy < 0 || sy >= src->height())
                    continue;
                srcRow = reinterpret_cast<const QRgb*>(src->constScanLine(sy));
            }
            if (plainCopy) {
                std::int64_t x0 = r.left();
                std::int64_t x1 = r.right() + 1;
                // Trims the run to the source row, moving both ends together. If the first source
                // column came out as -3, x0 moves right by 3 and sx0 becomes 0; x1 is then limited
                // to the source columns that remain.
                std::int64_t sx0 = srcLeft + (x0 - dstLeft);
                if (sx0 < 0) {
                    x0 -= sx0;
                    sx0 = 0;
                }
                x1 = std::min(x1, x0 + (src->width() - sx0));
                if (x1 > x0)
                    std::memcpy(row + x0, srcRow + sx0, std::size_t(x1 - x0) * sizeof(QRgb));
                continue;
            }
            for (int x = r.left(); x <= r.right(); ++x) {
                QRgb s = 0xFF000000;
                if (needSource) {
                    const std::int64_t u = (x - dstLeft) * srcW / dstW;
                    const std::int64_t sx = srcLeft + (mirrorX ? srcW - 1 - u : u);
                    if (sx < 0 || sx >= src->width())
                        continue;
                    s = srcRow[sx];
                    // Monochrome to colour: white source pixels take the destination's background
                    // colour and black ones its text colour. In the other direction, pixels
                    // matching the source's background colour become white and all others black.
                    if (source->monochrome && !dstMono)
                        s = (s & kColorMask) ? back : text;
                    else if (!source->monochrome && dstMono)
                        s = ((s & kColorMask) == (sourceKey & kColorMask)) ? 0xFFFFFFFF : 0xFF000000;
                }
                const QRgb p = needPattern ? patternAt(dc, x, y) : 0xFF000000;
                row[x] = raster::applyRop3(rop, p, s, row[x]);
            }
        }
    }
}

} // namespace

// Passes the same logical size for both sides. Each context maps it with its own transform, so the
// device sizes can still differ and the transfer then scales.
bool DeviceContext::bitBlt(int x, int y, int width, int height, const DeviceContext* src, int srcX, int srcY,
                           std::uint32_t rop)
{
    return stretchBlt(x, y, width, height, src, srcX, srcY, width, height, rop);
}

bool DeviceContext::stretchBlt(int x, int y, int width, int height, const DeviceContext* src, int srcX, int srcY,
                               int srcWidth, int srcHeight, std::uint32_t rop)
{
    // An operation that reads the source fails without a source context; one that does not accepts
    // a null `src` and ignores the source rectangle.
    if (usesSource(rop) && !src)
        return false;
    const DeviceBox dst = deviceBox(*this, x, y, width, height);
    if (!usesSource(rop)) {
        transfer(*this, dst, nullptr, rop);
        return true;
    }
    Source source;
    source.image = &src->image();
    // The source rectangle goes through the source context's mapping, not this one's.
    source.box = deviceBox(*src, srcX, srcY, srcWidth, srcHeight);
    source.monochrome = src->isMonochrome();
    source.bkColor = src->bkColor();
    transfer(*this, dst, &source, rop);
    return true;
}

// Decodes the whole DIB, then transfers from it as a colour source. Returns 0 if decoding fails,
// otherwise the absolute logical height, even when clipping hides some or all of the rows.
int DeviceContext::stretchDIBits(int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                                 int srcHeight, const DibSource& dib, std::uint32_t rop)
{
    const QImage picture = decodeDib(dib);
    if (picture.isNull())
        return 0;
    Source source;
    source.image = &picture;
    // Source rows count from the bottom of a bottom-up DIB.
    const int top = dib.header.biHeight > 0 ? picture.height() - (srcY + srcHeight) : srcY;
    // Source coordinates are picture pixels already, so no mapping applies. For a bottom-up DIB
    // 100 rows high, srcY = 10 and srcHeight = 20 give top = 70, that is picture rows 70 to 89.
    source.box = {srcX, top, srcWidth, srcHeight};
    if (dib.header.biHeight > 0 && srcHeight < 0)
        source.box.y = picture.height() - srcY;
    transfer(*this, deviceBox(*this, x, y, width, height), &source, rop);
    return std::abs(height);
}

int DeviceContext::setDIBitsToDevice(int x, int y, int width, int height, int srcX, int srcY, const DibSource& dib)
{
    if (width <= 0 || height <= 0)
        return 0;
    return stretchDIBits(x, y, width, height, srcX, srcY, width, height, dib, SRCCOPY) ? height : 0;
}

namespace {

// One destination row from a row of 3-byte pixels: xMap gives the source
// column of each destination pixel (null: the same column, unscaled).
template <bool Bgr, bool Keyed, bool Mapped>
void convertRow(QRgb* dst, const std::uint8_t* src, const int* xMap, int count, QRgb key)
{
    for (int i = 0; i < count; ++i) {
        // Bgr, Keyed and Mapped are template constants, so these choices are settled at compile
        // time and cost nothing per pixel.
        const std::uint8_t* p = src + 3 * std::size_t(Mapped ? xMap[i] : i);
        const QRgb value = 0xFF000000 | (QRgb(p[Bgr ? 2 : 0]) << 16) | (QRgb(p[1]) << 8) | QRgb(p[Bgr ? 0 : 2]);
        // `value` has alpha 0xFF, so `key` must have it too or no pixel would match. Skipped
        // pixels leave the destination as it was.
        if (Keyed && value == key)
            continue;
        dst[i] = value;
    }
}

#ifdef KV_HAVE_X86_VECTORS
// Sixteen pixels a step: three 16-byte loads, each group of four pixels
// shuffled into place. Returns how many pixels it did.
template <bool Bgr, bool Keyed>
__attribute__((target("avx2"))) int convertRowVector(QRgb* dst, const std::uint8_t* src, int count, QRgb key)
{
    // Shuffle indices that put blue, green and red into the low three bytes of each 32-bit pixel.
    // An index with its high bit set, here -128, writes zero, which leaves the alpha byte free for
    // `opaque`.
    const __m128i order = Bgr ? _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128)
                              : _mm_setr_epi8(2, 1, 0, -128, 5, 4, 3, -128, 8, 7, 6, -128, 11, 10, 9, -128);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    const __m128i keyValue = _mm_set1_epi32(int(key));
    int i = 0;
    // Each step reads exactly 48 bytes, so stopping while 16 whole pixels remain keeps the loads
    // inside the row.
    for (; i + 16 <= count; i += 16) {
        const std::uint8_t* p = src + 3 * std::size_t(i);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        // Brings each group's 12 bytes to the front of a register. The groups start at bytes 0,
        // 12, 24 and 36; the second and third straddle two loads, so alignr joins them.
        const __m128i groups[4] = {a, _mm_alignr_epi8(b, a, 12), _mm_alignr_epi8(c, b, 8), _mm_srli_si128(c, 4)};
        for (int g = 0; g < 4; ++g) {
            auto* out = reinterpret_cast<__m128i*>(dst + i + 4 * g);
            __m128i v = _mm_or_si128(_mm_shuffle_epi8(groups[g], order), opaque);
            // Where the new pixel equals the key, the blend puts back the pixel already in the
            // destination.
            if (Keyed)
                v = _mm_blendv_epi8(v, _mm_loadu_si128(out), _mm_cmpeq_epi32(v, keyValue));
            _mm_storeu_si128(out, v);
        }
    }
    return i;
}

// Sixteen pixels a step with one byte permutation of the 48 bytes.
template <bool Bgr, bool Keyed>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"))) int
convertRowVector512(QRgb* dst, const std::uint8_t* src, int count, QRgb key)
{
    // Byte 4p + c of the result (blue, green, red, alpha) from byte 3p + c'
    // of the row; the alpha byte is set afterwards.
    alignas(64) static constexpr auto kOrder = [] {
        std::array<std::uint8_t, 64> order{};
        // In red-first data, pixel 1 occupies bytes 3 to 5 and its blue is byte 5, so order[4] = 3
        // + 2 = 5.
        for (int p = 0; p < 16; ++p)
            for (int c = 0; c < 3; ++c)
                order[std::size_t(4 * p + c)] = std::uint8_t(3 * p + (Bgr ? c : 2 - c));
        return order;
    }();
    const __m512i order = _mm512_load_si512(kOrder.data());
    const __m512i opaque = _mm512_set1_epi32(int(0xFF000000u));
    const __m512i keyValue = _mm512_set1_epi32(int(key));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        // The mask has 48 one bits: only the 16 pixels' bytes are read, and the masked-off upper
        // 16 bytes cannot fault past the end of the row.
        const __m512i row = _mm512_maskz_loadu_epi8(0xFFFFFFFFFFFFull, src + 3 * std::size_t(i));
        const __m512i v = _mm512_or_si512(_mm512_permutexvar_epi8(order, row), opaque);
        // Stores only the lanes that differ from the key, so the destination need not be read
        // back.
        if (Keyed)
            _mm512_mask_storeu_epi32(dst + i, __mmask16(~_mm512_cmpeq_epi32_mask(v, keyValue)), v);
        else
            _mm512_storeu_si512(dst + i, v);
    }
    return i;
}
#endif

// An unscaled row: the vector form where the processor has it, the rest
// pixel by pixel.
template <bool Bgr, bool Keyed>
void convertUnscaledRow(QRgb* dst, const std::uint8_t* src, const int*, int count, QRgb key)
{
    // The unnamed map parameter gives this the same signature as convertRow, so both fit
    // RowConverter. For 37 pixels a vector form does 32, and convertRow finishes the last 5 from
    // where it stopped.
    int done = 0;
#ifdef KV_HAVE_X86_VECTORS
    const win::VectorLevel level = win::vectorLevel();
    if (level >= win::VectorLevel::Avx512)
        done = convertRowVector512<Bgr, Keyed>(dst, src, count, key);
    else if (level >= win::VectorLevel::Avx2)
        done = convertRowVector<Bgr, Keyed>(dst, src, count, key);
#endif
    convertRow<Bgr, Keyed, false>(dst + done, src + 3 * std::size_t(done), nullptr, count - done, key);
}

using RowConverter = void (*)(QRgb*, const std::uint8_t*, const int*, int, QRgb);

// Turns the run-time choices into one function pointer, picked once per picture rather than tested
// for each pixel.
RowConverter converterFor(bool mapped, bool bgr, bool keyed)
{
    if (mapped) {
        if (bgr)
            return keyed ? convertRow<true, true, true> : convertRow<true, false, true>;
        return keyed ? convertRow<false, true, true> : convertRow<false, false, true>;
    }
    if (bgr)
        return keyed ? convertUnscaledRow<true, true> : convertUnscaledRow<true, false>;
    return keyed ? convertUnscaledRow<false, true> : convertUnscaledRow<false, false>;
}

// A row of a picture in the surface's form over the surface, but for the
// pixels of the key colour, which leave the surface as it is.
void copyKeyedRowPlain(QRgb* __restrict dst, const QRgb* __restrict src, int count, QRgb key)
{
    // A select rather than a branch, so that the loop vectorises.
    for (int i = 0; i < count; ++i)
        dst[i] = src[i] == key ? dst[i] : src[i];
}

#ifdef KV_HAVE_X86_VECTORS
// Handles groups of eight pixels and returns how many it did; the caller must finish the rest. All
// 32 bits are compared, so source pixels need the same top byte as `key` to match it.
__attribute__((target("avx2"))) int copyKeyedRowAvx2(QRgb* dst, const QRgb* src, int count, QRgb key)
{
    const __m256i keyValue = _mm256_set1_epi32(int(key));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* out = reinterpret_cast<__m256i*>(dst + i);
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        _mm256_storeu_si256(out, _mm256_blendv_epi8(v, _mm256_loadu_si256(out), _mm256_cmpeq_epi32(v, keyValue)));
    }
    return i;
}
#endif

// `wide`: the processor's AVX2 may be used.
void copyKeyedRow(QRgb* dst, const QRgb* src, int count, QRgb key, bool wide)
{
    int done = 0;
#ifdef KV_HAVE_X86_VECTORS
    if (wide)
        done = copyKeyedRowAvx2(dst, src, count, key);
#endif
    copyKeyedRowPlain(dst + done, src + done, count - done, key);
}

// Pictures above this many pixels are converted in bands on several threads.
constexpr std::int64_t kBandPixels = 1 << 18;
constexpr unsigned kMaxBands = 4;

// `work` takes a half-open row range and may run on several threads at once, so it must write only
// to its own rows. At exactly 2^18 pixels, such as 512 by 512, the rows are already split.
template <typename Work>
void inBands(int first, int last, std::int64_t pixels, Work&& work)
{
    if (pixels < kBandPixels)
        work(first, last);
    else
        win::runInBands(first, last, kMaxBands, work);
}

} // namespace

// Draws packed 3-byte pixels, scaled and mirrored as the mapping asks, leaving out those of the
// key colour. `rowBytes` is the distance between source rows, which may include padding. Returns
// false for unusable arguments; a picture that maps to nothing or is fully clipped still counts as
// drawn.
bool DeviceContext::drawRgbPixels(int x, int y, int dstWidth, int dstHeight, const std::uint8_t* pixels, int width,
                                  int height, std::size_t rowBytes, bool bgr, const COLORREF* key)
{
    if (!pixels || width <= 0 || height <= 0 || dstWidth == 0 || dstHeight == 0)
        return false;
    const DeviceBox dst = deviceBox(*this, x, y, dstWidth, dstHeight);
    if (dst.width == 0 || dst.height == 0)
        return true;
    const std::int64_t dstLeft = dst.left();
    const std::int64_t dstTop = dst.top();
    const std::int64_t dstW = std::abs(dst.width);
    const std::int64_t dstH = std::abs(dst.height);
    const QRegion clip = visiblePart(*this, dst);
    const bool flipX = dst.width < 0;
    const bool flipY = dst.height < 0;
    // Concerns columns only. Rows are scaled and flipped separately by sourceRow, so a picture
    // stretched only in height still gets the fast row conversion.
    const bool unscaledX = dstW == width && !flipX;
    QImage& target = image();
    const bool mono = isMonochrome();
    // qRgb sets alpha to 0xFF, as the converters do for each pixel they compare with the key.
    const QRgb keyValue = key ? qRgb(GetRValue(*key), GetGValue(*key), GetBValue(*key)) : 0;
    const RowConverter convert = converterFor(!unscaledX, bgr, key != nullptr);
    // Source column of every destination column the clip lets through.
    const QRect reach = clip.boundingRect();
    std::vector<int> xMap;
    if (!unscaledX && !reach.isEmpty()) {
        xMap.resize(std::size_t(reach.width()));
        for (int i = 0; i < reach.width(); ++i) {
            // dstLeft is 64 bits wide, so the product cannot overflow an int. Three source columns
            // over six destination columns give 0, 0, 1, 1, 2, 2, and 2, 2, 1, 1, 0, 0 when
            // flipped.
            const int u = int((reach.left() - dstLeft + i) * width / dstW);
            xMap[std::size_t(i)] = flipX ? width - 1 - u : u;
        }
    }
    // Detached once here, before the bands share the picture.
    std::uint8_t* const bits = target.bits();
    const std::size_t stride = std::size_t(target.bytesPerLine());
    auto sourceRow = [&](int py) {
        const std::int64_t v = (py - dstTop) * height / dstH;
        return pixels + std::size_t(flipY ? height - 1 - v : v) * rowBytes;
    };
    for (const QRect& r : clip) {
        const int x0 = r.left();
        const int count = r.width();
        // `offset` counts from the picture's left edge, `mapOffset` from the start of xMap, which
        // begins at the clip's bounding rectangle. They differ when the picture's left part is
        // clipped away.
        const std::int64_t offset = x0 - dstLeft;
        const int mapOffset = x0 - reach.left();
        raster::countWork(std::uint64_t(count) * std::uint64_t(r.height()));
        auto work = [&](int firstRow, int lastRow) {
            for (int py = firstRow; py < lastRow; ++py) {
                auto* row = reinterpret_cast<QRgb*>(bits + std::size_t(py) * stride) + x0;
                const std::uint8_t* src = sourceRow(py);
                if (!mono) {
                    // Unscaled rows advance the source pointer to the first visible column. Mapped
                    // rows pass the row start, because xMap holds columns counted from there.
                    if (unscaledX)
                        convert(row, src + 3 * std::size_t(offset), nullptr, count, keyValue);
                    else
                        convert(row, src, xMap.data() + mapOffset, count, keyValue);
                    continue;
                }
                for (int i = 0; i < count; ++i) {
                    const std::uint8_t* p = src + 3 * std::size_t(unscaledX ? offset + i : xMap[std::size_t(mapOffset + i)]);
                    const COLORREF c = bgr ? RGB(p[2], p[1], p[0]) : RGB(p[0], p[1], p[2]);
                    // On this monochrome path the key is compared as a COLORREF with its top byte
                    // masked off, before surfaceColor converts the pixel; afterwards different
                    // colours could have become equal.
                    if (key && (c & 0xFFFFFF) == (*key & 0xFFFFFF))
                        continue;
                    row[i] = painting::surfaceColor(*this, c);
                }
            }
        };
        // QRect's bottom() is the last row itself, hence the + 1 for the half-open range.
        inBands(r.top(), r.bottom() + 1, std::int64_t(count) * r.height(), work);
    }
    return true;
}

// Copies a picture already in the surface's pixel form, one to one. Returning false means nothing
// was drawn and the caller must take another route: wrong format, null picture, monochrome
// surface, or a mapping that scales or mirrors.
bool DeviceContext::drawDevicePixels(int x, int y, const QImage& picture, const COLORREF* key)
{
    if (picture.format() != QImage::Format_RGB32 || picture.isNull() || isMonochrome())
        return false;
    const int width = picture.width();
    const int height = picture.height();
    const DeviceBox dst = deviceBox(*this, x, y, width, height);
    // The signed sizes are compared, so a mirrored mapping fails this test as well as a scaled
    // one.
    if (dst.width != width || dst.height != height)
        return false;
    QImage& target = image();
    std::uint8_t* bits = nullptr;
    const std::size_t stride = std::size_t(target.bytesPerLine());
    const QRgb keyValue = key ? qRgb(GetRValue(*key), GetGValue(*key), GetBValue(*key)) : 0;
    const QRect area = boundedRect(dst.x, dst.y, dst.x + dst.width, dst.y + dst.height);
    const bool wide = key && win::vectorLevel() >= win::VectorLevel::Avx2;
    const std::uint8_t* const pictureBits = picture.constBits();
    const std::size_t pictureStride = std::size_t(picture.bytesPerLine());
    painting::forEachVisible(*this, area, [&](const QRect& r) {
        // bits() detaches a shared image, which can copy it whole. Waiting for the first visible
        // rectangle spares a fully clipped picture that cost, and doing it before inBands keeps
        // the detach off the worker threads.
        if (!bits)
            bits = target.bits();
        const int x0 = r.left();
        const int count = r.width();
        const std::size_t column = std::size_t(x0 - dst.x);
        raster::countWork(std::uint64_t(count) * std::uint64_t(r.height()));
        auto work = [&](int firstRow, int lastRow) {
            for (int py = firstRow; py < lastRow; ++py) {
                auto* row = reinterpret_cast<QRgb*>(bits + std::size_t(py) * stride) + x0;
                const auto* src = reinterpret_cast<const QRgb*>(pictureBits + std::size_t(py - dst.y) * pictureStride)
                    + column;
                if (!key) {
                    std::memcpy(row, src, std::size_t(count) * sizeof(QRgb));
                    continue;
                }
                // The whole QRgb is compared, and keyValue has 0xFF on top, so the picture's
                // pixels must carry 0xFF in their unused byte for the key to take effect.
                copyKeyedRow(row, src, count, keyValue, wide);
            }
        };
        inBands(r.top(), r.bottom() + 1, std::int64_t(count) * r.height(), work);
    });
    return true;
}

// Copies a rectangle of the surface, in device pixels and regardless of the clip, into a new
// bitmap the caller owns. Returns null if the rectangle is empty or the bitmap cannot be created.
std::unique_ptr<Bitmap> DeviceContext::capture(const win::Rect& deviceRect) const
{
    const win::Rect r = deviceRect.normalized();
    if (r.isEmpty())
        return nullptr;
    auto bitmap = Bitmap::createColor(r.width(), r.height());
    if (!bitmap)
        return nullptr;
    const QImage& surface = image();
    // The bitmap keeps the full requested size, but only the part on the surface is copied. If
    // nothing overlaps, the intersection is empty and the loop does not run.
    const QRect visible = QRect(r.left, r.top, r.width(), r.height()).intersected(surface.rect());
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const auto* src = reinterpret_cast<const QRgb*>(surface.constScanLine(y));
        // Bitmap positions count from the requested corner, not the visible one: with r.left = -5,
        // surface column 0 lands in bitmap column 5.
        auto* dst = reinterpret_cast<QRgb*>(bitmap->image().scanLine(y - r.top));
        std::memcpy(dst + (visible.left() - r.left), src + visible.left(), std::size_t(visible.width()) * sizeof(QRgb));
    }
    return bitmap;
}

} // namespace gdi
