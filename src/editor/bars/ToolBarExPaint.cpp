/*
 * Paints buttons, separators and the gripper from rectangles, states and colours handed in by the
 * caller. Draw3dRect makes the edges, and the order of its two colours decides whether they look
 * raised or sunken. DrawButton lays down face, edge, image and label in turn; for a disabled
 * button DrawEmbossedImage then reads those pixels back and recolours them.
 */
#include "editor/bars/ToolBarEx.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace editor {

// The top and left lines stop a pixel short, so the top right and bottom left corners take
// `bottomRight`. For 0, 0, 23, 22 the top line covers x 0 to 21 and the right one is x 22.
void CToolBarEx::Draw3dRect(gdi::DeviceContext& dc, const win::Rect& r, COLORREF topLeft, COLORREF bottomRight)
{
    const int cx = r.right - r.left;
    const int cy = r.bottom - r.top;
    dc.fillSolidRect({r.left, r.top, r.left + cx - 1, r.top + 1}, topLeft);
    dc.fillSolidRect({r.left, r.top, r.left + 1, r.top + cy - 1}, topLeft);
    dc.fillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
    dc.fillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
}

void CToolBarEx::DrawButton(gdi::DeviceContext& dc, const win::Rect& rect, const QImage& image,
                            const ButtonState& state, const Colours& colours)
{
    // For a 23 x 22 button both offsets are 3, from 7 / 2 rounded down.
    const QPoint centred((rect.right - rect.left - kImageWidth) / 2, (rect.bottom - rect.top - kImageHeight) / 2);
    DrawButton(dc, rect, image, state, colours, centred, QString());
}

void CToolBarEx::DrawButton(gdi::DeviceContext& dc, const win::Rect& rect, const QImage& image,
                            const ButtonState& state, const Colours& colours, QPoint imageOffset, const QString& label)
{
    const int pressed = state.checked || state.pressed ? 1 : 0;
    // Must come first: the embossing tells ink from background by this exact colour.
    dc.fillSolidRect(rect, colours.face);
    // Checked or pressed wins over hot; a disabled button does not rise, but still sinks when
    // checked.
    if (pressed)
        Draw3dRect(dc, rect, colours.shadow, colours.highlight);
    else if (state.hot && state.enabled)
        Draw3dRect(dc, rect, colours.highlight, colours.shadow);
    if (!image.isNull()) {
        // The painter ends with this block, before text and embossing touch the same image.
        QPainter painter(&dc.image());
        painter.drawImage(rect.left + pressed + imageOffset.x(), rect.top + pressed + imageOffset.y(), image);
    }
    if (!label.isEmpty()) {
        const int imageHeight = image.isNull() ? kImageHeight : image.height();
        // A 15 pixel high image at offset 3 in an unpressed 50 x 36 button at 0, 0 gives the label
        // the box 3, 19 to 47, 33.
        win::Rect text{rect.left + pressed + 3, rect.top + pressed + imageHeight + imageOffset.y() + 1,
                       rect.right + pressed - 3, rect.bottom + pressed - 3};
        dc.drawText(QStringView(label), &text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOCLIP);
    }
    if (!state.enabled)
        DrawEmbossedImage(dc, rect, colours);
}

void CToolBarEx::DrawEmbossedImage(gdi::DeviceContext& dc, const win::Rect& rect, const Colours& colours)
{
    // The ink is what is neither face nor highlight; the face fills the
    // button, the ink comes back in highlight one pixel right and down and in
    // shadow at its place. Worked on the pixels: a toolbar has dozens of
    // disabled buttons, all drawn before the first frame.
    QImage& surface = dc.image();
    // Raw scan line pointers do not clip, so the box is cut to the surface first.
    const QRect box = QRect(rect.left, rect.top, rect.width(), rect.height()).intersected(surface.rect());
    if (box.isEmpty() || surface.depth() != 32)
        return;
    // COLORREF keeps red in the low byte, QRgb in the third; without conversion the comparisons
    // below would fail.
    const auto rgb = [](COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); };
    const QRgb face = rgb(colours.face);
    const QRgb highlight = rgb(colours.highlight);
    const QRgb shadow = rgb(colours.shadow);
    const int width = box.width();
    std::vector<bool> ink(std::size_t(width) * std::size_t(box.height()));
    for (int y = 0; y < box.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(surface.scanLine(box.top() + y)) + box.left();
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x] | 0xFF000000u;
            ink[std::size_t(y * width + x)] = pixel != face && pixel != highlight;
            line[x] = face;
        }
    }
    // The highlight copy may stand one pixel beyond the button.
    for (const auto& [colour, offset] : {std::pair{highlight, 1}, std::pair{shadow, 0}}) {
        // Highlight goes first, so shadow wins where both fall on one pixel. On a surface 22
        // pixels high, a button of 22 rows at top 0 copies 21 highlight rows, which keeps the
        // shifted copy inside.
        const int rows = std::min(box.height(), surface.height() - box.top() - offset);
        const int columns = std::min(width, surface.width() - box.left() - offset);
        for (int y = 0; y < rows; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(surface.scanLine(box.top() + y + offset)) + box.left() + offset;
            for (int x = 0; x < columns; ++x)
                if (ink[std::size_t(y * width + x)])
                    line[x] = colour;
        }
    }
}

void CToolBarEx::DrawSeparatorLine(gdi::DeviceContext& dc, const win::Rect& rect, Qt::Orientation orientation,
                                   const Colours& colours)
{
    if (orientation == Qt::Horizontal) {
        if (rect.right - rect.left > kSeparatorWidth)
            return;
        // From 100 to 108 the middle is 104: shadow at x 103, highlight at 104.
        const int middle = (rect.left + rect.right) / 2;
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
    // Margin 4 plus two bars of 3 ends at 10, the value of kGripperExtent.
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
