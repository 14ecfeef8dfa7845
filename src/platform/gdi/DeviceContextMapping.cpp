// Coordinate mapping and clipping of the device context.

#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Painting.h"
#include "platform/gdi/Region.h"

#include <cmath>
#include <limits>
#include <cstdlib>

namespace gdi {

namespace {

// Logical units per inch of the fixed map modes; 0 for the others.
int unitsPerInch(int mode)
{
    // An inch is 25.4 mm, so 254 units make one unit a tenth of a millimetre. The 0 for other
    // modes also serves as the "not fixed" answer in updateFixedExtents.
    switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
    }
}

bool isScalable(int mode)
{
    return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC;
}

// Halves always go upwards, 2.5 to 3 and -2.5 to -2, so rounding does not change direction at
// zero. The clamp comes before the cast because converting an out-of-range double to int is
// undefined.
int roundToInt(double v)
{
    constexpr double kLimit = 1 << 30;
    return int(std::floor(std::clamp(v, -kLimit, kLimit) + 0.5));
}

// Offsets from files may push an origin past the int range; it stops at
// the edge instead of wrapping round.
int saturated(std::int64_t v)
{
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Derives both extents from the map mode; the scalable modes fall through and keep what they have.
// At 96 dpi MM_LOMETRIC maps 254 units to 96 pixels, and the negative height makes y grow upwards.
void DeviceContext::updateFixedExtents()
{
    const int mode = m_state.mapMode;
    if (mode == MM_TEXT) {
        m_state.windowExt = {1, 1};
        m_state.viewportExt = {1, 1};
    } else if (const int units = unitsPerInch(mode)) {
        m_state.windowExt = {units, units};
        m_state.viewportExt = {m_dpi, -m_dpi};
    }
}

int DeviceContext::setMapMode(int mode)
{
    // Relies on the mode constants being consecutive. A refused mode returns 0 and leaves the
    // state alone.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = std::exchange(m_state.mapMode, mode);
    // MM_ANISOTROPIC inherits the extents of the previous mode, and a switch between the two
    // scalable modes keeps them as well.
    if (!isScalable(mode))
        updateFixedExtents();
    else if (mode == MM_ISOTROPIC && previous != MM_ISOTROPIC && previous != MM_ANISOTROPIC) {
        // The platform starts isotropic mapping at a metric scale.
        m_state.windowExt = {254, 254};
        m_state.viewportExt = {m_dpi, -m_dpi};
    }
    return previous;
}

win::Point DeviceContext::setWindowOrg(int x, int y)
{
    return std::exchange(m_state.windowOrg, win::Point{x, y});
}

win::Point DeviceContext::offsetWindowOrg(int dx, int dy)
{
    const win::Point previous = m_state.windowOrg;
    // The sum is formed in 64 bits, because adding two ints first would overflow before the clamp
    // could act.
    m_state.windowOrg = {saturated(std::int64_t(previous.x) + dx), saturated(std::int64_t(previous.y) + dy)};
    return previous;
}

win::Point DeviceContext::setViewportOrg(int x, int y)
{
    return std::exchange(m_state.viewportOrg, win::Point{x, y});
}

win::Point DeviceContext::offsetViewportOrg(int dx, int dy)
{
    const win::Point previous = m_state.viewportOrg;
    m_state.viewportOrg = {saturated(std::int64_t(previous.x) + dx), saturated(std::int64_t(previous.y) + dy)};
    return previous;
}

namespace {

// Shrinks one viewport axis so that both axes map with the same scale.
void makeIsotropic(win::Size& window, win::Size& viewport)
{
    // A zero extent has no usable scale and would divide by zero or collapse the other axis.
    if (window.cx == 0 || window.cy == 0 || viewport.cx == 0 || viewport.cy == 0)
        return;
    const double sx = std::abs(double(viewport.cx) / window.cx);
    const double sy = std::abs(double(viewport.cy) / window.cy);
    if (sx < sy) {
        const int cy = roundToInt(sx * std::abs(double(window.cy)));
        viewport.cy = viewport.cy < 0 ? -cy : cy;
    } else if (sy < sx) {
        const int cx = roundToInt(sy * std::abs(double(window.cx)));
        viewport.cx = viewport.cx < 0 ? -cx : cx;
    }
}

} // namespace

win::Size DeviceContext::setWindowExt(int cx, int cy)
{
    // The old extents are returned whether or not the new ones are accepted, so the result does
    // not tell a refusal from a success.
    const win::Size previous = m_state.windowExt;
    if (!isScalable(m_state.mapMode) || cx == 0 || cy == 0)
        return previous;
    m_state.windowExt = {cx, cy};
    // This overwrites the stored viewport extents, and the size asked for earlier is not
    // remembered. In isotropic mode callers should therefore set the window first and the viewport
    // second.
    if (m_state.mapMode == MM_ISOTROPIC)
        makeIsotropic(m_state.windowExt, m_state.viewportExt);
    return previous;
}

win::Size DeviceContext::setViewportExt(int cx, int cy)
{
    const win::Size previous = m_state.viewportExt;
    if (!isScalable(m_state.mapMode) || cx == 0 || cy == 0)
        return previous;
    m_state.viewportExt = {cx, cy};
    if (m_state.mapMode == MM_ISOTROPIC)
        makeIsotropic(m_state.windowExt, m_state.viewportExt);
    return previous;
}

win::Size DeviceContext::scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    const win::Size previous = m_state.windowExt;
    if (xDenom == 0 || yDenom == 0)
        return previous;
    // Multiplying before dividing keeps precision: 5 * 3 / 2 gives 7, while 3 / 2 taken first
    // would give 5. Going through setWindowExt applies its mode check and refuses an extent that
    // was truncated to zero.
    setWindowExt(int(std::int64_t(previous.cx) * xNum / xDenom), int(std::int64_t(previous.cy) * yNum / yDenom));
    return previous;
}

win::Size DeviceContext::scaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    const win::Size previous = m_state.viewportExt;
    if (xDenom == 0 || yDenom == 0)
        return previous;
    setViewportExt(int(std::int64_t(previous.cx) * xNum / xDenom), int(std::int64_t(previous.cy) * yNum / yDenom));
    return previous;
}

