/*
 * Turns shapes given in device coordinates into changed pixels of the device context's image.
 * stroke() and fill() gather a shape into a Coverage bounded by the clip, and paintSolid() or
 * paintBrush() then cut its spans to the exact clip and combine a colour with each pixel through
 * applyRop2(). The class keeps no state of its own: pen, brush, modes, clip and transforms are
 * read from the device context at each call. Colours pass through surfaceColor() before painting,
 * so a monochrome surface starts from black or white only.
 */
#include "platform/gdi/DrawingEngine.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Pen.h"

#include <cmath>

namespace gdi {

namespace {

constexpr QRgb kOpaque = 0xFF000000;
constexpr QRgb kColorMask = 0x00FFFFFF;

// The two formats order their channels oppositely: COLORREF has red in its low byte, QRgb in bits
// 16 to 23. RGB(255, 0, 0) is 0x000000FF and becomes 0xFFFF0000.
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

int positiveModulo(int v, int m)
{
    // The remainder takes the sign of v, so coordinates left of or above the brush origin need the
    // correction: -3 in a cell of 8 gives -3, then 5. m must be positive.
    const int r = v % m;
    return r < 0 ? r + m : r;
}

} // namespace

QRect DrawingEngine::surfaceRect(const DeviceContext& dc)
{
    return QRect(0, 0, dc.image().width(), dc.image().height());
}

Coverage DrawingEngine::coverageFor(const DeviceContext& dc)
{
    // The bounding rectangle can hold pixels that a complex clip leaves out, so painting still has
    // to clip each span.
    return Coverage(effectiveClip(dc).boundingRect());
}

QRegion DrawingEngine::effectiveClip(const DeviceContext& dc)
{
    const QRegion surface(surfaceRect(dc));
    return dc.m_state.hasClip ? dc.m_state.clip.intersected(surface) : surface;
}

QRgb DrawingEngine::surfaceColor(const DeviceContext& dc, COLORREF color)
{
    if (!dc.isMonochrome())
        return toQRgb(color);
    // The nearer of black and white.
    const int r = GetRValue(color);
    const int g = GetGValue(color);
    const int b = GetBValue(color);
    // Squared distances to the two ends. They come down to the channel sum: 383 or more gives
    // white, so RGB(128, 128, 128) turns white and RGB(127, 127, 127) black.
    const int toBlack = r * r + g * g + b * b;
    const int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return toWhite <= toBlack ? 0xFFFFFFFF : kOpaque;
}

QPointF DrawingEngine::toDevice(const DeviceContext& dc, double x, double y)
{
    return dc.logicalToDevice().map(QPointF(x, y));
}

QPoint DrawingEngine::toDevicePixel(const DeviceContext& dc, double x, double y)
{
    const QPointF p = toDevice(dc, x, y);
    // Converting a double beyond the range of int is undefined, hence the clamp first. Adding 0.5
    // and taking the floor rounds halves upwards on both sides of zero: -0.5 gives 0 and 0.5 gives
    // 1.
    constexpr double kLimit = 1 << 30;
    return QPoint(int(std::floor(std::clamp(p.x(), -kLimit, kLimit) + 0.5)),
                  int(std::floor(std::clamp(p.y(), -kLimit, kLimit) + 0.5)));
}

bool DrawingEngine::isAxisAligned(const DeviceContext& dc)
{
    const XForm& w = dc.m_state.world;
    // Scaling and mirroring pass; a quarter turn does not, although its rectangles would stay
    // upright.
    return w.m12 == 0 && w.m21 == 0;
}

bool DrawingEngine::toDeviceRect(const DeviceContext& dc, double left, double top, double right, double bottom, QRect& out)
{
    if (!isAxisAligned(dc))
        return false;
    const QPoint a = toDevicePixel(dc, left, top);
    const QPoint b = toDevicePixel(dc, right, bottom);
    // Mirrored mappings can swap the corners, so they are sorted. QRect's second corner is
    // inclusive, hence the -1: edges at 10 and 20 cover pixels 10 to 19, and equal edges give an
    // empty rectangle.
    out = QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
    return true;
}

int DrawingEngine::penDeviceWidth(const DeviceContext& dc)
{
    const Pen* pen = dc.m_state.pen;
    // Widths of 0 and 1 stay one device pixel at every scale.
    if (!pen || pen->width() <= 1)
        return 1;
    const QTransform t = dc.logicalToDevice();
    // The geometric mean of the two axis scales: 2 across and 8 down give 4, so a pen of width 3
    // becomes 12 pixels wide.
    const double scale = std::sqrt(std::abs(t.determinant()));
    // Wider than any surface is as wide as it needs to be: the shapes built
    // from it stay within int.
    constexpr double kMaxWidth = 1 << 29;
    const double width = pen->width() * scale;
    return std::isfinite(width) ? std::max(1, int(std::lround(std::min(width, kMaxWidth)))) : 1;
}

QRgb DrawingEngine::applyRop2(int rop2, QRgb pen, QRgb dst)
{
    // The codes run from 1 to 16, one above a four-entry truth table. R2_COPYPEN is 13, so the
    // table is 12, binary 1100: the two terms containing pen are joined and dst drops out.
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

QRgb DrawingEngine::applyRop3(std::uint32_t rop, QRgb p, QRgb s, QRgb d)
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
    // Bits 16 to 23 are the truth table, indexed by pattern (4), source (2) and destination (1).
    // PATINVERT has 0x5A, bits 1, 3, 4 and 6: exactly the cases where pattern and destination
    // differ, whatever the source.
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

void DrawingEngine::paintSolid(DeviceContext& dc, const Coverage& coverage, COLORREF color, int rop2)
{
    if (coverage.isEmpty() || rop2 == R2_NOP)
        return;
    QImage& image = dc.image();
    const QRegion clip = effectiveClip(dc);
    const QRgb pen = surfaceColor(dc, color);
    for (const Span& span : coverage.spans()) {
        forClipped(clip, span, [&](int y, int x0, int x1) {
            // Pixels are accessed as 32-bit values, on monochrome surfaces too, so the image must
            // have that depth.
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            if (rop2 == R2_COPYPEN) {
                std::fill(row + x0, row + x1, pen);
                return;
            }
            for (int x = x0; x < x1; ++x)
                row[x] = applyRop2(rop2, pen, row[x]);
        });
    }
}

void DrawingEngine::paintBrush(DeviceContext& dc, const Coverage& coverage, const Brush* brush, int rop2)
{
    if (!brush || brush->isNull() || coverage.isEmpty())
        return;
    if (brush->style() == BS_SOLID) {
        paintSolid(dc, coverage, brush->color(), rop2);
        return;
    }
    QImage& image = dc.image();
    const QRegion clip = effectiveClip(dc);
    const win::Point origin = dc.m_state.brushOrigin;
    const QRgb line = surfaceColor(dc, brush->color());
    const QRgb back = surfaceColor(dc, dc.m_state.bkColor);
    const QRgb text = surfaceColor(dc, dc.m_state.textColor);
    const bool opaque = dc.m_state.bkMode == OPAQUE;
    const QImage& pattern = brush->pattern();
    const bool hatched = brush->style() == BS_HATCHED;
    // A null pattern has width and height 0, which would be the divisor in positiveModulo() below.
    if (!hatched && pattern.isNull())
        return;
    for (const Span& span : coverage.spans()) {
        forClipped(clip, span, [&](int y, int x0, int x1) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = x0; x < x1; ++x) {
                QRgb color;
                if (hatched) {
                    // Cells are anchored at the brush origin, not at the shape, so neighbouring
                    // shapes painted with the same origin line up. In transparent mode the pixels
                    // between the lines are left untouched.
                    if (hatchBit(brush->hatch(), positiveModulo(x - origin.x, 8), positiveModulo(y - origin.y, 8)))
                        color = line;
                    else if (opaque)
                        color = back;
                    else
                        continue;
                } else {
                    const QRgb p = pattern.pixel(positiveModulo(x - origin.x, pattern.width()),
                                                 positiveModulo(y - origin.y, pattern.height()));
                    // A monochrome pattern carries no colours of its own: its black pixels take
                    // the text colour, the others the background colour.
                    if (brush->isMonochromePattern())
                        color = (p & kColorMask) ? back : text;
                    else
                        color = dc.isMonochrome() ? surfaceColor(dc, RGB(qRed(p), qGreen(p), qBlue(p))) : p;
                }
                row[x] = applyRop2(rop2, color, row[x]);
            }
        });
    }
}

