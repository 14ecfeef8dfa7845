// Lines, curves and shapes of the device context.

#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContextPath.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"

#include <cmath>

namespace gdi {

namespace {

using Points = std::vector<QPointF>;

// Inputs from metafiles may claim huge counts; callers pass real arrays,
// but no figure needs more points than this.
constexpr int kMaxPoints = 1 << 24;

// Goes through a whole device pixel, so the points of figures carry integer coordinates although
// their type is QPointF.
QPointF devicePoint(const DeviceContext& dc, double x, double y)
{
    const QPoint p = painting::toDevicePixel(dc, x, y);
    return QPointF(p.x(), p.y());
}

Points devicePoints(const DeviceContext& dc, const win::Point* points, int count)
{
    Points out;
    // A null array and a count outside 1 to kMaxPoints both give an empty list, which polyline()
    // and polylineTo() take as a refusal.
    if (!points || count <= 0 || count > kMaxPoints)
        return out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        out.push_back(devicePoint(dc, points[i].x, points[i].y));
    return out;
}

// The open figure that line calls extend, started at the current position.
Points* openFigure(DeviceContext& dc, DeviceContext::Path& path)
{
    // With no figure open, the current position becomes the first point, so it must still hold the
    // start of the line when this is called. The pointer returned holds only until another figure
    // is added, since that may move the vectors.
    if (!path.figureOpen) {
        const win::Point cp = dc.currentPosition();
        path.figures.push_back({devicePoint(dc, cp.x, cp.y)});
        path.closed.push_back(false);
        path.figureOpen = true;
    }
    return &path.figures.back();
}

// Angle of the radial through (x, y) of the ellipse in the box, on screen
// (counter-clockwise positive, y up).
double radialAngle(double left, double top, double right, double bottom, double x, double y)
{
    // Dividing by the half axes turns the ellipse into a unit circle, so the result is the
    // ellipse's parameter and not the plain angle of the line. In a box from (0, 0) to (100, 50)
    // the corner (100, 0) gives atan2(1, 1), 45 degrees, though the line to it is flatter. The
    // floor of 1e-9 keeps a box without width or height from dividing by zero.
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double a = std::max(std::abs(right - left) / 2.0, 1e-9);
    const double b = std::max(std::abs(bottom - top) / 2.0, 1e-9);
    return std::atan2(-(y - cy) / b, (x - cx) / a);
}

// Points along an arc of the box, spaced by device pixels rather than
// logical units.
Points arcPointsOn(const DeviceContext& dc, double left, double top, double right, double bottom, double a0,
                   double sweep)
{
    // The two lengths are how many device pixels one logical unit covers along x and along y.
    // Taken with hypot() they stay right under a rotation, where m11 or m22 alone would shrink.
    const QTransform t = dc.logicalToDevice();
    return raster::arcPoints(left, top, right, bottom, a0, sweep, std::hypot(t.m11(), t.m12()),
                             std::hypot(t.m21(), t.m22()));
}

// Logical points along the arc of the box from the start radial to the end
// radial in the context's arc direction.
Points arcLogical(const DeviceContext& dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    // The sweep is brought to the sign of the arc direction by whole turns. From 90 degrees to 0
    // the raw sweep is -90: clockwise keeps it, counter-clockwise makes it 270. Equal radials give
    // a sweep of 0, which both loops move on to a full turn, so the whole ellipse is drawn.
    const double a0 = radialAngle(left, top, right, bottom, xs, ys);
    double a1 = radialAngle(left, top, right, bottom, xe, ye);
    // In logical space with y down, the platform's counter-clockwise is a
    // growing screen angle.
    const bool counterClockwise = dc.arcDirection() == AD_COUNTERCLOCKWISE;
    double sweep = a1 - a0;
    if (counterClockwise) {
        while (sweep <= 0)
            sweep += 2 * M_PI;
    } else {
        while (sweep >= 0)
            sweep -= 2 * M_PI;
    }
    return arcPointsOn(dc, left, top, right, bottom, a0, sweep);
}

Points toDevice(const DeviceContext& dc, const Points& logical)
{
    Points out;
    out.reserve(logical.size());
    for (const QPointF& p : logical)
        out.push_back(devicePoint(dc, p.x(), p.y()));
    return out;
}

// Ring and interior of a box shape outlined by a pen of `width` pixels.
template <typename Shape>
void boxShape(DeviceContext& dc, const QRect& box, Shape&& shape)
{
    // Paints the interior with the brush and the outline with the pen for a shape that fits an
    // upright device box. The shape callable takes left, top, right and bottom with the far edges
    // exclusive, then the coverage for the interior and an optional one for the boundary. The
    // null, one-pixel and wide pen each take their own branch.
    const Pen* pen = dc.currentPen();
    const bool nullPen = !pen || pen->isNull();
    const int l = box.left();
    const int t = box.top();
    // QRect's right() and bottom() name the last pixel inside, so one is added to get exclusive
    // edges.
    const int r = box.right() + 1;
    const int b = box.bottom() + 1;
    const int w = nullPen ? 1 : painting::penDeviceWidth(dc);
    // A wide pen's ring is the pixels of the outer shape that the interior
    // leaves, so both are kept then; else the two, apart, paint as they go.
    const bool wide = !nullPen && w > 1;
    Coverage inside = wide ? painting::coverageFor(dc) : painting::coverageFor(dc, dc.currentBrush(), dc.rop2());
    Coverage ring = wide || nullPen ? painting::coverageFor(dc) : painting::coverageFor(dc, pen->color(), dc.rop2());
    if (nullPen) {
        // Without a pen the platform fills one pixel less to the right and below.
        shape(l, t, r - 1, b - 1, inside, nullptr);
    } else {
        if (w <= 1) {
            shape(l, t, r, b, inside, &ring);
        } else {
            const bool insideFrame = pen->style() == PS_INSIDEFRAME;
            // The ring straddles the box edge, with the odd pixel of an even width going outwards
            // on the far side. For l = 10, r = 20 and w = 4, grow is 1 and growFar 2: the outer
            // shape spans 9 to 22 and the interior 13 to 18, leaving 4 pixels on each side.
            // PS_INSIDEFRAME keeps the outer shape at 10 to 20 and takes the whole width from the
            // interior, 14 to 16.
            const int grow = insideFrame ? 0 : (w - 1) / 2;
            const int growFar = insideFrame ? 0 : w / 2;
            Coverage outer = painting::coverageFor(dc);
            shape(l - grow, t - grow, r + growFar, b + growFar, outer, nullptr);
            shape(l - grow + w, t - grow + w, r + growFar - w, b + growFar - w, inside, nullptr);
            // Must come before the painting below: the brush and the pen then touch separate
            // pixels, which matters for raster operations that combine with what is already there.
            outer.subtract(inside);
            ring = outer;
        }
    }
    painting::paintBrush(dc, inside, dc.currentBrush(), dc.rop2());
    if (!nullPen)
        painting::paintSolid(dc, ring, pen->color(), dc.rop2());
}

} // namespace

win::Point DeviceContext::moveTo(int x, int y)
{
    // Only ends the open figure. The next line call starts a new one from the position set here,
    // so a move without a line adds nothing to the path.
    if (m_path && m_path->recording)
        m_path->figureOpen = false;
    return std::exchange(m_state.position, win::Point{x, y});
}

bool DeviceContext::lineTo(int x, int y)
{
    const win::Point from = m_state.position;
    m_state.position = {x, y};
    if (recordingPath()) {
        // openFigure() reads the current position to start a figure, so the old one is put back
        // for the call. Without this a new figure would start at the line's end.
        m_state.position = from;
        openFigure(*this, *m_path)->push_back(devicePoint(*this, x, y));
        m_state.position = {x, y};
        return true;
    }
    painting::stroke(*this, {devicePoint(*this, from.x, from.y), devicePoint(*this, x, y)}, false);
    return true;
}

bool DeviceContext::polyline(const win::Point* points, int count)
{
    if (count < 2)
        return false;
    const Points device = devicePoints(*this, points, count);
    if (device.empty())
        return false;
    if (recordingPath()) {
        // The polyline is a figure of its own: it neither joins the open figure nor lets a later
        // lineTo() extend it. The current position is neither used nor moved.
        m_path->figures.push_back(device);
        m_path->closed.push_back(false);
        m_path->figureOpen = false;
        return true;
    }
    painting::stroke(*this, device, false);
    return true;
}

bool DeviceContext::polylineTo(const win::Point* points, int count)
{
    if (count < 1 || !points)
        return false;
    const Points device = devicePoints(*this, points, count);
    if (device.empty())
        return false;
    if (recordingPath()) {
        Points* figure = openFigure(*this, *m_path);
        // The open figure already holds the starting point, so only the new points are added; the
        // direct drawing below has to put the current position in front itself.
        figure->insert(figure->end(), device.begin(), device.end());
    } else {
        Points all{devicePoint(*this, m_state.position.x, m_state.position.y)};
        all.insert(all.end(), device.begin(), device.end());
        painting::stroke(*this, all, false);
    }
    // Set last, because both branches above still need the old position.
    m_state.position = points[count - 1];
    return true;
}

bool DeviceContext::polyPolyline(const win::Point* points, const int* counts, int polylineCount)
{
    if (!points || !counts || polylineCount < 1)
        return false;
    const win::Point* p = points;
    for (int i = 0; i < polylineCount; ++i) {
        if (counts[i] < 0 || counts[i] > kMaxPoints)
            return false;
        // The result is ignored on purpose of the loop: a run of 0 or 1 points draws nothing, is
        // stepped over, and the runs after it still draw.
        polyline(p, counts[i]);
        p += counts[i];
    }
    return true;
}

namespace {

// Every three points make one curve: two control points and an end, which is also the start of the
// next. The list begins with the start point, so out.back() is valid from the first round.
Points bezierDevice(const DeviceContext& dc, QPointF start, const win::Point* points, int count)
{
    Points out{start};
    for (int i = 0; i + 2 < count; i += 3) {
        const QPointF p1 = devicePoint(dc, points[i].x, points[i].y);
        const QPointF p2 = devicePoint(dc, points[i + 1].x, points[i + 1].y);
        const QPointF p3 = devicePoint(dc, points[i + 2].x, points[i + 2].y);
        raster::flattenBezier(out.back(), p1, p2, p3, out);
        // Sets the last point to the exact end of the curve, so that consecutive curves meet on
        // the same pixel.
        out.back() = p3;
    }
    return out;
}

} // namespace

bool DeviceContext::polyBezier(const win::Point* points, int count)
{
    // One start point and three for each curve: 4, 7 and 10 are accepted, 5 and 6 are not.
    if (!points || count < 4 || (count - 1) % 3 != 0 || count > kMaxPoints)
        return false;
    const Points device = bezierDevice(*this, devicePoint(*this, points[0].x, points[0].y), points + 1, count - 1);
    if (recordFigure(device, false))
        return true;
    painting::stroke(*this, device, false);
    return true;
}

bool DeviceContext::polyBezierTo(const win::Point* points, int count)
{
    if (!points || count < 3 || count % 3 != 0 || count > kMaxPoints)
        return false;
    const QPointF start = devicePoint(*this, m_state.position.x, m_state.position.y);
    const Points device = bezierDevice(*this, start, points, count);
    if (recordingPath()) {
        Points* figure = openFigure(*this, *m_path);
        // The first point of the list is the current position, which the open figure already has,
        // so it is skipped.
        figure->insert(figure->end(), device.begin() + 1, device.end());
    } else {
        painting::stroke(*this, device, false);
    }
    m_state.position = points[count - 1];
    return true;
}

bool DeviceContext::arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    // The arc is a figure by itself and leaves the current position alone, unlike arcTo().
    const Points device = toDevice(*this, arcLogical(*this, left, top, right, bottom, xStart, yStart, xEnd, yEnd));
    if (recordFigure(device, false))
        return true;
    painting::stroke(*this, device, false);
    return true;
}