bool DeviceContext::setWorldTransform(const XForm& xform)
{
    // A zero determinant means the matrix has no inverse, which dpToLp needs. A refused transform
    // leaves the current one in place.
    const double det = double(xform.m11) * xform.m22 - double(xform.m12) * xform.m21;
    if (!std::isfinite(det) || det == 0 || !std::isfinite(xform.dx) || !std::isfinite(xform.dy))
        return false;
    m_state.world = xform;
    return true;
}

bool DeviceContext::modifyWorldTransform(const XForm& xform, int mode)
{
    // QTransform treats points as row vectors, so the left factor of a product acts first:
    // MWT_LEFTMULTIPLY applies the new transform before the existing one, MWT_RIGHTMULTIPLY after
    // it.
    auto toQt = [](const XForm& x) { return QTransform(x.m11, x.m12, x.m21, x.m22, x.dx, x.dy); };
    QTransform result;
    switch (mode) {
    case MWT_IDENTITY: m_state.world = XForm{}; return true;
    case MWT_LEFTMULTIPLY: result = toQt(xform) * toQt(m_state.world); break;
    case MWT_RIGHTMULTIPLY: result = toQt(m_state.world) * toQt(xform); break;
    default: return false;
    }
    // The product can overflow or lose its inverse when narrowed to float, so it passes the same
    // checks as a transform set directly.
    return setWorldTransform(XForm{float(result.m11()), float(result.m12()), float(result.m21()),
                                   float(result.m22()), float(result.dx()), float(result.dy())});
}

QTransform DeviceContext::logicalToDevice() const
{
    const State& s = m_state;
    // Each axis works out as viewportOrg + (x - windowOrg) * scale. With window origin 100,
    // viewport origin 10 and a scale of 2, x = 130 lands on 70. A zero window extent counts as
    // scale 1 to avoid the division.
    const double sx = s.windowExt.cx ? double(s.viewportExt.cx) / s.windowExt.cx : 1.0;
    const double sy = s.windowExt.cy ? double(s.viewportExt.cy) / s.windowExt.cy : 1.0;
    const QTransform page(sx, 0, 0, sy, s.viewportOrg.x - s.windowOrg.x * sx, s.viewportOrg.y - s.windowOrg.y * sy);
    const QTransform world(s.world.m11, s.world.m12, s.world.m21, s.world.m22, s.world.dx, s.world.dy);
    // The world transform acts first and the page mapping second; swapping the factors would apply
    // the world offsets in device pixels.
    return world * page;
}

void DeviceContext::lpToDp(win::Point* points, int count) const
{
    // The transform is built once for the whole array. A null array or a count of zero or less
    // does nothing.
    const QTransform t = logicalToDevice();
    for (int i = 0; points && i < count; ++i) {
        const QPointF p = t.map(QPointF(points[i].x, points[i].y));
        points[i] = {roundToInt(p.x()), roundToInt(p.y())};
    }
}

void DeviceContext::dpToLp(win::Point* points, int count) const
{
    bool invertible = false;
    const QTransform t = logicalToDevice().inverted(&invertible);
    // Without an inverse the points keep their device values, and the caller is not told.
    if (!invertible)
        return;
    for (int i = 0; points && i < count; ++i) {
        const QPointF p = t.map(QPointF(points[i].x, points[i].y));
        points[i] = {roundToInt(p.x()), roundToInt(p.y())};
    }
}

