// Clipping and regions of the metafile player: clip rectangles, clip
// regions and paths, and the regions the records fill, frame and invert.

#include "platform/gdi/Brush.h"
#include "platform/metafile/EmfPlayerContext.h"

#include <algorithm>
#include <cmath>

namespace gdi::emfplay {
namespace {

// RGNDATA ([MS-EMF] 2.2.24): a 32-byte header with the rectangle count,
// then the rectangles in reference-device units.
constexpr std::uint64_t kRegionHeader = 32;
// Bytes per rectangle, used both to step through the data and to bound the count the header
// claims.
constexpr std::uint64_t kRegionRect = 16;

// Clamps before rounding, so a huge coordinate becomes at most 2^30 in size instead of overflowing
// int.
int toInt(double v)
{
    return int(std::lround(std::clamp(v, -double(1 << 30), double(1 << 30))));
}

// Serves both the intersect and exclude records; the rectangle goes to device space to be cut at
// the limit, then back, since the context takes logical units.
void clipRect(Player& p, const EmfRecord& rec)
{
    if (!p.m_drawable)
        return;
    // A clip reaching beyond the device limit ends at it: what lies beyond
    // is never drawn anyway.
    constexpr double limit = Player::kDeviceLimit;
    const win::Rect given = rec.rect(8);
    const QTransform toDevice = p.m_dc.logicalToDevice();
    const QRectF device = toDevice.mapRect(QRectF(QPointF(given.left, given.top), QPointF(given.right, given.bottom)));
    const QRectF reach(QPointF(-limit, -limit), QPointF(limit, limit));
    const QRectF logical = toDevice.inverted().mapRect(device.intersected(reach));
    // Nothing within reach leaves an empty rectangle: intersecting with it clips everything away,
    // excluding it removes nothing.
    const win::Rect r = device.intersects(reach) && !logical.isEmpty()
        ? win::Rect{toInt(logical.left()), toInt(logical.top()), toInt(logical.right()), toInt(logical.bottom())}
        : win::Rect{};
    if (rec.type == EMR_INTERSECTCLIPRECT)
        p.m_dc.intersectClipRect(r.left, r.top, r.right, r.bottom);
    else
        p.m_dc.excludeClipRect(r.left, r.top, r.right, r.bottom);
}

void offsetClip(Player& p, const EmfRecord& rec)
{
    // Logical units of the record, device pixels of the clip.
    const QPointF o = p.m_dc.logicalToDevice().map(QPointF(rec.i32(8), rec.i32(12)));
    // Subtracting the mapped origin cancels the translation, leaving a pure distance: at scale 2
    // and translation 100, an offset of 5 maps to 110, the origin to 100, and the clip moves 10
    // pixels.
    const QPointF z = p.m_dc.logicalToDevice().map(QPointF(0, 0));
    p.m_dc.offsetClipRegion(int(std::lround(o.x() - z.x())), int(std::lround(o.y() - z.y())));
}

void selectClipRegion(Player& p, const EmfRecord& rec)
{
    const std::uint32_t size = rec.u32(8);
    const int mode = rec.i32(12);
    // Without region data only RGN_COPY has a meaning, a reset to the entry clip; other modes
    // leave the clip alone.
    if (size == 0) {
        if (mode == RGN_COPY)
            p.selectClip(nullptr, RGN_COPY);
        return;
    }
    if (const std::unique_ptr<Region> r = p.region(rec, 16, size))
        p.selectClip(r.get(), mode);
}

void selectClipPath(Player& p, const EmfRecord& rec)
{
    // The path bypasses selectClip, so the entry clip has to be intersected again here, or modes
    // such as RGN_COPY could reach outside it.
    p.m_dc.selectClipPath(int(rec.u32(8)));
    if (p.m_entryClip)
        p.m_dc.selectClipRegion(p.m_entryClip.get(), RGN_AND);
}

// FILLRGN and FRAMERGN: bounds, the region data's size and the brush.
const Brush* regionBrush(const Player& p, const EmfRecord& rec)
{
    // The index may name an object of another kind, so the kind is checked before the cast; null
    // makes the callers skip the record.
    const Object* o = p.object(rec.u32(28));
    return o && o->kind() == ObjectKind::Brush ? static_cast<const Brush*>(o) : nullptr;
}

void fillRgn(Player& p, const EmfRecord& rec)
{
    const Brush* brush = regionBrush(p, rec);
    if (!brush)
        return;
    if (const std::unique_ptr<Region> r = p.region(rec, 32, rec.u32(24)))
        p.m_dc.fillRegion(*r, brush);
}

void frameRgn(Player& p, const EmfRecord& rec)
{
    const Brush* brush = regionBrush(p, rec);
    if (!brush)
        return;
    // The region data starts at 40 rather than 32 because the frame's width and height come first.
    if (const std::unique_ptr<Region> r = p.region(rec, 40, rec.u32(24)))
        p.m_dc.frameRegion(*r, brush, rec.i32(32), rec.i32(36));
}

// Taking the member function as a template argument gives each operation a plain function that
// fits the handler table.
template <bool (DeviceContext::*Paint)(const Region&)>
void paintRgn(Player& p, const EmfRecord& rec)
{
    if (const std::unique_ptr<Region> r = p.region(rec, 28, rec.u32(24)))
        (p.m_dc.*Paint)(*r);
}

// Each size covers every fixed field its handler reads, so handlers read those without checks of
// their own; a field added to a handler may need a larger size here.
constexpr RecordHandler kHandlers[] = {
    {EMR_INTERSECTCLIPRECT, 24, clipRect},
    {EMR_EXCLUDECLIPRECT, 24, clipRect},
    {EMR_OFFSETCLIPRGN, 16, offsetClip},
    {EMR_EXTSELECTCLIPRGN, 16, selectClipRegion},
    {EMR_SELECTCLIPPATH, 12, selectClipPath},
    {EMR_FILLRGN, 32, fillRgn},
    {EMR_FRAMERGN, 40, frameRgn},
    {EMR_INVERTRGN, 28, paintRgn<&DeviceContext::invertRegion>},
    {EMR_PAINTRGN, 28, paintRgn<&DeviceContext::paintRegion>},
};

} // namespace

std::span<const RecordHandler> clippingHandlers()
{
    return kHandlers;
}

void Player::selectClip(const Region* r, int mode)
{
    if (mode == RGN_COPY && !r) {
        m_dc.selectClipRegion(m_entryClip.get(), RGN_COPY);
        return;
    }
    // The mode is applied first and the entry clip last; the other way round, RGN_OR could widen
    // the clip past the caller's.
    m_dc.selectClipRegion(r, mode);
    // The caller's clip bounds everything the metafile draws.
    if (m_entryClip)
        m_dc.selectClipRegion(m_entryClip.get(), RGN_AND);
}

// Returns the region in device pixels, or null when the data is too short, its count does not fit
// or a rectangle lies too far out.
std::unique_ptr<Region> Player::region(const EmfRecord& rec, std::uint64_t offset, std::uint64_t size) const
{
    const std::optional<win::ByteView> data = rec.bytes().sub(offset, size);
    if (size < kRegionHeader || !data)
        return nullptr;
    const std::uint64_t count = data->u32At(8).value_or(0);
    // The header check above keeps this subtraction from wrapping; 64 bytes leave room for (64 -
    // 32) / 16 = 2 rectangles.
    if (count > (size - kRegionHeader) / kRegionRect)
        return nullptr;
    // Applied left to right, and built from the entry transforms, so the record's current world
    // transform does not move regions.
    const QTransform toDevice = m_frameToTarget * m_entryWorld * m_entryDevice;
    QRegion out;
    for (std::uint64_t i = 0; i < count; ++i) {
        const win::Rect r = rec.rect(offset + kRegionHeader + kRegionRect * i);
        const QRectF f = toDevice.mapRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)));
        // Written as a negated conjunction so that NaN fails too; one bad rectangle rejects the
        // whole region.
        if (!(std::abs(f.left()) <= kDeviceLimit && std::abs(f.right()) <= kDeviceLimit
              && std::abs(f.top()) <= kDeviceLimit && std::abs(f.bottom()) <= kDeviceLimit))
            return nullptr;
        // QRect includes its bottom-right point, hence the - 1: edges 10 and 20 cover pixels 10 to
        // 19, and a neighbour starting at 20 neither overlaps nor leaves a gap.
        out += QRect(QPoint(int(std::lround(f.left())), int(std::lround(f.top()))),
                     QPoint(int(std::lround(f.right())) - 1, int(std::lround(f.bottom())) - 1));
    }
    // A count of zero gives an empty region, not null, so copying it as the clip does not count as
    // a reset.
    return Region::fromQRegion(out);
}

} // namespace gdi::emfplay
