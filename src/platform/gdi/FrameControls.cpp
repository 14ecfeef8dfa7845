/*
 * Draws push buttons, scroll arrows and 3-D edges as solid rectangles on a device context.
 * drawFrameControl checks the type and kind, has buttonFrame paint the frame and face, and lays an
 * arrow on top for scroll controls. Frames are built from rings one pixel thick; each ring shrinks
 * the rectangle it was given, so the next ring or the face fill takes what is left. The order is
 * therefore outer ring, inner ring, face, arrow.
 */
#include "platform/gdi/FrameControls.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColors.h"

#include <algorithm>

namespace gdi {

namespace {

// System colour indexes, not colours: drawRing looks them up with sysColor when it paints.
struct RingColors {
    int topLeft;
    int bottomRight;
};

void fillRow(DeviceContext& dc, int left, int right, int y, COLORREF color)
{
    dc.fillSolidRect({left, y, right, y + 1}, color);
}

void fillColumn(DeviceContext& dc, int x, int top, int bottom, COLORREF color)
{
    dc.fillSolidRect({x, top, x + 1, bottom}, color);
}

// One ring of one pixel on the flagged sides; the bottom-right colour wins
// the two corners the sides share.
void drawRing(DeviceContext& dc, win::Rect& r, RingColors colors, unsigned flags)
{
    // The previous ring may have used up a small rectangle, so every ring checks again before it
    // paints.
    if (r.isEmpty())
        return;
    const COLORREF light = sysColor(colors.topLeft);
    const COLORREF dark = sysColor(colors.bottomRight);
    // Light sides go first so that the dark ones overwrite the shared corners. For {0, 0, 10, 10}
    // with all four sides, pixels (9, 0) and (0, 9) end up dark and r becomes {1, 1, 9, 9}.
    if (flags & BF_TOP)
        fillRow(dc, r.left, r.right, r.top, light);
    if (flags & BF_LEFT)
        fillColumn(dc, r.left, r.top, r.bottom, light);
    if (flags & BF_BOTTOM)
        fillRow(dc, r.left, r.right, r.bottom - 1, dark);
    if (flags & BF_RIGHT)
        fillColumn(dc, r.right - 1, r.top, r.bottom, dark);
    // Only flagged sides move in, so a later fill reaches right up to an edge that was left out.
    if (flags & BF_LEFT)
        ++r.left;
    if (flags & BF_TOP)
        ++r.top;
    if (flags & BF_RIGHT)
        --r.right;
    if (flags & BF_BOTTOM)
        --r.bottom;
}

// The raised bit wins if both outer bits are set. BF_SOFT trades the lighter colour with the inner
// ring: a raised edge has COLOR_3DLIGHT outside and COLOR_3DHIGHLIGHT inside, a soft one the
// reverse.
RingColors outerColors(unsigned edge, unsigned flags)
{
    const bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDOUTER)
        return {soft ? COLOR_3DHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return {soft ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHIGHLIGHT};
}

RingColors innerColors(unsigned edge, unsigned flags)
{
    const bool soft = flags & BF_SOFT;
    if (edge & BDR_RAISEDINNER)
        return {soft ? COLOR_3DLIGHT : COLOR_3DHIGHLIGHT, COLOR_3DSHADOW};
    return {soft ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

void frame(DeviceContext& dc, win::Rect& r, int colorIndex)
{
    drawRing(dc, r, {colorIndex, colorIndex}, BF_RECT);
}

// The frame of a push button or a scroll arrow; returns the face rectangle.
win::Rect buttonFrame(DeviceContext& dc, const win::Rect& rect, unsigned state)
{
    win::Rect r = rect;
    // The order of the tests sets the priority: mono, flat, then pushed or checked. A flat
    // button's frame looks the same pushed or not.
    if (state & DFCS_MONO) {
        frame(dc, r, COLOR_WINDOWFRAME);
        dc.fillSolidRect(r, sysColor(COLOR_WINDOW));
        return r;
    }
    if (state & DFCS_FLAT) {
        frame(dc, r, COLOR_3DSHADOW);
        dc.fillSolidRect(r, sysColor(COLOR_3DFACE));
        return r;
    }
    if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
        frame(dc, r, COLOR_3DDKSHADOW);
        frame(dc, r, COLOR_3DSHADOW);
        dc.fillSolidRect(r, sysColor(COLOR_3DFACE));
        return r;
    }
    // BF_ADJUST makes drawEdge write the shrunk rectangle back to r; without it the outer
    // rectangle would be returned.
    drawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
    return r;
}

// A filled triangle pointing in the arrow's direction, centred in the box.
void drawArrow(DeviceContext& dc, const win::Rect& box, unsigned kind, int dx, int dy, COLORREF color)
{
    const int w = box.width();
    const int h = box.height();
    const bool vertical = kind == DFCS_SCROLLUP || kind == DFCS_SCROLLDOWN;
    const int size = std::min(w, h);
    // A 16 x 16 box gives a depth of 5 and a widest row of 9 pixels; boxes under 8 pixels still
    // get one pixel. Pointing up, that arrow covers rows 5 to 9 with its tip in column 7.
    const int depth = std::max(1, (size - 6) / 2);
    const int cx = box.left + (w - 1) / 2 + dx;
    const int cy = box.top + (h - 1) / 2 + dy;
    for (int k = 0; k < depth; ++k) {
        // Row (or column) k from the tip has 2k + 1 pixels.
        if (vertical) {
            const int y0 = box.top + (h - depth) / 2 + dy;
            const int y = kind == DFCS_SCROLLUP ? y0 + k : y0 + depth - 1 - k;
            dc.fillSolidRect({cx - k, y, cx + k + 1, y + 1}, color);
        } else {
            const int x0 = box.left + (w - depth) / 2 + dx;
            const int x = kind == DFCS_SCROLLLEFT ? x0 + k : x0 + depth - 1 - k;
            dc.fillSolidRect({x, cy - k, x + 1, cy + k + 1}, color);
        }
    }
}

} // namespace

bool drawEdge(DeviceContext& dc, win::Rect& rect, unsigned edge, unsigned flags)
{
    // The rings shrink this copy; the caller's rect changes only with BF_ADJUST.
    win::Rect r = rect;
    const bool outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    const bool inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    int face = COLOR_3DFACE;
    if (flags & BF_MONO) {
        if (outer)
            drawRing(dc, r, {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME}, flags);
        if (inner)
            drawRing(dc, r, {COLOR_WINDOW, COLOR_WINDOW}, flags);
        face = COLOR_WINDOW;
    } else if (flags & BF_FLAT) {
        if (outer)
            drawRing(dc, r, {COLOR_3DSHADOW, COLOR_3DSHADOW}, flags);
        if (inner)
            drawRing(dc, r, {COLOR_3DFACE, COLOR_3DFACE}, flags);
    } else {
        if (outer)
            drawRing(dc, r, outerColors(edge, flags), flags);
        if (inner)
            drawRing(dc, r, innerColors(edge, flags), flags);
    }
    if ((flags & BF_MIDDLE) && !r.isEmpty())
        dc.fillSolidRect(r, sysColor(face));
    if (flags & BF_ADJUST)
        rect = r;
    return true;
}

bool drawFrameControl(DeviceContext& dc, const win::Rect& rect, unsigned type, unsigned state)
{
    if (rect.isEmpty())
        return false;
    if (type == DFC_BUTTON) {
        // The low five bits hold the kind and must equal DFCS_BUTTONPUSH exactly; the state flags
        // lie above them.
        if ((state & 0x1F) != DFCS_BUTTONPUSH)
            return false;
        buttonFrame(dc, rect, state);
        return true;
    }
    if (type == DFC_SCROLL) {
        const unsigned kind = state & 0x1F;
        if (kind > DFCS_SCROLLRIGHT)
            return false;
        buttonFrame(dc, rect, state);
        const int shift = (state & DFCS_PUSHED) ? 1 : 0;
        if (state & DFCS_INACTIVE) {
            // The highlight copy, one pixel down and right, must come first so that the shadow
            // arrow covers all but its rim, which gives the engraved look.
            drawArrow(dc, rect, kind, shift + 1, shift + 1, sysColor(COLOR_3DHIGHLIGHT));
            drawArrow(dc, rect, kind, shift, shift, sysColor(COLOR_3DSHADOW));
        } else {
            drawArrow(dc, rect, kind, shift, shift, sysColor(COLOR_BTNTEXT));
        }
        return true;
    }
    return false;
}

} // namespace gdi
