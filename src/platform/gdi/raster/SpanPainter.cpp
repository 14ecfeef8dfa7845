/*
 * Writes clipped runs of 32-bit pixels straight into an image's memory. A painter takes the
 * image's bits once when it is built; each paint call then cuts the coverage's spans to the clip,
 * changes the parts that remain and passes the number of pixels to countWork. A plain pen copy
 * goes through a fill routine picked for the processor, other pen operations through applyRop2 one
 * pixel at a time. applyRop3 stands apart as a pure function of three colours.
 */
#include "platform/gdi/raster/SpanPainter.h"

#include "platform/gdi/GdiConstants.h"
#include "platform/win/CpuFeatures.h"
#include "platform/win/Intrinsics.h"

namespace gdi::raster {
namespace {

constexpr QRgb kOpaque = 0xFF000000;
constexpr QRgb kColorMask = 0x00FFFFFF;

void fillPlain(QRgb* pixels, std::size_t count, QRgb color)
{
    std::fill(pixels, pixels + count, color);
}

#ifdef KV_HAVE_X86_VECTORS
// The attribute allows AVX2 in this function alone, so it may be called only after the processor
// check in pixelFiller.
__attribute__((target("avx2"))) void fillAvx2(QRgb* pixels, std::size_t count, QRgb color)
{
    const __m256i v = _mm256_set1_epi32(int(color));
    std::size_t i = 0;
    // Aligned stores, so that none of them spans two cache lines.
    for (; i < count && (reinterpret_cast<std::uintptr_t>(pixels + i) & 31) != 0; ++i)
        pixels[i] = color;
    // With 20 pixels starting 8 bytes before a 32-byte boundary, 2 are written singly, 16 by two
    // stores and the last 2 singly.
    for (; i + 8 <= count; i += 8)
        _mm256_store_si256(reinterpret_cast<__m256i*>(pixels + i), v);
    for (; i < count; ++i)
        pixels[i] = color;
}
#endif

} // namespace

FillPixels pixelFiller()
{
#ifdef KV_HAVE_X86_VECTORS
    if (win::vectorLevel() >= win::VectorLevel::Avx2)
        return fillAvx2;
#endif
    return fillPlain;
}

QRgb applyRop2(int rop2, QRgb pen, QRgb dst)
{
    // The code less one is a truth table with a bit for each pen and target pair. R2_COPYPEN is
    // 13, so the table is 12: bits 4 and 8 together give the pen whatever the target holds.
    const unsigned table = unsigned(rop2 - 1) & 0xF;
    QRgb r = 0;
    if (table & 1)
        r |= ~pen & ~dst;
    if (table & 2)
        r |= ~pen & dst;
    if (table & 4)
        r |= pen & ~dst;
    if (table & 8)
        r |= pen & dst;
    return kOpaque | (r & kColorMask);
}

QRgb applyRop3(std::uint32_t rop, QRgb p, QRgb s, QRgb d)
{
    // Common codes skip the loop below, which would give the same colours.
    switch (rop) {
    case SRCCOPY: return kOpaque | s;
    case SRCAND: return kOpaque | (s & d);
    case SRCPAINT: return kOpaque | (s | d);
    case SRCINVERT: return kOpaque | ((s ^ d) & kColorMask);
    case NOTSRCCOPY: return kOpaque | (~s & kColorMask);
    case PATCOPY: return kOpaque | p;
    case DSTINVERT: return kOpaque | (~d & kColorMask);
    case BLACKNESS: return kOpaque;
    case WHITENESS: return 0xFFFFFFFF;
    default: break;
    }
    // Bits 16 to 23 hold the truth table, indexed by 4 for pattern, 2 for source and 1 for target.
    // For 0x5A the indices 1, 3, 4 and 6 are set, which makes pattern XOR target.
    const unsigned table = (rop >> 16) & 0xFF;
    QRgb r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(table & (1u << i)))
            continue;
        const QRgb pp = (i & 4) ? p : ~p;
        const QRgb ss = (i & 2) ? s : ~s;
        const QRgb dd = (i & 1) ? d : ~d;
        r |= pp & ss & dd;
    }
    return kOpaque | (r & kColorMask);
}

// An empty region counts as single with an empty box, so no part is visited and the null m_bits is
// never reached. Otherwise bits() detaches the image here, before any row pointer is taken.
SpanPainter::SpanPainter(QImage& image, QRegion clip)
    : m_clip(std::move(clip)), m_box(m_clip.boundingRect()), m_single(m_clip.rectCount() <= 1),
      m_bits(m_clip.isEmpty() ? nullptr : image.bits()), m_stride(std::size_t(image.bytesPerLine()))
{
}

SpanPainter::SpanPainter(QImage& image, const QRect& clip)
    : m_box(clip.isEmpty() ? QRect() : clip), m_single(true), m_bits(clip.isEmpty() ? nullptr : image.bits()),
      m_stride(std::size_t(image.bytesPerLine()))
{
}

void SpanPainter::paintSolid(const Coverage& coverage, QRgb color, int rop2)
{
    if (coverage.isEmpty() || rop2 == R2_NOP)
        return;
    std::uint64_t painted = 0;
    if (rop2 == R2_COPYPEN) {
        // Parts that continue one another in memory (whole rows of the
        // picture one below the other) are filled as one.
        const FillPixels fill = pixelFiller();
        QRgb* from = nullptr;
        QRgb* to = nullptr;
        for (const Span& span : coverage.spans()) {
            forEachPart(span, [&](int y, int x0, int x1) {
                painted += std::uint64_t(x1 - x0);
                QRgb* pixels = row(y);
                // The first part also lands here, with both pointers null, and flushes a run of
                // zero pixels.
                if (pixels + x0 != to) {
                    fill(from, std::size_t(to - from), color);
                    from = pixels + x0;
                }
                to = pixels + x1;
            });
        }
        // The last run has no successor to flush it.
        fill(from, std::size_t(to - from), color);
        countWork(painted);
        return;
    }
    // These operations may read the target, so each pixel is worked out by itself.
    for (const Span& span : coverage.spans()) {
        forEachPart(span, [&](int y, int x0, int x1) {
            QRgb* pixels = row(y);
            painted += std::uint64_t(x1 - x0);
            for (int x = x0; x < x1; ++x)
                pixels[x] = applyRop2(rop2, color, pixels[x]);
        });
    }
    countWork(painted);
}

} // namespace gdi::raster