bool DeviceContext::arcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    const Points logical = arcLogical(*this, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    // Starting the list at the current position draws the straight line that joins it to the arc.
    // While recording, openFigure() supplies that point instead, so only arcDevice is appended.
    Points device{devicePoint(*this, m_state.position.x, m_state.position.y)};
    const Points arcDevice = toDevice(*this, logical);
    device.insert(device.end(), arcDevice.begin(), arcDevice.end());
    if (recordingPath()) {
        Points* figure = openFigure(*this, *m_path);
        figure->insert(figure->end(), arcDevice.begin(), arcDevice.end());
    } else {
        painting::stroke(*this, device, false);
    }
    // The position is kept in logical units, so it comes from the logical arc, rounded, and not
    // from the device points.
    const QPointF end = logical.back();
    m_state.position = {int(std::lround(end.x())), int(std::lround(end.y()))};
    return true;
}

bool DeviceContext::polygon(const win::Point* points, int count)
{
    // The address of the single count serves as an array of one.
    return polyPolygon(points, &count, 1);
}

bool DeviceContext::polyPolygon(const win::Point* points, const int* counts, int polygonCount)
{
    if (!points || !counts || polygonCount < 1)
        return false;
    std::vector<Points> polygons;
    const win::Point* p = points;
    std::int64_t total = 0;
    for (int i = 0; i < polygonCount; ++i) {
        // The sum is 64 bits wide and is checked on each round, so large counts cannot wrap it.
        // All polygons are checked before the first is recorded or painted, so a refused call
        // leaves no partial picture.
        total += counts[i];
        if (counts[i] < 2 || total > kMaxPoints)
            return false;
        polygons.push_back(devicePoints(*this, p, counts[i]));
        p += counts[i];
    }
    if (recordingPath()) {
        for (const Points& poly : polygons)
            recordFigure(poly, true);
        return true;
    }
    // All polygons go into one fill, so the fill mode decides how overlaps and holes come out;
    // filling them one by one would lose the holes. The outlines follow on top.
    painting::fill(*this, polygons, m_state.polyFillMode);
    for (const Points& poly : polygons)
        painting::stroke(*this, poly, true);
    return true;
}

