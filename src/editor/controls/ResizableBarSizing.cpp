// The sizing drag of CResizableBar: the edge, the band and the new thickness.

#include "editor/controls/ResizableBar.h"

#include "editor/controls/ResizableBarParts.h"
#include "platform/framework/WidgetDc.h"
#include "platform/gdi/SystemColors.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace editor {

CResizableBar::Edge::Edge(CResizableBar& bar, QWidget* parent)
    : QWidget(parent), m_bar(bar)
{
}

void CResizableBar::Edge::paintEvent(QPaintEvent*)
{
    WidgetDc painter(*this);
    gdi::DeviceContext& dc = painter.dc();
    const int w = width();
    const int h = height();
    // A 3-D frame: highlight at the top and left, shadow at the bottom and right.
    const COLORREF light = gdi::sysColor(gdi::COLOR_BTNHIGHLIGHT);
    const COLORREF dark = gdi::sysColor(gdi::COLOR_BTNSHADOW);
    // The light lines stop one pixel short, which leaves the top right and bottom left corners to
    // the shadow.
    dc.fillSolidRect({0, 0, w - 1, 1}, light);
    dc.fillSolidRect({0, 0, 1, h - 1}, light);
    dc.fillSolidRect({w - 1, 0, w, h}, dark);
    dc.fillSolidRect({0, h - 1, w, h}, dark);
}

void CResizableBar::Edge::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bar.m_nDockBarID != 0 && !m_bar.m_bTracking)
        m_bar.StartTracking();
}

void CResizableBar::Edge::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bar.m_bTracking)
        m_bar.OnTrackingMove(mapTo(&m_bar, event->position().toPoint()));
}

void CResizableBar::Edge::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_bar.m_bTracking)
        return;
    // The release may be at a point no move event reported, so the band is brought there before
    // the result is read.
    m_bar.OnTrackingMove(mapTo(&m_bar, event->position().toPoint()));
    m_bar.StopTracking(true);
}

CResizableBar::Tracker::Tracker(QWidget* frame)
    : QWidget(frame)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("sizingTracker"));
}

void CResizableBar::Tracker::showBand(const QRect& frameRect)
{
    // The old band must be hidden before the grab, or its inverted pixels would be captured and
    // inverted again.
    hide();
    QWidget* frame = parentWidget();
    m_band = frame->grab(frameRect).toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < m_band.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_band.scanLine(y));
        // The first column depends on the band's position and the row, so the checkerboard stays
        // fixed to the frame while the band moves. With left 10 and top 5, row 0 starts at x = 1
        // and row 1 at x = 0. Inverting also clears the opaque alpha byte, which the OR restores.
        for (int x = (frameRect.left() + frameRect.top() + y) & 1; x < m_band.width(); x += 2)
            row[x] = ~row[x] | 0xFF000000u;
    }
    setGeometry(frameRect);
    raise();
    show();
    update();
}

void CResizableBar::Tracker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_band);
}

// The edge takes the mouse before the watch timer starts, since the timer cancels a drag whose
// edge is not the grabber. The starting centre is kept in m_ptOld for StopTracking to measure
// from.
void CResizableBar::StartTracking()
{
    m_edge->grabMouse();
    m_ptOld = m_rectBorder.center();
    m_bTracking = true;
    // At the left or right the band is then shortened by 4, which shifts its centre vertically;
    // the result is unaffected, as only the horizontal distance counts there.
    m_rectTracker = m_rectBorder;
    if (IsVertDocked())
        m_rectTracker.setBottom(m_rectTracker.bottom() - 4);
    OnInvertTracker(m_rectTracker);
    m_captureWatch.start();
}

// Puts the band's centre at the pointer along the sizing axis, so the distance is measured from
// the edge's centre and not from the point pressed. No limit applies here; StopTracking clamps the
// result.
void CResizableBar::OnTrackingMove(const QPoint& windowPoint)
{
    const QPoint centre = TrackerCentre();
    if (IsHorzDocked()) {
        if (windowPoint.y() == centre.y())
            return;
        m_rectTracker.translate(0, windowPoint.y() - centre.y());
    } else {
        if (windowPoint.x() == centre.x())
            return;
        m_rectTracker.translate(windowPoint.x() - centre.x(), 0);
    }
    OnInvertTracker(m_rectTracker);
}

void CResizableBar::StopTracking(bool bAccept)
{
    if (m_tracker)
        m_tracker->hide();
    // The state is cleared before the grab is released, so events arriving from then on find no
    // drag in progress.
    m_bTracking = false;
    m_captureWatch.stop();
    if (QWidget::mouseGrabber() == m_edge)
        m_edge->releaseMouse();
    if (!bAccept)
        return;

    const QMainWindow* frame = Frame();
    // At the top or left a positive distance thickens the bar; at the bottom or right the edge is
    // on the opposite side and the sign is reversed. A bottom bar of 100 dragged up by 30 has a
    // delta of -30 and becomes 130.
    const QPoint delta = TrackerCentre() - m_ptOld;
    // The bar is never shown thinner than its title and frame need: a
    // thickness below that would be kept but not shown, and the next drag
    // would first have to make up the difference.
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    int current = 0;
    int maximum = 0;
    int minimum = 0;
    int moved = 0;
    if (IsHorzDocked()) {
        const int menu = frame && frame->menuWidget() ? frame->menuWidget()->height() : 0;
        current = m_sizeHorz.height();
        maximum = current + (frame ? frame->height() - menu : 0);
        minimum = std::max(m_sizeMin.height(), least.height());
        moved = m_nDockBarID == AFX_IDW_DOCKBAR_TOP ? delta.y() : -delta.y();
    } else {
        current = m_sizeVert.width();
        maximum = current + (frame ? frame->width() : 0);
        minimum = std::max(m_sizeMin.width(), least.width());
        moved = m_nDockBarID == AFX_IDW_DOCKBAR_LEFT ? delta.x() : -delta.x();
    }
    // std::clamp needs its lower bound not to exceed the upper one. Without a frame the maximum is
    // just the current thickness, which may be under the minimum, hence the inner max.
    const int thickness = std::clamp(current + moved, minimum, std::max(minimum, maximum));
    if (IsHorzDocked())
        m_sizeHorz.setHeight(thickness);
    else
        m_sizeVert.setWidth(thickness);
    // The frame is resized after the mouse handler has returned. With the bar as context, the call
    // is dropped if the bar is destroyed first.
    QTimer::singleShot(0, this, [this] { ApplyThickness(); });
}

void CResizableBar::OnInvertTracker(const QRect& rect)
{
    QMainWindow* frame = Frame();
    if (!frame)
        return;
    // The band is created on first use and then reused; the QPointer turns null if the frame
    // deletes it, and a new one is made.
    if (!m_tracker)
        m_tracker = new Tracker(frame);
    const QRect onFrame(mapTo(frame, rect.topLeft()), rect.size());
    // The band is one pixel smaller on each side than the tracked rectangle, so an edge of 6 shows
    // a band 4 thick.
    m_tracker->showBand(onFrame.adjusted(1, 1, -1, -1));
}

} // namespace editor
