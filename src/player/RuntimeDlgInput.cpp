// The player window at run time: painting, the mouse, the page commands, the
// cursors, the window timers and the context menu.

#include "player/RuntimeDlg.h"

#include "model/ObjectKinds.h"
#include "model/ParagraphRenderer.h"
#include "platform/framework/BackBuffer.h"
#include "platform/framework/MouseMessage.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/services/UiServices.h"
#include "player/VideoHostDlg.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTimerEvent>
#include <QWindow>

#include <algorithm>

using namespace model;

namespace {

// Whether a press on `hit` began dragging a paragraph's text by its text
// area; a press on the scroll strip (its thumb included) keeps the arrow.
bool beganTextDrag(const CPageManager& manager, const CGraphicObject* hit, win::Point point)
{
    if (hit == nullptr || hit->m_nKind != KIND_PARAGRAPH || manager.m_pCurrentPage == nullptr)
        return false;
    const bool dragging = std::ranges::any_of(manager.LayersTopDown(), [hit](const CPage* page) {
        return page->m_pPressedObject == hit && page->m_bParagraphDrag;
    });
    const win::Rect r = hit->GetRect().normalized();
    return dragging && point.x - r.left <= r.width() - CParagraphRenderer::kStripWidth;
}

} // namespace

QImage CRuntimeDlg::RenderFrame(const QRect& clip)
{
    app::BackBuffer frame(clip, Qt::white);
    if (!frame.isNull())
        drawClient(*frame.context());
    return frame.image();
}

void CRuntimeDlg::paintEvent(QPaintEvent* event)
{
    // One buffer of the client area, kept while the size holds: each paint
    // draws its box afresh over what the last one left, and only the box is
    // shown.
    m_frame.fit(size());
    if (m_frame.isNull())
        return;
    const QRect box = event->rect() & m_frame.area();
    const auto dc = m_frame.context();
    if (box != m_frame.area())
        dc->intersectClipRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    drawClient(*dc);
    m_frame.show(*this, box);
}

QRect CRuntimeDlg::plainPageBackground() const
{
    const CPage* ground = m_pageManager.BackgroundPage();
    if (ground == nullptr || ground->m_bHasImage)
        return {};
    return QRect(0, 0, std::max(m_nWidth, 0), std::max(m_nHeight, 0));
}

