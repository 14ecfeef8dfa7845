/*
 * Turns lines, polygons and brushes into pixels on a device context's image. A shape is first
 * gathered in a Coverage bounded by the clip, then painted in one pass with a colour or brush and
 * a binary raster operation. The single pass matters for operations that read the destination: a
 * corner shared by two segments must not be combined twice. stroke and fill run the whole path
 * with the selected pen or brush, while the other functions supply clip, colour and coordinate
 * conversions for it.
 */
#include "platform/gdi/Painting.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/raster/SpanPainter.h"

#include <cmath>
#include <optional>

namespace gdi::painting {

namespace {

constexpr QRgb kOpaque = 0xFF000000;
constexpr QRgb kColorMask = 0x00FFFFFF;

// COLORREF keeps red in the low byte and QRgb keeps blue there, so the channels swap ends:
// 0x000000FF becomes 0xFFFF0000.
QRgb toQRgb(COLORREF c)
{
    return kOpaque | (QRgb(GetRValue(c)) << 16) | (QRgb(GetGValue(c)) << 8) | QRgb(GetBValue(c));
}

// Whether the 8 x 8 hatch draws its line colour at (x, y) of the cell.
bool hatchBit(int hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL: return y == 0;
    case HS_VERTICAL: return x == 0;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 0 || y == 0;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
    default: return false;
    }
}

// The % operator keeps the sign of v, so -3 % 8 is -3; adding m gives 5. Patterns thus repeat
// without a break left of and above the brush origin. m must be positive.
int positiveModulo(int v, int m)
{
    const int r = v % m;
    return r < 0 ? r + m : r;
}

raster::SpanPainter painterFor(DeviceContext& dc)
{
    if (const std::optional<QRect> box = singleClip(dc))
        return raster::SpanPainter(dc.image(), *box);
    return raster::SpanPainter(dc.image(), effectiveClip(dc));
}

} // namespace

QRect surfaceRect(const DeviceContext& dc)
{
    return QRect(0, 0, dc.image().width(), dc.image().height());
}

// No value means that the clip has several rectangles; an empty box means that nothing can be
// drawn. Callers must keep the two apart.
std::optional<QRect> singleClip(const DeviceContext& dc)
{
    const QRegion* clip = dc.deviceClip();
    if (!clip)
        return surfaceRect(dc);
    if (clip->rectCount() <= 1)
        return clip->boundingRect().intersected(surfaceRect(dc));
    return std::nullopt;
}

// For a clip of several rectangles this box also holds pixels outside the clip; painterFor gives
// the painter the exact region.
QRect clipBounds(const DeviceContext& dc)
{
    if (const std::optional<QRect> box = singleClip(dc))
        return *box;
    return effectiveClip(dc).boundingRect();
}

Coverage coverageFor(const DeviceContext& dc)
{
    return Coverage(clipBounds(dc));
}

Coverage coverageFor(DeviceContext& dc, COLORREF color, int rop2)
{
    const std::optional<QRect> box = singleClip(dc);
    if (!box)
        return coverageFor(dc);
    // Writing straight to the surface needs a result that doesn't depend on the old pixel and a
    // box that is the exact clip. The colour and operation given here must match those of the
    // later paint call.
    if (rop2 != R2_COPYPEN || box->isEmpty())
        return Coverage(*box);
    QImage& image = dc.image();
    return Coverage(
        *box,
        SolidTarget{image.bits(), std::size_t(image.bytesPerLine()), surfaceColor(dc, color), raster::pixelFiller()});
}

Coverage coverageFor(DeviceContext& dc, const Brush* brush, int rop2)
{
    // Hatches and patterns change colour from pixel to pixel, so no single colour can be handed
    // over in advance.
    if (!brush || brush->isNull() || brush->style() != BS_SOLID)
        return coverageFor(dc);
    return coverageFor(dc, brush->color(), rop2);
}

QRegion effectiveClip(const DeviceContext& dc)
{
    const QRegion surface(surfaceRect(dc));
    const QRegion* clip = dc.deviceClip();
    return clip ? clip->intersected(surface) : surface;
}

