/*
 * Keeps an off-screen image of a window's client area, or of one box of it, with an origin that
 * lets drawing and copying both work in client coordinates.
 */
#include "platform/framework/BackBuffer.h"

#include "platform/gdi/PixelMemory.h"

#include <QPainter>
#include <QWidget>

namespace app {

BackBuffer::BackBuffer(const QRect& area, const QColor& ground)
    : m_origin(area.topLeft()), m_image(area.size(), QImage::Format_RGB32)
{
    if (!m_image.isNull())
        m_image.fill(ground);
}

void BackBuffer::fit(const QSize& size)
{
    // A buffer made for a box away from the origin is made anew even when its size matches,
    // because the fitted area starts at (0, 0).
    if (m_origin.isNull() && m_image.size() == size)
        return;
    m_origin = QPoint(0, 0);
    m_image = QImage(size, QImage::Format_RGB32);
    gdi::faultInPixels(m_image);
    m_dirty = QRegion(area());
}

std::unique_ptr<gdi::DeviceContext> BackBuffer::context()
{
    auto dc = gdi::DeviceContext::createOnImage(m_image);
    dc->setWindowOrg(m_origin.x(), m_origin.y());
    return dc;
}

QRect BackBuffer::takeDirty()
{
    const QRect box = m_dirty.boundingRect().intersected(area());
    m_dirty = QRegion();
    return box;
}

void BackBuffer::show(QWidget& widget, const QRegion& region) const
{
    if (m_image.isNull())
        return;
    QPainter painter(&widget);
    // The source rectangle is shifted into the image: with an origin of (10, 20), client point
    // (15, 25) lies at image point (5, 5).
    for (const QRect& r : region)
        painter.drawImage(r.topLeft(), m_image, r.translated(-m_origin));
}

QRect invalidateRect(QWidget& window, const win::Rect& rect)
{
    const win::Rect r = rect.normalized();
    if (r.isEmpty())
        return {};
    const QRect area = QRect(r.left, r.top, r.width(), r.height()).intersected(window.rect());
    if (!area.isEmpty())
        window.update(area);
    return area;
}

} // namespace app
