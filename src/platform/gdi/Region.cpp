/*
 * Creates, combines and queries pixel sets held in a QRegion. Rectangles go straight in through
 * boundedRect(), while ellipses, round rectangles and polygons are first rasterised into a
 * Coverage and its row spans become the region. Rectangles passed in and out exclude their right
 * and bottom edges, whereas QRect includes them, so the conversions here must keep that
 * difference. Operations that change a region report the resulting kind, which is worked out from
 * the rectangle count.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/raster/Coverage.h"
#include "platform/gdi/GdiConstants.h"

#include <algorithm>

namespace gdi {

namespace {

std::unique_ptr<Region> fromCoverage(const Coverage& coverage)
{
    return Region::fromQRegion(coverage.toRegion());
}

} // namespace

// Corners may come in either order. QRect's corner constructor takes the last pixel inside, hence
// the - 1: (10, 20, 5, 8) becomes x 5..9 and y 8..19, 5 wide and 12 high. Equal edges give an
// empty QRect.
QRect boundedRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    auto bound = [](std::int64_t v) { return int(std::clamp(v, -kRegionReach, kRegionReach)); };
    const int l = bound(std::min(left, right));
    const int t = bound(std::min(top, bottom));
    const int r = bound(std::max(left, right));
    const int b = bound(std::max(top, bottom));
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

// Expects a region already within the reach. A shift of 2^30 then moves even its far edge out, so
// clamping there changes no result, and the sums stay below 2^31 before the final cut.
void offsetBounded(QRegion& region, std::int64_t dx, std::int64_t dy)
{
    // Beyond twice the reach nothing stays inside it.
    const int x = int(std::clamp(dx, -2 * kRegionReach, 2 * kRegionReach));
    const int y = int(std::clamp(dy, -2 * kRegionReach, 2 * kRegionReach));
    region.translate(x, y);
    region &= boundedRect(-kRegionReach, -kRegionReach, kRegionReach, kRegionReach);
}

int regionKindOf(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::unique_ptr<Region> Region::createEmpty()
{
    return std::unique_ptr<Region>(new Region);
}

// Copies the region as it is, without cutting it to kRegionReach.
std::unique_ptr<Region> Region::fromQRegion(const QRegion& region)
{
    std::unique_ptr<Region> r(new Region);
    r->m_region = region;
    return r;
}

std::unique_ptr<Region> Region::createRect(int left, int top, int right, int bottom)
{
    std::unique_ptr<Region> r(new Region);
    r->setRect(left, top, right, bottom);
    return r;
}

std::unique_ptr<Region> Region::createRect(const win::Rect& rect)
{
    return createRect(rect.left, rect.top, rect.right, rect.bottom);
}

// With no boundary coverage passed, the outline pixels land in the same coverage as the interior,
// so the region holds the whole shape. A box of zero width or height gives an empty region.
std::unique_ptr<Region> Region::createElliptic(int left, int top, int right, int bottom)
{
    const win::Rect r = win::Rect{left, top, right, bottom}.normalized();
    Coverage coverage;
    raster::ellipse(r.left, r.top, r.right, r.bottom, coverage, nullptr);
    return fromCoverage(coverage);
}

std::unique_ptr<Region> Region::createRoundRect(int left, int top, int right, int bottom, int ellipseWidth,
                                                int ellipseHeight)
{
    const win::Rect r = win::Rect{left, top, right, bottom}.normalized();
    Coverage coverage;
    raster::roundRect(r.left, r.top, r.right, r.bottom, ellipseWidth, ellipseHeight, coverage, nullptr);
    return fromCoverage(coverage);
}

std::unique_ptr<Region> Region::createPolygon(const win::Point* points, int count, int fillMode)
{
    return createPolyPolygon(points, &count, 1, fillMode);
}

// The points of all polygons lie end to end in one array, and p runs on from one polygon to the
// next, so the counts must add up to no more than the array holds. Any mode but WINDING is taken
// as ALTERNATE. Right and bottom edges stay out: (0,0), (4,0), (4,3), (0,3) covers 4 x 3 pixels,
// as createRect(0, 0, 4, 3) does.
std::unique_ptr<Region> Region::createPolyPolygon(const win::Point* points, const int* counts, int polygonCount,
                                                  int fillMode)
{
    if (!points || !counts || polygonCount < 1)
        return createEmpty();
    std::vector<std::vector<QPointF>> polygons;
    const win::Point* p = points;
    for (int i = 0; i < polygonCount; ++i) {
        std::vector<QPointF> poly;
        for (int k = 0; k < counts[i]; ++k, ++p)
            poly.emplace_back(p->x, p->y);
        polygons.push_back(std::move(poly));
    }
    Coverage coverage;
    raster::fillPolygons(polygons, fillMode == WINDING ? WINDING : ALTERNATE, coverage);
    return fromCoverage(coverage);
}

// On error this region is left untouched. Each result is built in full before it is assigned, so a
// or b may be this region itself. RGN_DIFF depends on the order: it keeps a without b.
int Region::combine(const Region& a, const Region* b, int mode)
{
    if (mode != RGN_COPY && !b)
        return REGION_ERROR;
    switch (mode) {
    case RGN_AND: m_region = a.m_region.intersected(b->m_region); break;
    case RGN_OR: m_region = a.m_region.united(b->m_region); break;
    case RGN_XOR: m_region = a.m_region.xored(b->m_region); break;
    case RGN_DIFF: m_region = a.m_region.subtracted(b->m_region); break;
    case RGN_COPY: m_region = a.m_region; break;
    default: return REGION_ERROR;
    }
    return regionKind();
}

void Region::setRect(int left, int top, int right, int bottom)
{
    const QRect r = boundedRect(left, top, right, bottom);
    m_region = r.isEmpty() ? QRegion() : QRegion(r);
}

int Region::offset(int dx, int dy)
{
    offsetBounded(m_region, dx, dy);
    return regionKind();
}

bool Region::contains(int x, int y) const
{
    return m_region.contains(QPoint(x, y));
}

// Swapped corners are accepted, and an empty rectangle meets nothing.
bool Region::intersects(const win::Rect& rect) const
{
    const QRect r = boundedRect(rect.left, rect.top, rect.right, rect.bottom);
    return !r.isEmpty() && m_region.intersects(r);
}

// bounds may be null when only the kind is wanted. Adding the width gives the edge just past the
// last pixel, where QRect::right() would be one less; an empty region stores a default Rect.
int Region::box(win::Rect* bounds) const
{
    if (bounds) {
        const QRect b = m_region.boundingRect();
        *bounds = m_region.isEmpty() ? win::Rect{} : win::Rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    }
    return regionKind();
}

int Region::regionKind() const
{
    return regionKindOf(m_region);
}

std::vector<win::Rect> Region::rects() const
{
    std::vector<win::Rect> result;
    for (const QRect& r : m_region)
        result.push_back({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    return result;
}

} // namespace gdi