QRgb surfaceColor(const DeviceContext& dc, COLORREF color)
{
    if (!dc.isMonochrome())
        return toQRgb(color);
    // The nearer of black and white.
    const int r = GetRValue(color);
    const int g = GetGValue(color);
    const int b = GetBValue(color);
    // Comparing the squared distances amounts to asking whether r + g + b is at least 383: grey
    // 128 (sum 384) turns white, grey 127 (sum 381) black.
    const int toBlack = r * r + g * g + b * b;
    const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite <= toBlack ? 0xFFFFFFFF : kOpaque;
}

QPointF toDevice(const DeviceContext& dc, double x, double y)
{
    return dc.logicalToDevice().map(QPointF(x, y));
}

QPoint toDevicePixel(const DeviceContext& dc, double x, double y)
{
    const QPointF p = toDevice(dc, x, y);
    // Clamped before the conversion, because a double outside int's range has no defined int
    // value. Adding 0.5 and flooring rounds halves up: 2.5 gives 3, -2.5 gives -2.
    constexpr double kLimit = 1 << 30;
    return QPoint(int(std::floor(std::clamp(p.x(), -kLimit, kLimit) + 0.5)),
                  int(std::floor(std::clamp(p.y(), -kLimit, kLimit) + 0.5)));
}

bool isAxisAligned(const DeviceContext& dc)
{
    const XForm w = dc.worldTransform();
    // A quarter turn also fails this test, although it keeps rectangles upright.
    return w.m12 == 0 && w.m21 == 0;
}

bool toDeviceRect(const DeviceContext& dc, double left, double top, double right, double bottom, QRect& out)
{
    if (!isAxisAligned(dc))
        return false;
    const QPoint a = toDevicePixel(dc, left, top);
    const QPoint b = toDevicePixel(dc, right, bottom);
    // Right and bottom are exclusive, while this QRect constructor takes the last pixel inside,
    // hence the - 1: 10 to 20 covers pixels 10 to 19. Minimum and maximum put mirrored mappings in
    // order.
    out = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    return true;
}

