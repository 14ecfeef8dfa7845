// Lines, curves, shapes and paths of the metafile player.

#include "platform/metafile/EmfPlayerContext.h"

namespace gdi::emfplay {
namespace {

// The fixed parts of the poly records ([MS-EMF] 2.3.5): bounds and the
// point count; the poly-poly records add the polygon count.
constexpr std::uint32_t kPolyRecord = 28;
// Covers the two counts only. The list of polygon sizes and the points behind it vary in length,
// so polyPoly checks them itself.
constexpr std::uint32_t kPolyPolyRecord = 32;
// A point or a box.
constexpr std::uint32_t kPointRecord = 16;
// 8 bytes of type and size, then four 32-bit coordinates.
constexpr std::uint32_t kBoxRecord = 24;
// A box and two radial points.
constexpr std::uint32_t kArcRecord = 40;
// Path records hold no more than their type and size, or bounds.
constexpr std::uint32_t kBareRecord = 8;
constexpr std::uint32_t kBoundsRecord = 24;

using PolyCall = bool (DeviceContext::*)(const win::Point*, int);
using PolyPolyCall = bool (DeviceContext::*)(const win::Point*, const int*, int);
using BoxCall = bool (DeviceContext::*)(int, int, int, int);
using ArcCall = bool (DeviceContext::*)(int, int, int, int, int, int, int, int);

// Points of a poly record: 16-bit pairs or 32-bit pairs from `offset`.
std::vector<win::Point> pointsAt(const EmfRecord& rec, std::uint64_t offset, std::uint64_t count, bool small)
{
    std::vector<win::Point> points;
    const std::uint64_t size = small ? 4 : 8;
    // The count comes from the record and may be anything, so it is bounded before the reserve.
    // Callers get an empty vector for a count of 0 or one that does not fit, and must not draw
    // then.
    if (count == 0 || count > rec.size / size || !rec.fits(offset, count * size))
        return points;
    points.reserve(std::size_t(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = offset + i * size;
        points.push_back(small ? win::Point{rec.i16(at), rec.i16(at + 2)}
                               : win::Point{rec.i32(at), rec.i32(at + 4)});
    }
    return points;
}

// The box of a shape record, at offset 8, when all of it lands on the device.
bool boxOnDevice(const Player& p, const win::Rect& box)
{
    // Opposite corners alone would not do: under a rotation or shear the other two can land
    // farther out.
    return p.onDevice({QPointF(box.left, box.top), QPointF(box.right, box.bottom), QPointF(box.left, box.bottom),
                       QPointF(box.right, box.top)});
}

// The context method and the coordinate width are template arguments, so one body yields ten plain
// functions that fit RecordHandler::play, with nothing to decide at run time. The points are
// tested as a whole: if one lies outside the device limit, nothing is drawn.
template <PolyCall Draw, bool Small>
void poly(Player& p, const EmfRecord& rec)
{
    const std::vector<win::Point> points = pointsAt(rec, 28, rec.u32(24), Small);
    if (!points.empty() && p.onDevice(points))
        (p.m_dc.*Draw)(points.data(), int(points.size()));
}

// Reads the polygon count, the total and the list of counts, and takes the points from behind that
// list. For three polygons the points start at 32 + 12 = 44. Any count that does not fit drops the
// record before a drawing call is made.
template <PolyPolyCall Draw, bool Small>
void polyPoly(Player& p, const EmfRecord& rec)
{
    const std::uint64_t polys = rec.u32(24);
    const std::uint64_t total = rec.u32(28);
    if (polys == 0 || polys > rec.size / 4 || !rec.fits(32, polys * 4))
        return;
    std::vector<int> counts;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < polys; ++i) {
        const std::uint32_t c = rec.u32(32 + 4 * i);
        sum += c;
        // The record's total is used only as a ceiling; the sum of the counts decides how many
        // points are read. The early return also ends the loop at the first count that goes too
        // far.
        if (sum > total)
            return;
        counts.push_back(int(c));
    }
    const std::vector<win::Point> points = pointsAt(rec, 32 + 4 * polys, sum, Small);
    if (!points.empty() && p.onDevice(points))
        (p.m_dc.*Draw)(points.data(), counts.data(), int(counts.size()));
}

// Serves rectangles and ellipses, whose records hold the same box and nothing else.
template <BoxCall Draw>
void box(Player& p, const EmfRecord& rec)
{
    const win::Rect b = rec.rect(8);
    if (boxOnDevice(p, b))
        (p.m_dc.*Draw)(b.left, b.top, b.right, b.bottom);
}

void roundRect(Player& p, const EmfRecord& rec)
{
    const win::Rect b = rec.rect(8);
    // The corner size goes through the same test as a point, so a huge value cannot reach the
    // context.
    if (boxOnDevice(p, b) && p.onDevice({QPointF(rec.i32(24), rec.i32(28))}))
        p.m_dc.roundRect(b.left, b.top, b.right, b.bottom, rec.i32(24), rec.i32(28));
}

// The four arc kinds share one layout, the box at 8 and the radial points at 24 and 32, and differ
// only in the method called.
template <ArcCall Draw>
void arc(Player& p, const EmfRecord& rec)
{
    // The radial points only give directions, but they too must be
    // coordinates the platform accepts.
    const win::Rect b = rec.rect(8);
    const int xs = rec.i32(24), ys = rec.i32(28), xe = rec.i32(32), ye = rec.i32(36);
    if (boxOnDevice(p, b) && p.onDevice({QPointF(xs, ys), QPointF(xe, ye)}))
        (p.m_dc.*Draw)(b.left, b.top, b.right, b.bottom, xs, ys, xe, ye);
}

// A line that leaves the device limit is replaced by a move to its end, so a chain of lines
// resumes at the right place. The start needs the test as well, because the MoveTo handler in the
// table sets any position unchecked.
void lineTo(Player& p, const EmfRecord& rec)
{
    const win::Point cp = p.m_dc.currentPosition();
    if (p.onDevice({QPointF(cp.x, cp.y), QPointF(rec.i32(8), rec.i32(12))}))
        p.m_dc.lineTo(rec.i32(8), rec.i32(12));
    else
        p.m_dc.moveTo(rec.i32(8), rec.i32(12));
}

void setPixel(Player& p, const EmfRecord& rec)
{
    // The top byte of the colour field is masked off, leaving the three colour bytes.
    if (p.onDevice({QPointF(rec.i32(8), rec.i32(12))}))
        p.m_dc.setPixel(rec.i32(8), rec.i32(12), rec.u32(16) & 0x00FFFFFF);
}

// Path records need nothing from their data, not even the bounds some of them carry, so the record
// stays unnamed.
template <bool (DeviceContext::*Call)()>
void path(Player& p, const EmfRecord&)
{
    (p.m_dc.*Call)();
}

// Each size must reach past the last fixed field its handler reads, as the handlers do not check
// those fields again. SetPixelV reads its colour at 16 and so needs 20; RoundRect reads the corner
// height at 28 and needs 32. A handler that reads a further field needs a larger size here.
constexpr RecordHandler kHandlers[] = {
    {EMR_POLYBEZIER, kPolyRecord, poly<&DeviceContext::polyBezier, false>},
    {EMR_POLYGON, kPolyRecord, poly<&DeviceContext::polygon, false>},
    {EMR_POLYLINE, kPolyRecord, poly<&DeviceContext::polyline, false>},
    {EMR_POLYBEZIERTO, kPolyRecord, poly<&DeviceContext::polyBezierTo, false>},
    {EMR_POLYLINETO, kPolyRecord, poly<&DeviceContext::polylineTo, false>},
    {EMR_POLYBEZIER16, kPolyRecord, poly<&DeviceContext::polyBezier, true>},
    {EMR_POLYGON16, kPolyRecord, poly<&DeviceContext::polygon, true>},
    {EMR_POLYLINE16, kPolyRecord, poly<&DeviceContext::polyline, true>},
    {EMR_POLYBEZIERTO16, kPolyRecord, poly<&DeviceContext::polyBezierTo, true>},
    {EMR_POLYLINETO16, kPolyRecord, poly<&DeviceContext::polylineTo, true>},
    {EMR_POLYPOLYLINE, kPolyPolyRecord, polyPoly<&DeviceContext::polyPolyline, false>},
    {EMR_POLYPOLYGON, kPolyPolyRecord, polyPoly<&DeviceContext::polyPolygon, false>},
    {EMR_POLYPOLYLINE16, kPolyPolyRecord, polyPoly<&DeviceContext::polyPolyline, true>},
    {EMR_POLYPOLYGON16, kPolyPolyRecord, polyPoly<&DeviceContext::polyPolygon, true>},
    {EMR_MOVETOEX, kPointRecord, [](Player& p, const EmfRecord& r) { p.m_dc.moveTo(r.i32(8), r.i32(12)); }},
    {EMR_LINETO, kPointRecord, lineTo},
    {EMR_RECTANGLE, kBoxRecord, box<&DeviceContext::rectangle>},
    {EMR_ELLIPSE, kBoxRecord, box<&DeviceContext::ellipse>},
    {EMR_ROUNDRECT, 32, roundRect},
    {EMR_ARC, kArcRecord, arc<&DeviceContext::arc>},
    {EMR_ARCTO, kArcRecord, arc<&DeviceContext::arcTo>},
    {EMR_CHORD, kArcRecord, arc<&DeviceContext::chord>},
    {EMR_PIE, kArcRecord, arc<&DeviceContext::pie>},
    {EMR_SETPIXELV, 20, setPixel},
    {EMR_BEGINPATH, kBareRecord, path<&DeviceContext::beginPath>},
    {EMR_ENDPATH, kBareRecord, path<&DeviceContext::endPath>},
    {EMR_CLOSEFIGURE, kBareRecord, path<&DeviceContext::closeFigure>},
    {EMR_ABORTPATH, kBareRecord, path<&DeviceContext::abortPath>},
    {EMR_FLATTENPATH, kBareRecord, path<&DeviceContext::flattenPath>},
    {EMR_FILLPATH, kBoundsRecord, path<&DeviceContext::fillPath>},
    {EMR_STROKEANDFILLPATH, kBoundsRecord, path<&DeviceContext::strokeAndFillPath>},
    {EMR_STROKEPATH, kBoundsRecord, path<&DeviceContext::strokePath>},
};

} // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it.
std::span<const RecordHandler> shapeHandlers()
{
    return kHandlers;
}

} // namespace gdi::emfplay