// Reports the effective clip in logical units; an empty clip gives an all-zero rectangle, and a
// null `rect` asks for the region kind alone.
int DeviceContext::clipBox(win::Rect* rect) const
{
    const QRegion clip = painting::effectiveClip(*this);
    const QRect box = clip.boundingRect();
    if (rect) {
        *rect = {};
        if (!clip.isEmpty()) {
            // QRect::right() and bottom() name the last pixel inside, so the exclusive edges are
            // computed from the size. Mapping back may swap the corners when an axis is flipped,
            // hence the normalising.
            win::Point corners[2] = {{box.left(), box.top()}, {box.left() + box.width(), box.top() + box.height()}};
            dpToLp(corners, 2);
            *rect = win::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y}.normalized();
        }
    }
    return regionKindOf(clip);
}

namespace {

// Turns a logical rectangle into device pixels with the mapping of this moment. The clip is stored
// in that form, so later changes of origin or extents do not move it.
QRect deviceRectOf(const DeviceContext& dc, int left, int top, int right, int bottom)
{
    win::Point corners[2] = {{left, top}, {right, bottom}};
    dc.lpToDp(corners, 2);
    return boundedRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

} // namespace

int DeviceContext::intersectClipRect(int left, int top, int right, int bottom)
{
    const QRegion rect(deviceRectOf(*this, left, top, right, bottom));
    // With no clip set there is nothing to intersect with, and the rectangle becomes the clip
    // itself. drawText narrows the clip through here and then puts back both `clip` and `hasClip`,
    // which must change together.
    m_state.clip = m_state.hasClip ? m_state.clip.intersected(rect) : rect;
    m_state.hasClip = true;
    return regionKindOf(painting::effectiveClip(*this));
}

int DeviceContext::excludeClipRect(int left, int top, int right, int bottom)
{
    const QRegion rect(deviceRectOf(*this, left, top, right, bottom));
    // Subtraction needs an area to cut from, so an unset clip stands for the whole surface.
    const QRegion current = m_state.hasClip ? m_state.clip : QRegion(painting::surfaceRect(*this));
    m_state.clip = current.subtracted(rect);
    m_state.hasClip = true;
    return regionKindOf(painting::effectiveClip(*this));
}

int DeviceContext::selectClipRegion(const Region* region, int mode)
{
    // Copying is the one mode that accepts a null region, and it then removes the clip altogether.
    // That differs from an empty region, which leaves a clip that lets nothing through.
    if (mode == RGN_COPY) {
        m_state.hasClip = region != nullptr;
        m_state.clip = region ? region->qregion() : QRegion();
        return regionKindOf(painting::effectiveClip(*this));
    }
    if (!region)
        return REGION_ERROR;
    const QRegion current = m_state.hasClip ? m_state.clip : QRegion(painting::surfaceRect(*this));
    switch (mode) {
    case RGN_AND: m_state.clip = current.intersected(region->qregion()); break;
    case RGN_OR: m_state.clip = current.united(region->qregion()); break;
    case RGN_XOR: m_state.clip = current.xored(region->qregion()); break;
    case RGN_DIFF: m_state.clip = current.subtracted(region->qregion()); break;
    default: return REGION_ERROR;
    }
    // Set only after a known mode was applied, so the error returns leave both clip fields as they
    // were.
    m_state.hasClip = true;
    return regionKindOf(painting::effectiveClip(*this));
}

int DeviceContext::offsetClipRegion(int dx, int dy)
{
    if (m_state.hasClip) {
        // The offset is a distance, not a position. Mapping the origin too and subtracting it
        // cancels the translation: with a scale of 2 and a viewport origin of 10, a dx of 5 maps
        // to 20 - 10 = 10 pixels.
        win::Point d[2] = {{0, 0}, {dx, dy}};
        lpToDp(d, 2);
        offsetBounded(m_state.clip, std::int64_t(d[1].x) - d[0].x, std::int64_t(d[1].y) - d[0].y);
    }
    return regionKindOf(painting::effectiveClip(*this));
}

int DeviceContext::getClipRegion(Region& region) const
{
    // Returns 0 and leaves `region` untouched when no clip was selected. Otherwise it hands out
    // the stored clip in device pixels, not the effective one that the other queries use.
    if (!m_state.hasClip)
        return 0;
    region.qregion() = m_state.clip;
    return 1;
}

bool DeviceContext::ptVisible(int x, int y) const
{
    const QPoint p = painting::toDevicePixel(*this, x, y);
    return painting::effectiveClip(*this).contains(p);
}

bool DeviceContext::rectVisible(const win::Rect& rect) const
{
    const QRect r = deviceRectOf(*this, rect.left, rect.top, rect.right, rect.bottom);
    // A rectangle that maps to no pixels counts as invisible, wherever it lies.
    return !r.isEmpty() && painting::effectiveClip(*this).intersects(r);
}

} // namespace gdi
