/*
 * Lets painting code draw into an off-screen buffer, which the destructor copies to the widget in
 * one go.
 */
#include "platform/framework/WidgetDc.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiConstants.h"

#include <QWidget>

WidgetDc::WidgetDc(QWidget& widget)
    : m_widget(widget),
      m_buffer(QRect(QPoint(0, 0), widget.size().expandedTo(QSize(1, 1))), widget.palette().window().color()),
      m_dc(m_buffer.context())
{
}

WidgetDc::~WidgetDc()
{
    // The context over the buffer is released before the buffer is shown.
    m_dc.reset();
    m_buffer.show(m_widget, m_buffer.area());
}

void WidgetDc::drawBitmap(gdi::DeviceContext& dc, const QImage& picture, int x, int y)
{
    if (picture.isNull())
        return;
    auto bitmap = gdi::Bitmap::fromImage(picture);
    auto memory = gdi::DeviceContext::createMemory(&dc);
    gdi::Bitmap* old = memory->selectBitmap(bitmap.get());
    dc.bitBlt(x, y, picture.width(), picture.height(), memory.get(), 0, 0, gdi::SRCCOPY);
    // The old bitmap goes back before the selected one is destroyed with this scope.
    memory->selectBitmap(old);
}
