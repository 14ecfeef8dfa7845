// Draw dispatch, hit test and the shapes of CGraphicObject.

#include "model/GraphicObject.h"
#include "model/render/DrawScope.h"

#include <utility>

namespace model {

using render::ScopedBrush;
using render::ScopedPen;

namespace {

// One polyline through the points, each segment without its end point.
void strokePath(gdi::DeviceContext& dc, COLORREF color, std::initializer_list<win::Point> points)
{
    ScopedPen pen(dc, gdi::PS_SOLID, color);
    auto it = points.begin();
    dc.moveTo(it->x, it->y);
    for (++it; it != points.end(); ++it)
        dc.lineTo(it->x, it->y);
}

// The pen of a circle's or polygon's outline: the border colour when flat,
// white under a raised or sunken ring, the fill colour when borderless.
COLORREF outlineColor(const CGraphicObject& object)
{
    switch (object.m_nStyle) {
    case 0:
        return object.m_crColour[1];
    case 1:
    case 2:
        return render::kWhite;
    default:
        return object.m_crColour[0];
    }
}

// Stored rectangles and points may hold any int32, while the drawers add
// insets, offsets and sizes to them and the cost of a shape grows with its
// extent. Coordinates are therefore held to the platform's old 16-bit range,
// far beyond any page: an object reaching outside it is not drawn.
constexpr std::int32_t kMaxDrawCoordinate = 32767;
// A paragraph costs what its text does, not what its box covers: the box is
// cut to 65535 pixels and only the lines in it are drawn. It is held only
// where the sums of its layout (a box, a strip, a line up to 2^30 pixels
// wide) stay within an int.
constexpr std::int32_t kMaxParagraphCoordinate = 1 << 29;

bool drawable(const win::Rect& r, std::int32_t limit)
{
    for (const std::int32_t v : {r.left, r.top, r.right, r.bottom}) {
        if (v < -limit || v > limit)
            return false;
    }
    return true;
}

} // namespace

int CGraphicObject::Draw(gdi::DeviceContext* dc, int editing, int force)
{
    if (!dc)
        return 0;
    if ((m_bHidden || !m_bShown) && !force)
        return 0;
    if (!drawable(m_rect, m_nKind == KIND_PARAGRAPH ? kMaxParagraphCoordinate : kMaxDrawCoordinate))
        return 0;
    switch (m_nKind) {
    case KIND_TEXT:
        return DrawTextObject(dc);
    case KIND_RECTANGLE:
        return DrawRectangle(dc);
    case KIND_BITMAP:
        if (m_bAlpha)
            return DrawBitmapAlpha(dc);
        if (m_bTransparent[0])
            return DrawBitmapKeyed(dc);
        return DrawBitmap(dc);
    case KIND_HOTSPOT:
        return editing ? DrawHotSpot(dc) : 0;
    case KIND_BITMAPBUTTON:
        return DrawBitmapButton(dc);
    case KIND_LINE:
        return DrawLine(dc);
    case KIND_CIRCLE:
        return DrawCircle(dc);
    case KIND_TEXTBUTTON:
        return DrawTextButton(dc);
    case KIND_VIDEO:
        return DrawVideo(dc, editing);
    case KIND_POLYGON:
        return DrawPolygon(dc);
    case KIND_METAFILE:
        return DrawMetafile(dc);
    case KIND_PARAGRAPH:
        return DrawParagraph(dc);
    default:
        // Groups and the codes no object gets are never drawn.
        return 0;
    }
}

int CGraphicObject::HitTest(int x, int y, int margin) const
{
    const win::Rect r = m_rect.normalized();
    // 64 bits: a stored rectangle near the int32 limits must not wrap.
    const std::int64_t left = std::int64_t(r.left) - margin;
    const std::int64_t top = std::int64_t(r.top) - margin;
    const std::int64_t right = std::int64_t(r.right) + margin;
    const std::int64_t bottom = std::int64_t(r.bottom) + margin;
    return x >= left && x < right && y >= top && y < bottom ? 1 : 0;
}

int CGraphicObject::IntersectsClipBox(gdi::DeviceContext* dc, int x, int y, int width, int height)
{
    if (!dc || width <= 0 || height <= 0)
        return 0;
    win::Rect clip;
    if (dc->clipBox(&clip) == gdi::REGION_ERROR)
        return 0;
    const win::Rect area{x, y, int(std::min<std::int64_t>(std::int64_t(x) + width, INT32_MAX)),
                         int(std::min<std::int64_t>(std::int64_t(y) + height, INT32_MAX))};
    return area.intersected(clip).isEmpty() ? 0 : 1;
}

int CGraphicObject::DrawRectangle(gdi::DeviceContext* dc)
{
    const win::Rect& r = m_rect;
    render::fillSolid(*dc, r, m_crColour[0]);
    const int l = r.left, t = r.top, rt = r.right, b = r.bottom;
    switch (m_nStyle) {
    case 0:
        strokePath(*dc, m_crColour[1], {{l, t}, {rt, t}, {rt, b}, {l, b}, {l, t}});
        break;
    case 1:
    case 2: {
        const bool raised = m_nStyle == 1;
        // Outer and inner light edges, then outer and inner dark edges.
        strokePath(*dc, raised ? render::kLightGrey : render::kBlack, {{l, b}, {l, t}, {rt, t}});
        strokePath(*dc, raised ? render::kWhite : render::kLightGrey, {{l + 1, b}, {l + 1, t + 1}, {rt - 1, t + 1}});
        strokePath(*dc, raised ? render::kBlack : render::kDarkGrey, {{rt, t}, {rt, b}, {l, b}});
        strokePath(*dc, raised ? render::kDarkGrey : render::kWhite,
                   {{rt - 1, t + 1}, {rt - 1, b - 1}, {l - 1, b - 1}});
        break;
    }
    default:
        break;
    }
    return 1;
}

int CGraphicObject::DrawCircle(gdi::DeviceContext* dc)
{
    const win::Rect& r = m_rect;
    ScopedBrush brush(*dc, m_crColour[0]);
    {
        ScopedPen pen(*dc, gdi::PS_SOLID, outlineColor(*this));
        dc->ellipse(r.left, r.top, r.right, r.bottom);
    }
    if (m_nStyle != 1 && m_nStyle != 2)
        return 1;
    const bool raised = m_nStyle == 1;
    const COLORREF rings[3] = {raised ? render::kBlack : render::kWhite, render::kLightGrey,
                               raised ? render::kWhite : render::kBlack};
    for (int inset = 0; inset < 3; ++inset) {
        ScopedPen pen(*dc, gdi::PS_SOLID, rings[inset]);
        dc->ellipse(r.left + inset, r.top + inset, r.right - inset, r.bottom - inset);
    }
    return 1;
}

int CGraphicObject::DrawPolygon(gdi::DeviceContext* dc)
{
    if (m_points.empty())
        return 0;
    std::vector<win::Point> points(m_points);
    for (auto& p : points) {
        p.x = render::addClamped(p.x, m_rect.left);
        p.y = render::addClamped(p.y, m_rect.top);
        // The same bound as for rectangles.
        if (!drawable({p.x, p.y, p.x, p.y}, kMaxDrawCoordinate))
            return 0;
    }
    ScopedBrush brush(*dc, m_crColour[0]);
    ScopedPen pen(*dc, gdi::PS_SOLID, outlineColor(*this));
    return dc->polygon(points.data(), int(points.size())) ? 1 : 0;
}

int CGraphicObject::DrawLine(gdi::DeviceContext* dc)
{
    const win::Rect& r = m_rect;
    if (m_nVariant == 0)
        strokePath(*dc, m_crColour[0], {{r.left + 4, r.top + 4}, {r.right - 4, r.bottom - 4}});
    else
        strokePath(*dc, m_crColour[0], {{r.left + 4, r.bottom - 4}, {r.right - 4, r.top + 4}});
    return 1;
}

int CGraphicObject::DrawHotSpot(gdi::DeviceContext* dc)
{
    const int l = m_rect.left, t = m_rect.top, r = m_rect.right, b = m_rect.bottom;
    constexpr int arm = 10;
    ScopedPen pen(*dc, gdi::PS_DOT, render::kDarkGrey);
    const win::Point brackets[4][3] = {
        {{l, t + arm}, {l, t}, {l + arm, t}},
        {{r - arm, b}, {r, b}, {r, b - arm}},
        {{r - arm, t}, {r, t}, {r, t + arm}},
        {{l, b - arm}, {l, b}, {l + arm, b}},
    };
    for (const auto& bracket : brackets) {
        dc->moveTo(bracket[0].x, bracket[0].y);
        dc->lineTo(bracket[1].x, bracket[1].y);
        dc->lineTo(bracket[2].x, bracket[2].y);
    }
    return 1;
}

} // namespace model
