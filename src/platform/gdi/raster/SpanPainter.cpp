#include "platform/gdi/raster/SpanPainter.h"

#include "platform/gdi/GdiConstants.h"

namespace gdi::raster {
namespace {

constexpr QRgb kOpaque = 0xFF000000;
constexpr QRgb kColorMask = 0x00FFFFFF;

} // namespace

QRgb applyRop2(int rop2, QRgb pen, QRgb dst)
{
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

SpanPainter::SpanPainter(QImage& image, QRegion clip)
    : m_image(image), m_clip(std::move(clip))
{
}

void SpanPainter::paintSolid(const Coverage& coverage, QRgb color, int rop2)
{
    if (coverage.isEmpty() || rop2 == R2_NOP)
        return;
    for (const Span& span : coverage.spans()) {
        forClipped(m_clip, span, [&](int y, int x0, int x1) {
            auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
            if (rop2 == R2_COPYPEN) {
                std::fill(row + x0, row + x1, color);
                return;
            }
            for (int x = x0; x < x1; ++x)
                row[x] = applyRop2(rop2, color, row[x]);
        });
    }
}

} // namespace gdi::raster
