/*
 * Fits an RGB picture into the control's contents rectangle over a grey ground. DrawRect is plain
 * arithmetic on sizes; paintEvent moves the origin to the contents, clips, draws at that rectangle
 * and undoes both before framing.
 */
#include "editor/controls/ImagePreview.h"

#include "imaging/ImageLib.h"
#include "platform/framework/WidgetDc.h"

#include <cmath>

namespace editor {

namespace {
constexpr COLORREF kBackground = RGB(192, 192, 192);
}

CImagePreview::CImagePreview(QWidget* parent)
    : QFrame(parent)
{
}

win::Rect CImagePreview::DrawRect(int clientWidth, int clientHeight, std::uint32_t width, std::uint32_t height)
{
    std::int64_t drawnWidth = width;
    std::int64_t drawnHeight = height;
    if (!(std::uint32_t(clientWidth) > width && std::uint32_t(clientHeight) > height)) {
        // The larger ratio wins so that both sides fit: 400 x 200 in 100 x 100 gives f = 4, hence
        // 100 x 50 at left 0, top 25.
        const double f = std::max(double(height) / clientHeight, double(width) / clientWidth);
        // An empty client area gives no finite factor: nothing is drawn.
        if (!std::isfinite(f) || f <= 0)
            return {};
        drawnWidth = std::int64_t(width / f);
        drawnHeight = std::int64_t(height / f);
    }
    const int left = clientWidth / 2 - int(drawnWidth / 2);
    const int top = clientHeight / 2 - int(drawnHeight / 2);
    return {left, top, left + int(drawnWidth), top + int(drawnHeight)};
}

void CImagePreview::paintEvent(QPaintEvent*)
{
    WidgetDc painter(*this);
    gdi::DeviceContext& dc = painter.dc();
    const QRect client = contentsRect();
    dc.fillSolidRect({0, 0, width(), height()}, kBackground);
    dc.setViewportOrg(client.left(), client.top());
    dc.intersectClipRect(0, 0, client.width(), client.height());
    const win::Rect target = DrawRect(client.width(), client.height(), m_nWidth, m_nHeight);
    // A very flat picture can shrink to nothing: 1000 x 1 in 100 x 100 has f = 10 and height 0.
    if (m_pImage && target.right > target.left && target.bottom > target.top)
        ImgStretchDraw(&dc, m_pImage, m_nWidth, m_nHeight, target.left, target.top, target.right - target.left,
                       target.bottom - target.top);
    // The frame is measured on the whole widget, so the origin and clip of the contents must go
    // first.
    dc.setViewportOrg(0, 0);
    dc.selectClipRegion(nullptr);
    if (frameWidth() > 0) {
        // The frame of a black-frame static.
        auto black = gdi::stockBrush(gdi::BLACK_BRUSH);
        dc.frameRect({0, 0, width(), height()}, black);
    }
}

void CImagePreview::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    update();
}

} // namespace editor