int penDeviceWidth(const DeviceContext& dc)
{
    // A geometric pen's width is in logical units even when it is 1; only
    // cosmetic pens of width 1 are one pixel whatever the mapping.
    const Pen* pen = dc.currentPen();
    const bool geometric = pen && (pen->fullStyle() & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (!pen || (pen->width() <= 1 && !geometric))
        return 1;
    const QTransform t = dc.logicalToDevice();
    // The mean scale of both axes: 2 across and 8 down give a determinant of 16 and a scale of 4,
    // so a pen of width 3 becomes 12 pixels.
    const double scale = std::sqrt(std::abs(t.determinant()));
    // Wider than any surface is as wide as it needs to be: the shapes built
    // from it stay within int.
    constexpr double kMaxWidth = 1 << 29;
    const double width = pen->width() * scale;
    return std::isfinite(width) ? std::max(1, int(std::lround(std::min(width, kMaxWidth)))) : 1;
}

void paintSolid(DeviceContext& dc, const Coverage& coverage, COLORREF color, int rop2)
{
    if (coverage.isEmpty() || rop2 == R2_NOP)
        return;
    painterFor(dc).paintSolid(coverage, surfaceColor(dc, color), rop2);
}

void paintBrush(DeviceContext& dc, const Coverage& coverage, const Brush* brush, int rop2)
{
    if (!brush || brush->isNull() || coverage.isEmpty())
        return;
    if (brush->style() == BS_SOLID) {
        paintSolid(dc, coverage, brush->color(), rop2);
        return;
    }
    const win::Point origin = dc.brushOrigin();
    const QRgb line = surfaceColor(dc, brush->color());
    const QRgb back = surfaceColor(dc, dc.bkColor());
    const QRgb text = surfaceColor(dc, dc.textColor());
    const bool opaque = dc.bkMode() == OPAQUE;
    const QImage& pattern = brush->pattern();
    if (brush->style() == BS_HATCHED) {
        const int hatch = brush->hatch();
        // Returning no colour leaves the pixel as it is, which is how the gaps of a transparent
        // hatch stay unpainted.
        painterFor(dc).paint(coverage, rop2, [&](int x, int y) -> std::optional<QRgb> {
            if (hatchBit(hatch, positiveModulo(x - origin.x, 8), positiveModulo(y - origin.y, 8)))
                return line;
            if (opaque)
                return back;
            return std::nullopt;
        });
        return;
    }
    // Must come before the lambda below, which would otherwise divide by a width of 0.
    if (pattern.isNull())
        return;
    const bool monochromePattern = brush->isMonochromePattern();
    const bool monochromeSurface = dc.isMonochrome();
    painterFor(dc).paint(coverage, rop2, [&](int x, int y) -> std::optional<QRgb> {
        const QRgb p = pattern.pixel(positiveModulo(x - origin.x, pattern.width()),
                                     positiveModulo(y - origin.y, pattern.height()));
        // A monochrome pattern carries no colours of its own: its black pixels take the text
        // colour, the others the background colour.
        if (monochromePattern)
            return (p & kColorMask) ? back : text;
        return monochromeSurface ? surfaceColor(dc, RGB(qRed(p), qGreen(p), qBlue(p))) : p;
    });
}

void stroke(DeviceContext& dc, const std::vector<QPointF>& points, bool closed)
{
    const Pen* pen = dc.currentPen();
    if (!pen || pen->isNull() || points.empty())
        return;
    const int width = penDeviceWidth(dc);
    // Gaps painted in the background colour take the line's pixels out of
    // theirs, so the line's are kept then.
    const bool opaqueGaps = width <= 1 && dc.bkMode() == OPAQUE && !pen->dashes().empty();
    Coverage on = opaqueGaps ? coverageFor(dc) : coverageFor(dc, pen->color(), dc.rop2());
    if (width <= 1) {
        Coverage off = coverageFor(dc);
        // One walker serves all segments, so the dashes carry on round corners instead of starting
        // afresh at each point.
        DashWalker dash;
        dash.runs = &pen->dashes();
        auto pixel = [](const QPointF& p) {
            constexpr double kLimit = 1 << 24;
            return QPoint(int(std::floor(std::clamp(p.x(), -kLimit, kLimit) + 0.5)),
                          int(std::floor(std::clamp(p.y(), -kLimit, kLimit) + 0.5)));
        };
        const std::size_t n = points.size();
        // A closed path has one more segment, from the last point back to the first through % n. A
        // single open point has none: a thin pen then adds no pixels, a wide one draws a dot.
        const std::size_t segments = closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const QPoint a = pixel(points[i]);
            const QPoint b = pixel(points[(i + 1) % n]);
            raster::line(a.x(), a.y(), b.x(), b.y(), on, opaqueGaps ? &off : nullptr, &dash);
        }
        if (opaqueGaps) {
            // Where the path crosses itself a gap can fall on a dash. Taking the line's pixels out
            // gives each pixel one colour and one raster operation.
            off.subtract(on);
            paintSolid(dc, off, dc.bkColor(), dc.rop2());
        }
    } else {
        const unsigned cap = pen->fullStyle() & PS_ENDCAP_MASK;
        const std::size_t n = points.size();
        const std::size_t segments = closed ? n : n - 1;
        if (segments == 0)
            raster::wideLine(points[0], points[0], width, cap, on);
        for (std::size_t i = 0; i < segments; ++i)
            if (raster::wideLine(points[i], points[(i + 1) % n], width, cap, on))
                break;
    }
    paintSolid(dc, on, pen->color(), dc.rop2());
}

void fill(DeviceContext& dc, const std::vector<std::vector<QPointF>>& polygons, int fillMode)
{
    const Brush* brush = dc.currentBrush();
    if (!brush || brush->isNull())
        return;
    Coverage coverage = coverageFor(dc, brush, dc.rop2());
    // All polygons go in together so that fillMode can weigh them against each other, as for a
    // hole within an outline.
    raster::fillPolygons(polygons, fillMode, coverage);
    paintBrush(dc, coverage, brush, dc.rop2());
}

} // namespace gdi::painting
