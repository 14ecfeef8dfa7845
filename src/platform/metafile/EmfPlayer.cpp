/*
 * Plays the records of an enhanced metafile into a device context. playEmf() maps the picture's
 * frame onto the target rectangle and gives each record to a Player, which finds the handler for
 * its type and runs it. The Player saves the context and sets default state when built, and
 * restores the context when destroyed. In between, applyTransform() keeps the context's transform
 * in step with the metafile's mapping and records in m_drawable whether it is usable, which
 * onDevice() checks first.
 */
#include "platform/metafile/EmfPlayer.h"

#include "platform/metafile/EmfPlayerContext.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <new>

namespace gdi {
namespace emfplay {

// Used when a header gives no usable reference device: a 96-dpi screen.
constexpr double kDefaultPixelsPerMm = 96.0 / 25.4;

double pixelsPerMm(std::int32_t pixels, std::int32_t mm)
{
    return pixels > 0 && mm > 0 ? double(pixels) / mm : kDefaultPixelsPerMm;
}

namespace {

// Record types of [MS-EMF] 2.1.1 run from 1 to 122.
constexpr std::uint32_t kTypeCount = 128;

// Every family's handlers, by record type.
const std::array<const RecordHandler*, kTypeCount>& handlers()
{
    // Built once, on first use. It keeps pointers into the families' handler arrays, so those must
    // live as long as the program.
    static const std::array<const RecordHandler*, kTypeCount> table = [] {
        std::array<const RecordHandler*, kTypeCount> byType{};
        for (const std::span<const RecordHandler> family :
             {stateHandlers(), clippingHandlers(), objectHandlers(), shapeHandlers(), textHandlers(),
              bitmapHandlers(), blendHandlers()}) {
            for (const RecordHandler& handler : family) {
                // A type may have one handler only; where assertions are on, a second claim stops
                // here.
                assert(handler.type < kTypeCount && !byType[handler.type]);
                byType[handler.type] = &handler;
            }
        }
        return byType;
    }();
    return table;
}

bool finite(const QTransform& t)
{
    // The bound also keeps the values well within what the floats of toXForm() can hold.
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v) || std::abs(v) > 1e9)
            return false;
    return true;
}

} // namespace

QTransform toQTransform(const XForm& x)
{
    return QTransform(x.m11, x.m12, x.m21, x.m22, x.dx, x.dy);
}

XForm readXForm(const EmfRecord& rec, std::uint64_t at)
{
    // Six 4-byte floats in a row, 24 bytes from `at`.
    return {rec.f32(at), rec.f32(at + 4), rec.f32(at + 8), rec.f32(at + 12), rec.f32(at + 16), rec.f32(at + 20)};
}

XForm toXForm(const QTransform& t)
{
    return {float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()),
            float(t.dy())};
}

Player::Player(DeviceContext& dc, const EmfHeader& header, const QTransform& frameToTarget)
    : m_dc(dc), m_header(header), m_frameToTarget(frameToTarget)
{
    // Taken before applyTransform() replaces the context's transform, which has to keep the
    // caller's own as its last step.
    m_entryWorld = toQTransform(dc.worldTransform());
    m_entryDevice = dc.logicalToDevice();
    m_entryClip = Region::createEmpty();
    // Only a result of 1 means that a clip region was copied out; otherwise m_entryClip is left
    // null.
    if (dc.getClipRegion(*m_entryClip) != 1)
        m_entryClip.reset();
    // Has to come before the changes below, as the destructor goes back to this level.
    m_entryLevel = dc.save();
    // The count from the header is held between 1 and kMaxHandles, so it cannot ask for an
    // outsized table.
    m_handles.resize(std::min<std::size_t>(std::max<std::uint16_t>(header.handles, 1), kMaxHandles));

    // A metafile starts from the default state of a context.
    dc.selectObject(stockObject(BLACK_PEN));
    dc.selectObject(stockObject(WHITE_BRUSH));
    dc.selectObject(stockObject(SYSTEM_FONT));
    dc.setTextColor(RGB(0, 0, 0));
    dc.setBkColor(RGB(255, 255, 255));
    dc.setBkMode(OPAQUE);
    dc.setTextAlign(TA_LEFT | TA_TOP);
    dc.setROP2(R2_COPYPEN);
    dc.setPolyFillMode(ALTERNATE);
    dc.moveTo(0, 0);
    applyTransform();
}

Player::~Player()
{
    // Back to the caller's selections before the metafile's objects go.
    m_dc.restore(m_entryLevel);
    m_handles.clear();
}

bool Player::play(const EmfRecord& rec)
{
    // Only the end record returns false; skipped records still return true, so playing goes on
    // past them.
    if (rec.type == EMR_EOF)
        return false;
    // Records without a handler (the header, comments, brush origins, mapper
    // flags, flood fills, masks, OpenGL) and records too short for their
    // fixed part are skipped by their size.
    const RecordHandler* handler = rec.type < kTypeCount ? handlers()[rec.type] : nullptr;
    if (handler && rec.size >= handler->minSize)
        handler->play(*this, rec);
    return true;
}

