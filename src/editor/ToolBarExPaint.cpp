/*
 * Draws the parts of a toolbar from filled rectangles, colours and a button picture. Draw3dRect
 * gives the frames, separators and gripper their relief: light at the top left looks raised,
 * shadow there looks sunken. DrawButton paints face, frame and picture in that order and then, for
 * a disabled button, lets DrawEmbossedImage rework the pixels already there.
 */
#include "editor/ToolBarEx.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <QPainter>

namespace editor {
namespace {

// DSPDxax: the brush where the source is black, the destination elsewhere.
constexpr std::uint32_t kRopDSPDxax = 0x00E20746;

} // namespace

void CToolBarEx::Draw3dRect(gdi::DeviceContext& dc, const win::Rect& r, COLORREF topLeft, COLORREF bottomRight)
{
    const int cx = r.right - r.left;
    const int cy = r.bottom - r.top;
    // The top and left lines stop one pixel short, so the top right and bottom left corners belong
    // to bottomRight. In a 10 x 10 rectangle at 0 the top line covers x 0 to 8.
    dc.fillSolidRect({r.left, r.top, r.left + cx - 1, r.top + 1}, topLeft);
    dc.fillSolidRect({r.left, r.top, r.left + 1, r.top + cy - 1}, topLeft);
    dc.fillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    dc.fillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

void CToolBarEx::DrawButton(gdi::DeviceContext& dc, const win::Rect& rect, const QImage& image,
                            const ButtonState& state, const Colours& colours)
{
    // Also the distance in pixels by which the picture moves right and down when the button is
    // down.
    const int pressed = state.checked || state.pressed ? 1 : 0;
    dc.fillSolidRect(rect, colours.face);
    // Pressed or checked wins over hot, and a disabled button is never raised.
    if (pressed)
        Draw3dRect(dc, rect, colours.shadow, colours.highlight);
    else if (state.hot && state.enabled)
        Draw3dRect(dc, rect, colours.highlight, colours.shadow);
    const int offsetX = (rect.right - rect.left - kImageWidth) / 2;
    const int offsetY = (rect.bottom - rect.top - kImageHeight) / 2;
    if (!image.isNull()) {
        // The painter ends with this block, before DrawEmbossedImage reads the same image.
        QPainter painter(&dc.image());
        painter.drawImage(rect.left + pressed + offsetX, rect.top + pressed + offsetY, image);
    }
    if (!state.enabled)
        DrawEmbossedImage(dc, rect, colours);
}

void CToolBarEx::DrawEmbossedImage(gdi::DeviceContext& dc, const win::Rect& rect, const Colours& colours)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    auto mono = gdi::Bitmap::createMonochrome(width, height);
    auto memory = gdi::DeviceContext::createMemory(&dc);
    gdi::Bitmap* old = memory->selectBitmap(mono.get());
    memory->patBlt(0, 0, width, height, gdi::WHITENESS);
    // Copying colour to monochrome turns pixels of the source's background colour white and all
    // others black. The first pass whitens the face, the second adds the highlight pixels, so
    // black is left where the picture has its darker parts.
    const COLORREF oldBk = dc.setBkColor(colours.face);
    memory->bitBlt(0, 0, width, height, &dc, rect.left, rect.top, gdi::SRCCOPY);
    dc.setBkColor(colours.highlight);
    memory->bitBlt(0, 0, width, height, &dc, rect.left, rect.top, gdi::SRCPAINT);

    // The mask now holds the shape, so the coloured picture can be wiped.
    dc.fillSolidRect(rect, colours.face);
    // Drawn onto colour, black mask pixels take the text colour and white ones the background
    // colour. Black thus becomes all ones, and there the raster operation puts the brush.
    dc.setBkColor(RGB(0, 0, 0));
    const COLORREF oldText = dc.setTextColor(RGB(255, 255, 255));
    // The highlight copy goes first, one pixel down and right; the shadow copy then covers most of
    // it and leaves a lit edge.
    for (const auto& [colour, offset] : {std::pair{colours.highlight, 1}, std::pair{colours.shadow, 0}}) {
        auto brush = gdi::Brush::createSolid(colour);
        gdi::Brush* oldBrush = dc.selectBrush(brush.get());
        dc.bitBlt(rect.left + offset, rect.top + offset, width, height, memory.get(), 0, 0, kRopDSPDxax);
        // The brush must be out of the context before it is destroyed at the end of the pass.
        dc.selectBrush(oldBrush);
    }
    dc.setTextColor(oldText);
    dc.setBkColor(oldBk);
    memory->selectBitmap(old);
}

void CToolBarEx::DrawSeparatorLine(gdi::DeviceContext& dc, const win::Rect& rect, Qt::Orientation orientation,
                                   const Colours& colours)
{
    if (orientation == Qt::Horizontal) {
        if (rect.right - rect.left > kSeparatorWidth)
            return;
        const int middle = (rect.left + rect.right) / 2;
        // Shadow just before the middle and highlight just after it make an etched groove two
        // pixels wide.
        Draw3dRect(dc, {middle - 1, rect.top, middle + 1, rect.bottom}, colours.shadow, colours.highlight);
    } else {
        if (rect.bottom - rect.top > kSeparatorWidth)
            return;
        const int middle = (rect.top + rect.bottom) / 2;
        Draw3dRect(dc, {rect.left, middle - 1, rect.right, middle + 1}, colours.shadow, colours.highlight);
    }
}

void CToolBarEx::DrawGripper(gdi::DeviceContext& dc, const win::Rect& window, Qt::Orientation orientation,
                             const Colours& colours)
{
    // Two raised strips, each three pixels thick, touch each other four pixels inside the window.
    // With left 0 in a horizontal bar they cover x 4 to 6 and 7 to 9.
    win::Rect bar{window.left + 4, window.top + 4, window.right - 4, window.bottom - 4};
    if (orientation == Qt::Horizontal)
        bar.right = bar.left + 3;
    else
        bar.bottom = bar.top + 3;
    Draw3dRect(dc, bar, colours.highlight, colours.shadow);
    if (orientation == Qt::Horizontal) {
        bar.left += 3;
        bar.right += 3;
    } else {
        bar.top += 3;
        bar.bottom += 3;
    }
    Draw3dRect(dc, bar, colours.highlight, colours.shadow);
}

} // namespace editor
