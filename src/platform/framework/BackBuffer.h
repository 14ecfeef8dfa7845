#pragma once
// The pixels of a window that draws the platform's way: device contexts draw
// into this image, and paintEvent shows it. A window keeps one of its whole
// client area (fit()) with the parts it must draw again before they are shown
// (invalidate(), takeDirty()), or makes one for a single paint of the box it
// paints.

#include "platform/gdi/DeviceContext.h"
#include "platform/win/WinTypes.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <memory>

class QWidget;

namespace app {

class BackBuffer {
public:
    // No pixels until fit() sizes it.
    BackBuffer() = default;
    // `area` of a window's client area in `ground`, nothing dirty; null when
    // its memory cannot be had.
    BackBuffer(const QRect& area, const QColor& ground);

    // The client area of `size` from its origin: when the size changed, the
    // pixels are made anew, their memory committed, and wholly dirty.
    void fit(const QSize& size);

    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }
    QRect area() const { return {m_origin, m_image.size()}; }

    // A context on the pixels that draws in client coordinates (its window
    // origin is the area's top-left).
    std::unique_ptr<gdi::DeviceContext> context();

    // Client rectangles to draw again before they are shown.
    void invalidate(const QRect& rect) { m_dirty += rect; }
    bool isDirty() const { return !m_dirty.isEmpty(); }
    // The box of the dirty parts within the area; nothing is dirty afterwards.
    QRect takeDirty();

    // Copies the pixels of `region` (client coordinates) onto `widget`.
    // Inside the widget's paintEvent only.
    void show(QWidget& widget, const QRegion& region) const;

private:
    QPoint m_origin;
    QImage m_image;
    QRegion m_dirty;
};

// InvalidateRect: asks `window` to repaint the part of a client rectangle
// (either corner first) that lies in it; the part, empty for none.
QRect invalidateRect(QWidget& window, const win::Rect& rect);

} // namespace app
