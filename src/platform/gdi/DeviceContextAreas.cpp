// Rectangles, regions and pixels of the device context: fills without the pen.

#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/Region.h"

namespace gdi {

namespace {

// Logical corners as doubles: a corner computed from an origin and a size
// may lie beyond the int range.
struct Area {
    double left, top, right, bottom;
    Area(const win::Rect& r)
        : left(r.left), top(r.top), right(r.right), bottom(r.bottom)
    {
    }
    Area(double l, double t, double r, double b)
        : left(l), top(t), right(r), bottom(b)
    {
    }
    bool isEmpty() const { return left >= right || top >= bottom; }
};

// The device pixels of a logical rectangle, as fills cover them.
bool fillArea(const DeviceContext& dc, const Area& rect, Coverage& coverage)
{
    if (rect.isEmpty())
        return false;
    QRect box;
    if (!painting::toDeviceRect(dc, rect.left, rect.top, rect.right, rect.bottom, box)) {
        using painting::toDevice;
        raster::fillPolygons({{toDevice(dc, rect.left, rect.top), toDevice(dc, rect.right, rect.top),
                               toDevice(dc, rect.right, rect.bottom), toDevice(dc, rect.left, rect.bottom)}},
                             ALTERNATE, coverage);
        return !coverage.isEmpty();
    }
    if (box.isEmpty())
        return false;
    coverage.addRect(box);
    return !coverage.isEmpty();
}

// Inverts the pixels of the frame of [l, r) x [t, b) whose x + y is even,
// inside `clip`: the rows the rectangle rasteriser gives its boundary
// (the whole first and last rows, else the two side pixels), walked only
// where the clip lets them through.
void invertFrameDots(QImage& image, int l, int t, int r, int b, const QRect& clip)
{
    const int top = std::max(t, clip.top());
    const int bottom = std::min(b, clip.bottom() + 1);
    const int left = std::max(l, clip.left());
    const int right = std::min(r, clip.right() + 1);
    if (top >= bottom || left >= right)
        return;
    std::uint8_t* bits = image.bits();
    const std::size_t stride = std::size_t(image.bytesPerLine());
    std::uint64_t inverted = 0;
    auto invert = [&](int x, int y) {
        if (((x + y) & 1) != 0)
            return;
        auto* p = reinterpret_cast<QRgb*>(bits + std::size_t(y) * stride) + x;
        *p = 0xFF000000u | (~*p & 0x00FFFFFFu);
        ++inverted;
    };
    const bool hollow = std::int64_t(r) - l > 2;
    for (int y = top; y < bottom; ++y) {
        if (hollow && y > t && y < b - 1) {
            if (l >= left)
                invert(l, y);
            if (r - 1 < right)
                invert(r - 1, y);
            continue;
        }
        for (int x = left + ((left + y) & 1); x < right; x += 2)
            invert(x, y);
    }
    raster::countWork(std::uint64_t(bottom - top) + inverted);
}

} // namespace

bool DeviceContext::fillRect(const win::Rect& rect, const Brush* brush)
{
    Coverage coverage = painting::coverageFor(*this, brush, R2_COPYPEN);
    if (!brush || !fillArea(*this, rect, coverage))
        return brush != nullptr;
    painting::paintBrush(*this, coverage, brush, R2_COPYPEN);
    return true;
}

bool DeviceContext::fillSolidRect(const win::Rect& rect, COLORREF color)
{
    Coverage coverage = painting::coverageFor(*this, color, R2_COPYPEN);
    if (fillArea(*this, rect, coverage))
        painting::paintSolid(*this, coverage, color, R2_COPYPEN);
    return true;
}

bool DeviceContext::frameRect(const win::Rect& rect, const Brush* brush)
{
    QRect box;
    if (!brush || !painting::toDeviceRect(*this, rect.left, rect.top, rect.right, rect.bottom, box))
        return false;
    if (rect.isEmpty() || box.isEmpty())
        return true;
    Coverage ring = painting::coverageFor(*this);
    Coverage inside = painting::coverageFor(*this);
    raster::rectangle(box.left(), box.top(), box.right() + 1, box.bottom() + 1, inside, &ring);
    painting::paintBrush(*this, ring, brush, R2_COPYPEN);
    return true;
}

bool DeviceContext::invertRect(const win::Rect& rect)
{
    Coverage coverage = painting::coverageFor(*this);
    if (fillArea(*this, rect, coverage))
        painting::paintSolid(*this, coverage, 0, R2_NOT);
    return true;
}

bool DeviceContext::drawFocusRect(const win::Rect& rect)
{
    QRect box;
    if (!painting::toDeviceRect(*this, rect.left, rect.top, rect.right, rect.bottom, box) || box.isEmpty())
        return false;
    // Every other pixel of the frame, on the checkerboard of device pixels.
    const QRegion clip = painting::effectiveClip(*this);
    if (clip.rectCount() == 1) {
        invertFrameDots(image(), box.left(), box.top(), box.right() + 1, box.bottom() + 1, clip.boundingRect());
        return true;
    }
    Coverage ring = painting::coverageFor(*this);
    Coverage inside = painting::coverageFor(*this);
    raster::rectangle(box.left(), box.top(), box.right() + 1, box.bottom() + 1, inside, &ring);
    Coverage dots = painting::coverageFor(*this);
    for (const Span& s : ring.spans())
        for (int x = s.x0; x < s.x1; ++x)
            if (((x + s.y) & 1) == 0)
                dots.addPixel(x, s.y);
    painting::paintSolid(*this, dots, 0, R2_NOT);
    return true;
}

bool DeviceContext::patBlt(int x, int y, int width, int height, std::uint32_t rop)
{
    Coverage coverage = painting::coverageFor(*this);
    const double far[2] = {double(x) + width, double(y) + height};
    const Area area(std::min<double>(x, far[0]), std::min<double>(y, far[1]), std::max<double>(x, far[0]),
                    std::max<double>(y, far[1]));
    if (!fillArea(*this, area, coverage))
        return true;
    const Brush* brush = m_state.brush;
    switch (rop) {
    case PATCOPY:
        painting::paintBrush(*this, coverage, brush, R2_COPYPEN);
        return true;
    case PATINVERT:
        painting::paintBrush(*this, coverage, brush, R2_XORPEN);
        return true;
    case DSTINVERT:
        painting::paintSolid(*this, coverage, 0, R2_NOT);
        return true;
    case BLACKNESS:
        painting::paintSolid(*this, coverage, 0, R2_BLACK);
        return true;
    case WHITENESS:
        painting::paintSolid(*this, coverage, 0, R2_WHITE);
        return true;
    default:
        break;
    }
    // Other pattern operations: the source term is unused, so evaluate the
    // table with the source bits as the pattern bits.
    const std::uint32_t table = (rop >> 16) & 0xFF;
    int rop2 = 1;
    for (int candidate = R2_BLACK; candidate <= R2_WHITE; ++candidate) {
        const unsigned t2 = unsigned(candidate - 1);
        // rop3 bit (p, s, d) with s == p must equal rop2 bit (p, d).
        const unsigned folded = ((table >> 7) & 1) << 3 | ((table >> 6) & 1) << 2 | ((table >> 1) & 1) << 1 | (table & 1);
        if (t2 == folded) {
            rop2 = candidate;
            break;
        }
    }
    if (brush && !brush->isNull())
        painting::paintBrush(*this, coverage, brush, rop2);
    return true;
}

bool DeviceContext::fillRegion(const Region& region, const Brush* brush)
{
    Coverage coverage = painting::coverageFor(*this);
    for (const QRect& r : region.qregion())
        coverage.addRect(r);
    painting::paintBrush(*this, coverage, brush, R2_COPYPEN);
    return brush != nullptr;
}

bool DeviceContext::paintRegion(const Region& region)
{
    return fillRegion(region, m_state.brush);
}

bool DeviceContext::frameRegion(const Region& region, const Brush* brush, int width, int height)
{
    if (!brush || width < 1 || height < 1)
        return false;
    // The frame is the region minus the region shrunk by the border sizes.
    // A frame pixel depends only on the region within the border sizes of
    // it, so the region is first cut to the reach of drawing around the clip
    // (which also keeps the shifts below clear of overflow).
    constexpr int kMaxBorder = 1 << 24;
    width = std::min(width, kMaxBorder);
    height = std::min(height, kMaxBorder);
    const QRect reach = painting::coverageFor(*this).window().adjusted(-width, -height, width, height);
    const QRegion near = region.qregion().intersected(reach);
    QRegion inner = near;
    inner = inner.intersected(inner.translated(width, 0)).intersected(inner.translated(-width, 0));
    inner = inner.intersected(inner.translated(0, height)).intersected(inner.translated(0, -height));
    const QRegion frame = near.subtracted(inner);
    Coverage coverage = painting::coverageFor(*this);
    for (const QRect& r : frame)
        coverage.addRect(r);
    painting::paintBrush(*this, coverage, brush, R2_COPYPEN);
    return true;
}

bool DeviceContext::invertRegion(const Region& region)
{
    Coverage coverage = painting::coverageFor(*this);
    for (const QRect& r : region.qregion())
        coverage.addRect(r);
    painting::paintSolid(*this, coverage, 0, R2_NOT);
    return true;
}

COLORREF DeviceContext::setPixel(int x, int y, COLORREF color)
{
    const QPoint p = painting::toDevicePixel(*this, x, y);
    if (!painting::effectiveClip(*this).contains(p))
        return CLR_INVALID;
    const QRgb value = painting::surfaceColor(*this, color);
    reinterpret_cast<QRgb*>(image().scanLine(p.y()))[p.x()] = value;
    return RGB(qRed(value), qGreen(value), qBlue(value));
}

COLORREF DeviceContext::getPixel(int x, int y) const
{
    const QPoint p = painting::toDevicePixel(*this, x, y);
    const QImage& surface = image();
    if (!surface.rect().contains(p))
        return CLR_INVALID;
    const QRgb v = reinterpret_cast<const QRgb*>(surface.constScanLine(p.y()))[p.x()];
    return RGB(qRed(v), qGreen(v), qBlue(v));
}

} // namespace gdi
