/*
 * Draws a button's picture for the current mouse state over a checkerboard, and changes that state
 * from mouse events. The press, release and move handlers test the pointer against the hit
 * rectangle, set m_nState, and then afterMouse schedules a repaint if it differs from the last
 * state seen. paintEvent uses the same state as the index of the image, its key colour and its
 * transparency flag.
 */
#include "editor/controls/ButtonPreview.h"

#include "editor/controls/BackBufferDC.h"
#include "editor/controls/Checkerboard.h"
#include "imaging/ImageLib.h"
#include "model/GraphicObject.h"
#include "platform/framework/WidgetDc.h"
#include "platform/gdi/SystemColors.h"

#include <QMouseEvent>

#include <algorithm>

using namespace model;

namespace editor {

CButtonPreview::CButtonPreview(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills a buffer spanning the whole widget, so Qt need not erase the background
    // first. Mouse tracking delivers moves with no button down, without which the hover image
    // would never appear.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

CButtonPreview::~CButtonPreview() = default;

int CButtonPreview::innerWidth() const
{
    return width() - 2 * gdi::systemMetric(gdi::SM_CXEDGE);
}

int CButtonPreview::innerHeight() const
{
    return height() - 2 * gdi::systemMetric(gdi::SM_CYEDGE);
}

namespace {

// A zero size stands for no object or no first image; HitRect then has equal left and right edges
// and is empty.
win::Size normalSize(const CGraphicObject* object)
{
    if (!object || !object->HasImage(0))
        return {};
    return object->m_imageSize[0];
}

} // namespace

// With an inner area of 100 x 80 and a 40 x 20 image this gives (50 - 20, 40 - 10) = (30, 30).
win::Point CButtonPreview::Origin() const
{
    const win::Size s = normalSize(m_pObject);
    return {innerWidth() / 2 - s.cx / 2, innerHeight() / 2 - s.cy / 2};
}

win::Rect CButtonPreview::HitRect() const
{
    const win::Size s = normalSize(m_pObject);
    const int x = width() / 2 - s.cx / 2 - 1;
    const int y = height() / 2 - s.cy / 2 - 1;
    return {x, y, x + s.cx, y + s.cy};
}

void CButtonPreview::paintEvent(QPaintEvent*)
{
    WidgetDc painter(*this);
    CBackBufferDC buffer(painter.dc(), {0, 0, width(), height()});
    gdi::DeviceContext& dc = buffer.dc();
    const int w = innerWidth();
    const int h = innerHeight();
    // Cells are a tenth of the inner size but twelve are drawn, which covers the rounding loss:
    // 104 pixels give 10-pixel cells reaching 120.
    editor::drawCheckerboard(dc, kCells, kCells, std::max(w / kCellDivisor, 0), std::max(h / kCellDivisor, 0));
    if (!m_pObject)
        return;
    const auto slot = std::size_t(std::clamp(m_nState, 0, 2));
    if (!m_pObject->HasImage(int(slot)))
        return;
    win::Point at = Origin();
    int copyWidth = w;
    int copyHeight = h;
    if (slot > 0) {
        // The normal image has no offset, so the two entries belong to slots 1 and 2. The copy
        // area shrinks by the same amount: width 100 with an offset of 10 leaves 90.
        const win::Point offset = m_ptOffset[slot - 1];
        at = {at.x + offset.x, at.y + offset.y};
        copyWidth = w - offset.x;
        copyHeight = h - offset.y;
    }
    const win::Size size = m_pObject->m_imageSize[slot];
    const std::uint8_t* pixels = m_pObject->m_pImage[slot].data();
    if (m_bTransparent[slot]) {
        ImgDrawTransparent(&dc, pixels, std::uint32_t(size.cx), std::uint32_t(size.cy), at.x, at.y, m_crKey[slot]);
    } else {
        // Only the picture is copied, so the checkerboard stays visible
        // beside and below it.
        ImgDraw(&dc, pixels, std::uint32_t(size.cx), std::uint32_t(size.cy), at.x, at.y,
                std::clamp(copyWidth, 0, size.cx), std::clamp(copyHeight, 0, size.cy), nullptr);
    }
}

void CButtonPreview::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && HitRect().contains({p.x(), p.y()}))
        m_nState = OBJSTATE_PRESSED;
    afterMouse();
    QWidget::mousePressEvent(event);
}

void CButtonPreview::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton && HitRect().contains({p.x(), p.y()}))
        m_nState = OBJSTATE_MOUSEOVER;
    afterMouse();
    QWidget::mouseReleaseEvent(event);
}

void CButtonPreview::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // A pressed button ignores moves, so dragging keeps the pressed image.
    if (m_nState != OBJSTATE_PRESSED)
        m_nState = HitRect().contains({p.x(), p.y()}) ? OBJSTATE_MOUSEOVER : OBJSTATE_NORMAL;
    afterMouse();
    QWidget::mouseMoveEvent(event);
}

void CButtonPreview::afterMouse()
{
    if (m_nState != m_nPrevState)
        update();
    m_nPrevState = m_nState;
}

} // namespace editor