void CRuntimeDlg::drawClient(gdi::DeviceContext& dc)
{
    const win::Rect client{0, 0, width(), height()};
    CPage* page = m_pageManager.m_pCurrentPage;
    if (page == nullptr) {
        dc.fillSolidRect(client, RGB(255, 255, 255));
    } else {
        // Where the page's background is a plain colour it paints over the
        // client's fill: only the rest of the client needs it.
        const QRegion rest = QRegion(0, 0, client.right, client.bottom).subtracted(plainPageBackground());
        for (const QRect& r : rest)
            dc.fillSolidRect({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, page->m_crBackground);
    }
    m_pageManager.m_nPageWidth = m_nWidth;
    m_pageManager.m_nPageHeight = m_nHeight;
    m_pageManager.Draw(&dc, 0, 1);
    if (m_bClientBorder) {
        gdi::Object* oldPen = dc.selectObject(gdi::stockObject(gdi::BLACK_PEN));
        dc.moveTo(client.left, client.top);
        dc.lineTo(client.right - 1, client.top);
        dc.lineTo(client.right - 1, client.bottom - 1);
        dc.lineTo(client.left, client.bottom - 1);
        dc.lineTo(client.left, client.top);
        dc.selectObject(oldPen);
    }
}

CGraphicObject* CRuntimeDlg::pressAt(win::Point point)
{
    CGraphicObject* hit = m_pageManager.OnRunMouseDown(this, point.x, point.y);
    // Nothing pressed: a caption-less window moves with the mouse.
    if (hit == nullptr && !m_bStandardWindow)
        BeginWindowDrag();
    return hit;
}

void CRuntimeDlg::BeginWindowDrag()
{
    if (QWindow* window = windowHandle())
        window->startSystemMove();
}

void CRuntimeDlg::OnLButtonDown(std::uint32_t nFlags, win::Point point)
{
    CGraphicObject* hit = pressAt(point);
    m_bGrabCursor = beganTextDrag(m_pageManager, hit, point) ? 1 : 0;
    updateCursor();
}

void CRuntimeDlg::OnLButtonDblClk(std::uint32_t nFlags, win::Point point)
{
    // The second press of a double click acts as a press.
    pressAt(point);
}

void CRuntimeDlg::OnMouseMove(std::uint32_t nFlags, win::Point point)
{
    CGraphicObject* hit = m_pageManager.OnRunMouseMove(this, nFlags, point.x, point.y);
    m_bLinkCursor = hit != nullptr && hit->m_nCommand > 0 ? 1 : 0;
    updateCursor();
}

void CRuntimeDlg::OnLButtonUp(std::uint32_t nFlags, win::Point point)
{
    std::int32_t nCommand = 0;
    std::string strParam;
    m_pageManager.OnRunMouseUp(this, point, this, nCommand, strParam);
    m_bGrabCursor = 0;
    updateCursor();
    RunPageCommand(nCommand, strParam, nFlags, point);
}

void CRuntimeDlg::RunPageCommand(std::int32_t nCommand, const std::string& strParam, std::uint32_t nFlags,
                                 win::Point point)
{
    if (nCommand == CMD_RUNPROJECT) {
        if (!strParam.empty())
            runAnotherProject(ExpandPathTokens(strParam));
        update();
    } else if (nCommand == CMD_MINIMIZE) {
        app::messageBox(std::string("On runtime this will minimize the window"));
    } else if (m_pageManager.GoByPageCommand(this, nCommand, strParam)) {
        // The object under the mouse on the new page takes its hover look.
        OnMouseMove(nFlags, point);
        update();
    }
}

void CRuntimeDlg::updateCursor()
{
    if (m_bGrabCursor)
        setCursor(Qt::ClosedHandCursor);
    else if (m_bLinkCursor)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CRuntimeDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const app::MouseMessage m = app::mouseMessage(*event);
        OnLButtonDown(m.flags, m.point);
    }
    QDialog::mousePressEvent(event);
}

void CRuntimeDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const app::MouseMessage m = app::mouseMessage(*event);
        OnLButtonDblClk(m.flags, m.point);
    }
    QDialog::mouseDoubleClickEvent(event);
}

void CRuntimeDlg::mouseMoveEvent(QMouseEvent* event)
{
    const app::MouseMessage m = app::mouseMessage(*event);
    OnMouseMove(m.flags, m.point);
    QDialog::mouseMoveEvent(event);
}

void CRuntimeDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const app::MouseMessage m = app::mouseMessage(*event);
        OnLButtonUp(m.flags, m.point);
    }
    QDialog::mouseReleaseEvent(event);
}

std::unique_ptr<media::VideoWindow> CRuntimeDlg::createVideoHost(const win::Rect& rect)
{
    return makeVideoHost(this, rect);
}

void CRuntimeDlg::timerEvent(QTimerEvent* event)
{
    if (const std::optional<int> id = m_timers.idOf(*event))
        OnTimer(*id);
    else
        QDialog::timerEvent(event);
}

void CRuntimeDlg::OnTimer(int nIDEvent)
{
    // Only the current page gets the ticks.
    if (m_pageManager.m_pCurrentPage != nullptr)
        m_pageManager.m_pCurrentPage->OnFadeTimer(this, nIDEvent);
}

void CRuntimeDlg::contextMenuEvent(QContextMenuEvent* event)
{
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard)
        where = mapToGlobal(QPoint(5, 5));
    QMenu menu(window());
    menu.setObjectName(QString::number(IDR_RUNTIME_MENU));
    QAction* close = menu.addAction(QStringLiteral("Close"));
    if (menu.exec(where) == close)
        OnOK();
}
