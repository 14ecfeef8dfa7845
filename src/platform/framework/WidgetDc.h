#pragma once
// Paints a widget the platform's way: a device context over a back buffer
// the size of the widget, shown on the widget when the object goes out of
// scope. Make one inside paintEvent only.

#include "platform/framework/BackBuffer.h"
#include "platform/gdi/DeviceContext.h"

#include <QImage>

#include <memory>

class QWidget;

class WidgetDc {
public:
    // The buffer starts in the widget's window colour.
    explicit WidgetDc(QWidget& widget);
    ~WidgetDc();
    WidgetDc(const WidgetDc&) = delete;
    WidgetDc& operator=(const WidgetDc&) = delete;

    gdi::DeviceContext& dc() { return *m_dc; }

    // Copies a picture to (x, y) at its own size through a memory context.
    static void drawBitmap(gdi::DeviceContext& dc, const QImage& picture, int x, int y);

private:
    QWidget& m_widget;
    app::BackBuffer m_buffer;
    std::unique_ptr<gdi::DeviceContext> m_dc;
};