void DrawingEngine::stroke(DeviceContext& dc, const std::vector<QPointF>& points, bool closed)
{
    const Pen* pen = dc.m_state.pen;
    // The empty case must leave here, since n - 1 below is unsigned and would wrap round.
    if (!pen || pen->isNull() || points.empty())
        return;
    const int width = penDeviceWidth(dc);
    Coverage on = coverageFor(dc);
    if (width <= 1) {
        Coverage off = coverageFor(dc);
        DashWalker dash;
        // One walker serves all segments, so the dash pattern can run on round corners instead of
        // restarting at each point.
        dash.runs = &pen->dashes();
        const bool opaqueGaps = dc.m_state.bkMode == OPAQUE && !pen->dashes().empty();
        auto pixel = [](const QPointF& p) {
            constexpr double kLimit = 1 << 24;
            return QPoint(int(std::floor(std::clamp(p.x(), -kLimit, kLimit) + 0.5)),
                          int(std::floor(std::clamp(p.y(), -kLimit, kLimit) + 0.5)));
        };
        const std::size_t n = points.size();
        // A closed outline has one more segment, which the modulo leads back to the first point. A
        // single open point has none, so a thin pen paints nothing for it.
        const std::size_t segments = closed ? n : n - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const QPoint a = pixel(points[i]);
            const QPoint b = pixel(points[(i + 1) % n]);
            raster::line(a.x(), a.y(), b.x(), b.y(), on, opaqueGaps ? &off : nullptr, &dash);
        }
        if (opaqueGaps) {
            // Where an outline crosses itself, a pixel may lie in both a dash and a gap. Removing
            // it here keeps it from being combined twice, which would show with operations such as
            // R2_XORPEN.
            off.subtract(on);
            paintSolid(dc, off, dc.m_state.bkColor, dc.m_state.rop2);
        }
    } else {
        const unsigned cap = pen->fullStyle() & PS_ENDCAP_MASK;
        const std::size_t n = points.size();
        const std::size_t segments = closed ? n : n - 1;
        // A lone point still leaves a mark with a wide pen, as a line of zero length shaped by the
        // cap.
        if (segments == 0)
            raster::wideLine(points[0], points[0], width, cap, on);
        for (std::size_t i = 0; i < segments; ++i)
            if (raster::wideLine(points[i], points[(i + 1) % n], width, cap, on))
                break;
    }
    // The segments are painted together, not one by one, so that a joint shared by two of them is
    // not combined twice.
    paintSolid(dc, on, pen->color(), dc.m_state.rop2);
}

void DrawingEngine::fill(DeviceContext& dc, const std::vector<std::vector<QPointF>>& polygons, int fillMode)
{
    const Brush* brush = dc.m_state.brush;
    if (!brush || brush->isNull())
        return;
    Coverage coverage = coverageFor(dc);
    // The polygons go in together, so the fill mode applies across them and one can cut a hole in
    // another.
    raster::fillPolygons(polygons, fillMode, coverage);
    paintBrush(dc, coverage, brush, dc.m_state.rop2);
}

bool DrawingEngine::recordFigure(DeviceContext& dc, const std::vector<QPointF>& points, bool closed)
{
    DeviceContext::Path* path = dc.m_path.get();
    if (!path || !path->recording)
        return false;
    // figures and closed run in parallel, one entry each per figure, and must grow together.
    path->figures.push_back(points);
    path->closed.push_back(closed);
    path->figureOpen = false;
    return true;
}

} // namespace gdi
