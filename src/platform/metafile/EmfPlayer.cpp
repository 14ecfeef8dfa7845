#include "platform/metafile/EmfPlayer.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Pen.h"
#include "platform/metafile/EmfPlayerContext.h"
#include "platform/win/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

namespace gdi {

// The font's one-byte fields are copied as one block.
static_assert(offsetof(LogFont, lfPitchAndFamily) == offsetof(LogFont, lfItalic) + kLogFontFlagBytes - 1);
namespace emfplay {

// Used when a header gives no usable reference device: a 96-dpi screen.
constexpr double kDefaultPixelsPerMm = 96.0 / 25.4;

double pixelsPerMm(std::int32_t pixels, std::int32_t mm)
{
    return pixels > 0 && mm > 0 ? double(pixels) / mm : kDefaultPixelsPerMm;
}

namespace {

// LOGFONTW in the font record: five integers from offset 12, eight bytes
// from 32, the 32-character face from 40.
constexpr std::uint64_t kFontFlags = 32;
constexpr std::uint64_t kFontFace = 40;

XForm readXForm(const EmfRecord& rec, std::uint64_t at)
{
    return {rec.f32(at), rec.f32(at + 4), rec.f32(at + 8), rec.f32(at + 12), rec.f32(at + 16),
            rec.f32(at + 20)};
}

int toInt(double v)
{
    return int(std::lround(std::clamp(v, -double(1 << 30), double(1 << 30))));
}

bool finite(const QTransform& t)
{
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

XForm toXForm(const QTransform& t)
{
    return {float(t.m11()), float(t.m12()), float(t.m21()), float(t.m22()), float(t.dx()),
            float(t.dy())};
}

Player::Player(DeviceContext& dc, const EmfHeader& header, const QTransform& frameToTarget)
    : m_dc(dc), m_header(header), m_frameToTarget(frameToTarget)
{
    m_entryWorld = toQTransform(dc.worldTransform());
    m_entryDevice = dc.logicalToDevice();
    m_entryClip = Region::createEmpty();
    if (dc.getClipRegion(*m_entryClip) != 1)
        m_entryClip.reset();
    m_entryLevel = dc.save();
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
    if (rec.type == EMR_EOF)
        return false;
    if (playState(rec) || playObject(rec))
        return true;
    playDrawing(rec);
    return true;
}

QTransform Player::pageTransform() const
{
    double sx = 1, sy = 1;
    const double ppmX = pixelsPerMm(m_header.device.cx, m_header.millimeters.cx);
    const double ppmY = pixelsPerMm(m_header.device.cy, m_header.millimeters.cy);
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
        if (m_map.mapMode == MM_ISOTROPIC) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(s, sx);
            sy = std::copysign(s, sy);
        }
        break;
    default:
        break;
    }
    return QTransform(sx, 0, 0, sy, m_map.vpOrgX - m_map.winOrgX * sx, m_map.vpOrgY - m_map.winOrgY * sy);
}

void Player::applyTransform()
{
    const QTransform t = m_map.world * pageTransform() * m_frameToTarget * m_entryWorld;
    m_drawable = finite(t) && t.isInvertible() && m_dc.setWorldTransform(toXForm(t));
}

bool Player::onDevice(std::initializer_list<QPointF> logical) const
{
    if (!m_drawable)
        return false;
    const QTransform t = m_dc.logicalToDevice();
    for (const QPointF& p : logical) {
        if (!(std::abs(p.x()) <= kLogicalLimit) || !(std::abs(p.y()) <= kLogicalLimit))
            return false;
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
        if (std::abs(double(p.x)) > kLogicalLimit || std::abs(double(p.y)) > kLogicalLimit)
            return false;
        const QPointF d = t.map(QPointF(p.x, p.y));
        if (!(std::abs(d.x()) <= kDeviceLimit) || !(std::abs(d.y()) <= kDeviceLimit))
            return false;
    }
    return true;
}

bool Player::playState(const EmfRecord& rec)
{
    const std::uint32_t v = rec.u32(8);
    switch (rec.type) {
    case EMR_HEADER:
    case EMR_GDICOMMENT:
    case EMR_SETBRUSHORGEX:
    case EMR_SETMAPPERFLAGS:
        return true;
    case EMR_SETBKMODE: m_dc.setBkMode(int(v)); return true;
    case EMR_SETPOLYFILLMODE: m_dc.setPolyFillMode(int(v)); return true;
    case EMR_SETROP2: m_dc.setROP2(int(v)); return true;
    case EMR_SETSTRETCHBLTMODE: m_dc.setStretchBltMode(int(v)); return true;
    case EMR_SETTEXTALIGN: m_dc.setTextAlign(v); return true;
    case EMR_SETTEXTCOLOR: m_dc.setTextColor(v & 0x00FFFFFF); return true;
    case EMR_SETBKCOLOR: m_dc.setBkColor(v & 0x00FFFFFF); return true;
    case EMR_SETARCDIRECTION: m_dc.setArcDirection(int(v)); return true;
    case EMR_SETMITERLIMIT: m_dc.setMiterLimit(float(v)); return true;
    case EMR_SETMAPMODE:
        if (v >= MM_TEXT && v <= MM_ANISOTROPIC)
            m_map.mapMode = int(v);
        break;
    case EMR_SETWINDOWORGEX:
        m_map.winOrgX = rec.i32(8);
        m_map.winOrgY = rec.i32(12);
        break;
    case EMR_SETWINDOWEXTEX:
        if (rec.i32(8) == 0 || rec.i32(12) == 0)
            return true;
        m_map.winExtX = rec.i32(8);
        m_map.winExtY = rec.i32(12);
        break;
    case EMR_SETVIEWPORTORGEX:
        m_map.vpOrgX = rec.i32(8);
        m_map.vpOrgY = rec.i32(12);
        break;
    case EMR_SETVIEWPORTEXTEX:
        if (rec.i32(8) == 0 || rec.i32(12) == 0)
            return true;
        m_map.vpExtX = rec.i32(8);
        m_map.vpExtY = rec.i32(12);
        break;
    case EMR_SCALEWINDOWEXTEX:
    case EMR_SCALEVIEWPORTEXTEX: {
        const double xNum = rec.i32(8), xDen = rec.i32(12), yNum = rec.i32(16), yDen = rec.i32(20);
        if (xDen == 0 || yDen == 0 || xNum == 0 || yNum == 0)
            return true;
        double& ex = rec.type == EMR_SCALEWINDOWEXTEX ? m_map.winExtX : m_map.vpExtX;
        double& ey = rec.type == EMR_SCALEWINDOWEXTEX ? m_map.winExtY : m_map.vpExtY;
        ex = std::trunc(ex * xNum / xDen);
        ey = std::trunc(ey * yNum / yDen);
        if (ex == 0)
            ex = 1;
        if (ey == 0)
            ey = 1;
        break;
    }
    case EMR_SETWORLDTRANSFORM:
        m_map.world = toQTransform(readXForm(rec, 8));
        break;
    case EMR_MODIFYWORLDTRANSFORM: {
        const QTransform x = toQTransform(readXForm(rec, 8));
        switch (rec.u32(32)) {
        case MWT_IDENTITY: m_map.world = QTransform(); break;
        case MWT_LEFTMULTIPLY: m_map.world = x * m_map.world; break;
        case MWT_RIGHTMULTIPLY: m_map.world = m_map.world * x; break;
        default: return true;
        }
        break;
    }
    case EMR_SAVEDC:
        m_saved.push_back(m_map);
        m_dc.save();
        return true;
    case EMR_RESTOREDC: {
        // Only levels this metafile saved can be restored; the caller's stay.
        const std::int32_t rel = rec.i32(8);
        if (rel >= 0 || std::uint64_t(-std::int64_t(rel)) > m_saved.size())
            return true;
        const std::size_t keep = m_saved.size() - std::size_t(-std::int64_t(rel));
        m_map = m_saved[keep];
        m_saved.resize(keep);
        m_dc.restore(rel);
        break;
    }
    case EMR_INTERSECTCLIPRECT:
    case EMR_EXCLUDECLIPRECT: {
        if (!m_drawable)
            return true;
        // A clip reaching beyond the device limit ends at it: what lies
        // beyond is never drawn anyway.
        const win::Rect given = rec.rect(8);
        const QTransform toDevice = m_dc.logicalToDevice();
        const QRectF device = toDevice.mapRect(QRectF(QPointF(given.left, given.top), QPointF(given.right, given.bottom)));
        const QRectF limit(QPointF(-kDeviceLimit, -kDeviceLimit), QPointF(kDeviceLimit, kDeviceLimit));
        const QRectF logical = toDevice.inverted().mapRect(device.intersected(limit));
        const win::Rect r = device.intersects(limit) && !logical.isEmpty()
            ? win::Rect{toInt(logical.left()), toInt(logical.top()), toInt(logical.right()), toInt(logical.bottom())}
            : win::Rect{};
        if (rec.type == EMR_INTERSECTCLIPRECT)
            m_dc.intersectClipRect(r.left, r.top, r.right, r.bottom);
        else
            m_dc.excludeClipRect(r.left, r.top, r.right, r.bottom);
        return true;
    }
    case EMR_OFFSETCLIPRGN: {
        // Logical units of the record, device pixels of the clip.
        const QPointF o = m_dc.logicalToDevice().map(QPointF(rec.i32(8), rec.i32(12)));
        const QPointF z = m_dc.logicalToDevice().map(QPointF(0, 0));
        m_dc.offsetClipRegion(int(std::lround(o.x() - z.x())), int(std::lround(o.y() - z.y())));
        return true;
    }
    case EMR_EXTSELECTCLIPRGN: {
        const std::uint32_t size = rec.u32(8);
        const int mode = rec.i32(12);
        if (size == 0) {
            if (mode == RGN_COPY)
                selectClip(nullptr, RGN_COPY);
            return true;
        }
        if (const std::unique_ptr<Region> r = region(rec, 16, size))
            selectClip(r.get(), mode);
        return true;
    }
    case EMR_SELECTCLIPPATH:
        m_dc.selectClipPath(int(v));
        if (m_entryClip)
            m_dc.selectClipRegion(m_entryClip.get(), RGN_AND);
        return true;
    default:
        return false;
    }
    applyTransform();
    return true;
}

void Player::selectClip(const Region* r, int mode)
{
    if (mode == RGN_COPY && !r) {
        m_dc.selectClipRegion(m_entryClip.get(), RGN_COPY);
        return;
    }
    m_dc.selectClipRegion(r, mode);
    // The caller's clip bounds everything the metafile draws.
    if (m_entryClip)
        m_dc.selectClipRegion(m_entryClip.get(), RGN_AND);
}

std::unique_ptr<Region> Player::region(const EmfRecord& rec, std::uint64_t offset, std::uint64_t size) const
{
    // RGNDATA ([MS-EMF] 2.2.24): a 32-byte header with the rectangle count,
    // then the rectangles in reference-device units.
    constexpr std::uint64_t kHeader = 32;
    if (size < kHeader || !rec.fits(offset, size))
        return nullptr;
    const std::uint64_t count = rec.u32(offset + 8);
    if (count > (size - kHeader) / 16)
        return nullptr;
    const QTransform toDevice = m_frameToTarget * m_entryWorld * m_entryDevice;
    QRegion out;
    for (std::uint64_t i = 0; i < count; ++i) {
        const win::Rect r = rec.rect(offset + kHeader + 16 * i);
        const QRectF f = toDevice.mapRect(QRectF(QPointF(r.left, r.top), QPointF(r.right, r.bottom)));
        if (!(std::abs(f.left()) <= kDeviceLimit && std::abs(f.right()) <= kDeviceLimit
              && std::abs(f.top()) <= kDeviceLimit && std::abs(f.bottom()) <= kDeviceLimit))
            return nullptr;
        out += QRect(QPoint(int(std::lround(f.left())), int(std::lround(f.top()))),
                     QPoint(int(std::lround(f.right())) - 1, int(std::lround(f.bottom())) - 1));
    }
    return Region::fromQRegion(out);
}

int Player::penWidth(std::int64_t logical) const
{
    // Pens wider than the device limit in the mapping they are made under
    // are narrowed to it: wider strokes only cost time.
    const QTransform t = m_dc.logicalToDevice();
    const double scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    double limit = kMaxLogicalSize;
    if (scale > 0)
        limit = std::min(limit, kMaxPenWidth / scale);
    return int(std::clamp(double(logical), 0.0, std::max(1.0, limit)));
}

void Player::store(std::uint32_t index, std::unique_ptr<Object> obj)
{
    // Writers that count their handles wrong are met halfway: the table
    // grows, within the 16-bit count the header can hold.
    if (index == 0 || index >= kMaxHandles)
        return;
    if (index >= m_handles.size())
        m_handles.resize(std::size_t(index) + 1);
    m_handles[index] = std::move(obj);
}

Object* Player::object(std::uint32_t index) const
{
    if (index & kEmfStockObject)
        return stockObject(int(index & ~kEmfStockObject));
    return index < m_handles.size() ? m_handles[index].get() : nullptr;
}

bool Player::playObject(const EmfRecord& rec)
{
    const std::uint32_t index = rec.u32(8);
    switch (rec.type) {
    case EMR_SELECTOBJECT:
        if (Object* o = object(index))
            m_dc.selectObject(o);
        return true;
    case EMR_DELETEOBJECT:
        if (!(index & kEmfStockObject))
            store(index, nullptr);
        return true;
    case EMR_SELECTPALETTE:
        if (Object* o = object(index); o && o->kind() == ObjectKind::Palette)
            m_dc.selectPalette(static_cast<Palette*>(o));
        return true;
    case EMR_REALIZEPALETTE:
    case EMR_SETPALETTEENTRIES:
    case EMR_RESIZEPALETTE:
        return true;
    case EMR_CREATEPEN: {
        LogPen lp;
        lp.style = rec.u32(12);
        lp.width = {penWidth(rec.i32(16)), 0};
        lp.color = rec.u32(24) & 0x00FFFFFF;
        store(index, Pen::createIndirect(lp));
        return true;
    }
    case EMR_EXTCREATEPEN: {
        // LogPenEx at offset 28: style, width, brush style, colour, hatch,
        // then the dash entries.
        const std::uint32_t style = rec.u32(28);
        const std::uint32_t width = rec.u32(32);
        const std::uint32_t brushStyle = rec.u32(36);
        const COLORREF color = rec.u32(40) & 0x00FFFFFF;
        const std::uint64_t entries = rec.u32(48);
        std::vector<std::uint32_t> dashes;
        if (rec.fits(52, entries * 4))
            for (std::uint64_t i = 0; i < entries; ++i)
                dashes.push_back(rec.u32(52 + 4 * i));
        const unsigned finalStyle = brushStyle == BS_NULL ? PS_NULL : style;
        store(index, Pen::createExtended(finalStyle, penWidth(std::int64_t(width)), color,
                                         dashes.empty() ? nullptr : dashes.data(), int(dashes.size())));
        return true;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        LogBrush lb;
        lb.style = rec.u32(12);
        lb.color = rec.u32(16) & 0x00FFFFFF;
        lb.hatch = rec.i32(20);
        store(index, Brush::createIndirect(lb));
        return true;
    }
    case EMR_CREATEDIBPATTERNBRUSHPT:
    case EMR_CREATEMONOBRUSH:
        store(index, dibBrush(rec));
        return true;
    case EMR_EXTCREATEFONTINDIRECTW: {
        LogFont f;
        f.lfHeight = std::clamp(rec.i32(12), -kMaxLogicalSize, kMaxLogicalSize);
        f.lfWidth = std::clamp(rec.i32(16), -kMaxLogicalSize, kMaxLogicalSize);
        f.lfEscapement = rec.i32(20);
        f.lfOrientation = rec.i32(24);
        f.lfWeight = rec.i32(28);
        if (rec.fits(kFontFlags, kLogFontFlagBytes))
            std::memcpy(&f.lfItalic, rec.data + kFontFlags, kLogFontFlagBytes);
        QString face;
        for (std::uint64_t i = 0; i < 32; ++i) {
            const std::uint16_t c = rec.u16(kFontFace + 2 * i);
            if (c == 0)
                break;
            face.append(QChar(char16_t(c)));
        }
        const std::string ansi = win::fromUnicodeLossy(face).substr(0, 31);
        std::memcpy(f.lfFaceName, ansi.data(), ansi.size());
        store(index, Font::create(f));
        return true;
    }
    case EMR_CREATEPALETTE: {
        const std::uint64_t count = rec.u16(14);
        if (count == 0 || !rec.fits(16, count * 4))
            return true;
        std::vector<PaletteEntry> entries;
        for (std::uint64_t i = 0; i < count; ++i) {
            // LOGPALETTEENTRY: reserved, blue, green, red as stored.
            const std::uint32_t e = rec.u32(16 + 4 * i);
            entries.push_back({std::uint8_t(e >> 24), std::uint8_t(e >> 16), std::uint8_t(e >> 8), 0});
        }
        store(index, Palette::create(entries.data(), int(entries.size())));
        return true;
    }
    default:
        return false;
    }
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
    double left = header->frame.left * ppmX / 100, right = header->frame.right * ppmX / 100;
    double top = header->frame.top * ppmY / 100, bottom = header->frame.bottom * ppmY / 100;
    if (right - left <= 0 || bottom - top <= 0) {
        left = header->bounds.left;
        top = header->bounds.top;
        right = header->bounds.right + 1.0;
        bottom = header->bounds.bottom + 1.0;
    }
    if (!(right - left > 0) || !(bottom - top > 0) || rect.width() == 0 || rect.height() == 0)
        return false;
    const double sx = rect.width() / (right - left);
    const double sy = rect.height() / (bottom - top);
    const QTransform frameToTarget(sx, 0, 0, sy, rect.left - left * sx, rect.top - top * sy);

    try {
        emfplay::Player player(dc, *header, frameToTarget);
        forEachEmfRecord(data, size, [&](const EmfRecord& rec) { return player.play(rec); });
    } catch (const std::bad_alloc&) {
        // What was drawn stays; the rest of the picture is given up.
    }
    return true;
}

} // namespace gdi
