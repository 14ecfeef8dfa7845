#pragma once
// The pixel work behind the device context: mapping to device pixels,
// clipping, and painting coverages with pens, brushes and raster operations.
// Private to the drawing layer.

#include "platform/gdi/Coverage.h"
#include "platform/gdi/DeviceContext.h"

#include <QPointF>
#include <QRect>
#include <QRegion>

#include <vector>

namespace gdi {

class Brush;

struct DeviceContext::Path {
    std::vector<std::vector<QPointF>> figures; // device pixels
    std::vector<bool> closed;
    bool recording = false;
    bool complete = false;
    bool figureOpen = false;
};

class DrawingEngine {
public:
    // The surface's pixels that drawing may change: surface ∩ clip.
    static QRegion effectiveClip(const DeviceContext& dc);
    static QRect surfaceRect(const DeviceContext& dc);
    // An empty coverage limited to where drawing on `dc` can land.
    static Coverage coverageFor(const DeviceContext& dc);
    // A colour as the surface stores it (black or white on monochrome).
    static QRgb surfaceColor(const DeviceContext& dc, COLORREF color);
    static QPointF toDevice(const DeviceContext& dc, double x, double y);
    static QPoint toDevicePixel(const DeviceContext& dc, double x, double y);
    // Logical rectangle to a normalised device rectangle; false when the
    // world transform rotates or shears (the caller then draws a polygon).
    static bool toDeviceRect(const DeviceContext& dc, double left, double top, double right, double bottom, QRect& out);
    static bool isAxisAligned(const DeviceContext& dc);
    // The device width of the selected pen (at least 1).
    static int penDeviceWidth(const DeviceContext& dc);
    // The binary raster operation on two colours (24 bits).
    static QRgb applyRop2(int rop2, QRgb pen, QRgb dst);
    // The ternary raster operation on three colours (24 bits).
    static QRgb applyRop3(std::uint32_t rop, QRgb pattern, QRgb source, QRgb dst);

    static void paintSolid(DeviceContext& dc, const Coverage& coverage, COLORREF color, int rop2);
    static void paintBrush(DeviceContext& dc, const Coverage& coverage, const Brush* brush, int rop2);
    // The pen's outline through device points (open or closed).
    static void stroke(DeviceContext& dc, const std::vector<QPointF>& points, bool closed);
    static void fill(DeviceContext& dc, const std::vector<std::vector<QPointF>>& polygons, int fillMode);
    // Calls `visit(y, x0, x1)` for each part of the span inside the clip.
    template <typename Visit>
    static void forClipped(const QRegion& clip, const Span& span, Visit&& visit);
    // Records a figure into the open path; true when a path is recording.
    static bool recordFigure(DeviceContext& dc, const std::vector<QPointF>& points, bool closed);
    static DeviceContext::Path* path(DeviceContext& dc) { return dc.m_path.get(); }
};

template <typename Visit>
void DrawingEngine::forClipped(const QRegion& clip, const Span& span, Visit&& visit)
{
    for (const QRect& r : clip) {
        if (span.y < r.top() || span.y > r.bottom())
            continue;
        const int x0 = std::max(span.x0, r.left());
        const int x1 = std::min(span.x1, r.right() + 1);
        if (x0 < x1)
            visit(span.y, x0, x1);
    }
}

} // namespace gdi
