#pragma once
// Regions: sets of device pixels, kept as rectangles. Polygon and ellipse
// regions cover the same pixels as the filled shapes of the drawing layer.

#include "platform/gdi/GdiObject.h"
#include "platform/win/WinTypes.h"

#include <QRegion>

#include <memory>
#include <vector>

namespace gdi {

class Region : public Object {
public:
    static std::unique_ptr<Region> createEmpty();
    static std::unique_ptr<Region> createRect(int left, int top, int right, int bottom);
    static std::unique_ptr<Region> createRect(const win::Rect& rect);
    static std::unique_ptr<Region> createElliptic(int left, int top, int right, int bottom);
    static std::unique_ptr<Region> createRoundRect(int left, int top, int right, int bottom,
                                                   int ellipseWidth, int ellipseHeight);
    // fillMode ALTERNATE or WINDING.
    static std::unique_ptr<Region> createPolygon(const win::Point* points, int count, int fillMode);
    static std::unique_ptr<Region> createPolyPolygon(const win::Point* points, const int* counts,
                                                     int polygonCount, int fillMode);
    static std::unique_ptr<Region> fromQRegion(const QRegion& region);

    ObjectKind kind() const override { return ObjectKind::Region; }

    // This region := a <mode> b (RGN_AND .. RGN_COPY; b unused for RGN_COPY).
    // Returns the kind of the result (NULLREGION, SIMPLEREGION, COMPLEXREGION)
    // or REGION_ERROR for an unknown mode.
    int combine(const Region& a, const Region* b, int mode);
    void setRect(int left, int top, int right, int bottom);
    int offset(int dx, int dy);
    bool contains(int x, int y) const;
    bool intersects(const win::Rect& rect) const;
    // Returns the region kind and stores the bounding box.
    int box(win::Rect* bounds) const;
    int regionKind() const;
    bool isEmpty() const { return m_region.isEmpty(); }
    std::vector<win::Rect> rects() const;
    const QRegion& qregion() const { return m_region; }
    QRegion& qregion() { return m_region; }
    friend bool operator==(const Region& a, const Region& b) { return a.m_region == b.m_region; }

private:
    Region() = default;
    QRegion m_region;
};

// Region kind of a QRegion.
int regionKindOf(const QRegion& region);

// Regions and clips keep within +-kRegionReach pixels, far beyond any
// surface, so that their sizes and shifts fit an int.
constexpr std::int64_t kRegionReach = 1 << 29;
// The rectangle [left, right) x [top, bottom), normalised and cut to that
// reach.
QRect boundedRect(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
// Moves `region` by (dx, dy) and cuts it to the reach again.
void offsetBounded(QRegion& region, std::int64_t dx, std::int64_t dy);

} // namespace gdi

using HRGN = gdi::Region*;