// Maps page units to reference-device pixels. Modes not listed keep a scale of 1 but are still
// shifted by the origins.
QTransform Player::pageTransform() const
{
    double sx = 1, sy = 1;
    const double ppmX = pixelsPerMm(m_header.device.cx, m_header.millimeters.cx);
    const double ppmY = pixelsPerMm(m_header.device.cy, m_header.millimeters.cy);
    // These modes count y upwards, hence the minus. At 4 pixels per mm, 10 units per mm give
    // scales of 0.4 and -0.4.
    auto fixed = [&](double unitsPerMm) {
        sx = ppmX / unitsPerMm;
        sy = -ppmY / unitsPerMm;
    };
    switch (m_map.mapMode) {
    case MM_LOMETRIC: fixed(10); break;
    case MM_HIMETRIC: fixed(100); break;
    case MM_LOENGLISH: fixed(100 / 25.4); break;
    case MM_HIENGLISH: fixed(1000 / 25.4); break;
    case MM_TWIPS: fixed(1440 / 25.4); break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        sx = m_map.vpExtX / m_map.winExtX;
        sy = m_map.vpExtY / m_map.winExtY;
        // Both axes take the smaller scale but keep their own direction: 2 and -3 become 2 and -2.
        if (m_map.mapMode == MM_ISOTROPIC) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        break;
    default:
        break;
    }
    // The shift puts the window origin on the viewport origin: with origins 100 and 10 and a scale
    // of 2 it is -190, and 100 maps to 10.
    return QTransform(sx, 0, 0, sy, m_map.vpOrgX - m_map.winOrgX * sx, m_map.vpOrgY - m_map.winOrgY * sy);
}

void Player::applyTransform()
{
    // QTransform products apply from left to right: the metafile's world, its page mapping, the
    // fit to the rectangle, then the caller's world.
    const QTransform t = m_map.world * pageTransform() * m_frameToTarget * m_entryWorld;
    // When this fails, onDevice() refuses everything until a later call succeeds.
    m_drawable = finite(t) && t.isInvertible() && m_dc.setWorldTransform(toXForm(t));
}

bool Player::onDevice(std::initializer_list<QPointF> logical) const
{
    if (!m_drawable)
        return false;
    const QTransform t = m_dc.logicalToDevice();
    for (const QPointF& p : logical) {
        // Written as a negated <= so that NaN, which fails every comparison, is refused as well.
        if (!(std::abs(p.x()) <= kLogicalLimit) || !(std::abs(p.y()) <= kLogicalLimit))
            return false;
        // Checked again after mapping, since a large scale can carry a modest coordinate out of
        // range.
        const QPointF d = t.map(p);
        if (!(std::abs(d.x()) <= kDeviceLimit) || !(std::abs(d.y()) <= kDeviceLimit))
            return false;
    }
    return true;
}

bool Player::onDevice(const std::vector<win::Point>& logical) const
{
    if (!m_drawable)
        return false;
    const QTransform t = m_dc.logicalToDevice();
    for (const win::Point& p : logical) {
        // Converted to double before abs(), which would overflow on the lowest integer.
        if (std::abs(double(p.x)) > kLogicalLimit || std::abs(double(p.y)) > kLogicalLimit)
            return false;
        const QPointF d = t.map(QPointF(p.x, p.y));
        if (!(std::abs(d.x()) <= kDeviceLimit) || !(std::abs(d.y()) <= kDeviceLimit))
            return false;
    }
    return true;
}

} // namespace emfplay

bool playEmf(DeviceContext& dc, const std::uint8_t* data, std::size_t size, const win::Rect& rect)
{
    const std::optional<EmfHeader> header = parseEmfHeader(data, size);
    if (!header)
        return false;
    // The frame is in 0.01 mm; in reference-device pixels it is mapped onto
    // the rectangle. A frame of no size falls back to the bounds.
    const double ppmX = emfplay::pixelsPerMm(header->device.cx, header->millimeters.cx);
    const double ppmY = emfplay::pixelsPerMm(header->device.cy, header->millimeters.cy);
    // A right edge of 10000 is 100 mm, or 400 pixels at 4 pixels per mm.
    double left = header->frame.left * ppmX / 100, right = header->frame.right * ppmX / 100;
    double top = header->frame.top * ppmY / 100, bottom = header->frame.bottom * ppmY / 100;
    if (right - left <= 0 || bottom - top <= 0) {
        left = header->bounds.left;
        top = header->bounds.top;
        // The bounds include their last pixel: 0 to 99 is 100 wide.
        right = header->bounds.right + 1.0;
        bottom = header->bounds.bottom + 1.0;
    }
    // Only a target of no size is refused; a negative width or height passes and gives the
    // negative scale that mirrors the picture.
    if (!(right - left > 0) || !(bottom - top > 0) || rect.width() == 0 || rect.height() == 0)
        return false;
    const double sx = rect.width() / (right - left);
    const double sy = rect.height() / (bottom - top);
    const QTransform frameToTarget(sx, 0, 0, sy, rect.left - left * sx, rect.top - top * sy);

    try {
        // Declared inside the try, so a throw while playing destroys the Player, and restores the
        // context, before the catch runs.
        emfplay::Player player(dc, *header, frameToTarget);
        forEachEmfRecord(data, size, [&](const EmfRecord& rec) { return player.play(rec); });
    } catch (const std::bad_alloc&) {
        // What was drawn stays; the rest of the picture is given up.
    }
    // Also true when the picture was cut short; false is kept for a refused header or an empty
    // frame or target.
    return true;
}

} // namespace gdi
