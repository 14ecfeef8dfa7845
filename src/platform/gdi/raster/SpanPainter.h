#pragma once
// Paints coverages into a picture: every span is cut to a clip region and
// each of its pixels is combined with what is there by a raster operation.
// It knows nothing of device contexts; the context's painting (Painting.h)
// hands it the picture, the clip and the colours.

#include "platform/gdi/raster/Coverage.h"

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace gdi::raster {

// The binary raster operation (R2_*) on a pen colour and a target colour;
// only the 24 colour bits take part, the result is opaque.
QRgb applyRop2(int rop2, QRgb pen, QRgb dst);
// The ternary raster operation on pattern, source and target colours.
QRgb applyRop3(std::uint32_t rop, QRgb pattern, QRgb source, QRgb dst);

// Puts one colour over pixels that follow each other in memory.
using FillPixels = void (*)(QRgb* pixels, std::size_t count, QRgb color);
// The widest form the processor allows now, chosen once for many fills.
FillPixels pixelFiller();

// Calls `visit(y, x0, x1)` for the part of the span inside `r`, if any.
template <typename Visit>
void forClipped(const QRect& r, const Span& span, Visit&& visit)
{
    if (span.y < r.top() || span.y > r.bottom())
        return;
    const int x0 = std::max(span.x0, r.left());
    const int x1 = std::min(span.x1, r.right() + 1);
    if (x0 < x1)
        visit(span.y, x0, x1);
}

// The same for each part of the span inside the clip.
template <typename Visit>
void forClipped(const QRegion& clip, const Span& span, Visit&& visit)
{
    for (const QRect& r : clip)
        forClipped(r, span, visit);
}

class SpanPainter {
public:
    // ASSUMPTION: `image` is Format_RGB32 and outlives the painter; `clip`
    // lies inside the image.
    SpanPainter(QImage& image, QRegion clip);
    // The same with a clip of one rectangle.
    SpanPainter(QImage& image, const QRect& clip);

    // Every pixel of the coverage in one colour.
    void paintSolid(const Coverage& coverage, QRgb color, int rop2);
    // Each pixel in the colour `colorAt(x, y)` gives (a std::optional<QRgb>),
    // or left as it is where that gives nothing.
    template <typename ColorAt>
    void paint(const Coverage& coverage, int rop2, ColorAt&& colorAt);

private:
    // The clip as one rectangle or as its region; the rows of the picture,
    // detached once.
    template <typename Visit>
    void forEachPart(const Span& span, Visit&& visit) const
    {
        if (m_single)
            forClipped(m_box, span, visit);
        else
            forClipped(m_clip, span, visit);
    }
    QRgb* row(int y) const { return reinterpret_cast<QRgb*>(m_bits + std::size_t(y) * m_stride); }

    QRegion m_clip;
    QRect m_box;
    bool m_single = false;
    std::uint8_t* m_bits = nullptr;
    std::size_t m_stride = 0;
};

template <typename ColorAt>
void SpanPainter::paint(const Coverage& coverage, int rop2, ColorAt&& colorAt)
{
    std::uint64_t painted = 0;
    for (const Span& span : coverage.spans()) {
        forEachPart(span, [&](int y, int x0, int x1) {
            QRgb* pixels = row(y);
            painted += std::uint64_t(x1 - x0);
            for (int x = x0; x < x1; ++x) {
                if (const std::optional<QRgb> color = colorAt(x, y))
                    pixels[x] = applyRop2(rop2, *color, pixels[x]);
            }
        });
    }
    countWork(painted);
}

} // namespace gdi::raster
