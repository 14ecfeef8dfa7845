/*
 * Lets painting code draw through a device context into an off-screen image, which the destructor
 * copies onto the widget.
 */
#include "editor/controls/WidgetDc.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiConstants.h"

#include <QPainter>
#include <QWidget>

WidgetDc::WidgetDc(QWidget& widget)
    : m_widget(widget),
      m_image(widget.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32)
{
    // Pixels that the painting code leaves alone show the widget's window colour.
    m_image.fill(widget.palette().window().color());
    m_dc = gdi::DeviceContext::createOnImage(m_image);
}

WidgetDc::~WidgetDc()
{
    m_dc.reset();
    QPainter painter(&m_widget);
    painter.drawImage(0, 0, m_image);
}

void WidgetDc::drawBitmap(gdi::DeviceContext& dc, const QImage& picture, int x, int y)
{
    if (picture.isNull())
        return;
    auto bitmap = gdi::Bitmap::fromImage(picture);
    auto memory = gdi::DeviceContext::createMemory(&dc);
    // The previous bitmap is selected back at the end, before `bitmap` is destroyed.
    gdi::Bitmap* old = memory->selectBitmap(bitmap.get());
    dc.bitBlt(x, y, picture.width(), picture.height(), memory.get(), 0, 0, gdi::SRCCOPY);
    memory->selectBitmap(old);
}