bool DeviceContext::rectangle(int left, int top, int right, int bottom)
{
    QRect box;
    // The box route paints at once, so it serves neither a path nor a rectangle that
    // toDeviceRect() cannot give as a box. Those go through the four corners as a polygon.
    if (recordingPath() || !painting::toDeviceRect(*this, left, top, right, bottom, box)) {
        const win::Point corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        return polygon(corners, 4);
    }
    // An empty box paints nothing and still counts as success.
    if (box.isEmpty())
        return true;
    boxShape(*this, box, raster::rectangle);
    return true;
}

bool DeviceContext::roundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    QRect box;
    if (recordingPath() || !painting::toDeviceRect(*this, left, top, right, bottom, box))
        return rectangle(left, top, right, bottom);
    if (box.isEmpty())
        return true;
    const QTransform t = logicalToDevice();
    // The corner ellipse is scaled to device pixels without its sign, since a mirrored mapping has
    // a negative factor: a width of 10 at -1.5 becomes 15.
    const int w = int(std::lround(std::abs(ellipseWidth * t.m11())));
    const int h = int(std::lround(std::abs(ellipseHeight * t.m22())));
    boxShape(*this, box, [w, h](int l, int tp, int r, int b, Coverage& inside, Coverage* boundary) {
        raster::roundRect(l, tp, r, b, w, h, inside, boundary);
    });
    return true;
}

