#pragma once
// How a device context's drawing reaches its pixels, shared by the
// context's sources: logical units mapped to device pixels, the pixels
// drawing may change (the surface within the clip), and coverages painted
// with the selected pen and brush, the background mode and colours and the
// raster operation. Everything here goes through the context's public
// state; the pixel work itself is the span painter's (raster/SpanPainter.h).

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/raster/Coverage.h"

#include <QPointF>
#include <QRect>
#include <QRegion>

#include <optional>

#include <vector>

namespace gdi::painting {

QRect surfaceRect(const DeviceContext& dc);
// The surface's pixels that drawing may change: surface ∩ clip.
QRegion effectiveClip(const DeviceContext& dc);
// The same when it is one rectangle (or none), found without building a
// region: the usual case, met for every primitive drawn.
std::optional<QRect> singleClip(const DeviceContext& dc);
// The bounds of effectiveClip.
QRect clipBounds(const DeviceContext& dc);
// Calls `visit(rect)` for each rectangle of the effective clip inside `area`.
template <typename Visit>
void forEachVisible(const DeviceContext& dc, const QRect& area, Visit&& visit)
{
    if (const std::optional<QRect> box = singleClip(dc)) {
        const QRect r = box->intersected(area);
        if (!r.isEmpty())
            visit(r);
        return;
    }
    for (const QRect& r : effectiveClip(dc).intersected(area))
        visit(r);
}
// An empty coverage limited to where drawing on `dc` can land.
Coverage coverageFor(const DeviceContext& dc);
// The same for painting it afterwards in `color` (or with `brush`) by
// `rop2`: one that paints as it goes where that lands the same (a copied
// colour, a clip of one rectangle). Painting it afterwards then does nothing.
Coverage coverageFor(DeviceContext& dc, COLORREF color, int rop2);
Coverage coverageFor(DeviceContext& dc, const Brush* brush, int rop2);
// A colour as the surface stores it (black or white on monochrome).
QRgb surfaceColor(const DeviceContext& dc, COLORREF color);
QPointF toDevice(const DeviceContext& dc, double x, double y);
QPoint toDevicePixel(const DeviceContext& dc, double x, double y);
// Logical rectangle to a normalised device rectangle; false when the world
// transform rotates or shears (the caller then draws a polygon).
bool toDeviceRect(const DeviceContext& dc, double left, double top, double right, double bottom, QRect& out);
bool isAxisAligned(const DeviceContext& dc);
// The device width of the selected pen (at least 1).
int penDeviceWidth(const DeviceContext& dc);

void paintSolid(DeviceContext& dc, const Coverage& coverage, COLORREF color, int rop2);
void paintBrush(DeviceContext& dc, const Coverage& coverage, const Brush* brush, int rop2);
// The selected pen's outline through device points (open or closed).
void stroke(DeviceContext& dc, const std::vector<QPointF>& points, bool closed);
// The selected brush over closed polygons in device points.
void fill(DeviceContext& dc, const std::vector<std::vector<QPointF>>& polygons, int fillMode);

} // namespace gdi::painting