bool DeviceContext::ellipse(int left, int top, int right, int bottom)
{
    QRect box;
    if (recordingPath() || !painting::toDeviceRect(*this, left, top, right, bottom, box)) {
        // A full turn from angle 0 gives the outline as points, for a path or for a mapping that
        // leaves no upright box.
        const Points device = toDevice(*this, arcPointsOn(*this, left, top, right, bottom, 0, 2 * M_PI));
        if (recordFigure(device, true))
            return true;
        painting::fill(*this, {device}, m_state.polyFillMode);
        painting::stroke(*this, device, true);
        return true;
    }
    if (box.isEmpty())
        return true;
    boxShape(*this, box, raster::ellipse);
    return true;
}

bool DeviceContext::chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    const Points device = toDevice(*this, arcLogical(*this, left, top, right, bottom, xStart, yStart, xEnd, yEnd));
    // The closed flag supplies the chord itself: the line from the arc's last point back to its
    // first.
    if (recordFigure(device, true))
        return true;
    painting::fill(*this, {device}, m_state.polyFillMode);
    painting::stroke(*this, device, true);
    return true;
}

bool DeviceContext::pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    Points device = toDevice(*this, arcLogical(*this, left, top, right, bottom, xStart, yStart, xEnd, yEnd));
    // With the centre as the last point, the closed outline gains both radials: arc end to centre,
    // then centre to arc start. The sum is made in double because two large int edges could
    // overflow.
    device.push_back(devicePoint(*this, (double(left) + right) / 2.0, (double(top) + bottom) / 2.0));
    if (recordFigure(device, true))
        return true;
    painting::fill(*this, {device}, m_state.polyFillMode);
    painting::stroke(*this, device, true);
    return true;
}

} // namespace gdi
