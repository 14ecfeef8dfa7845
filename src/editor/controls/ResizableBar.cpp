/*
 * Splits a dock widget's content into a client area and a sizing edge, and keeps both in step with
 * the side the bar is docked on. Move, resize, dock and float notifications all reach
 * OnWindowPosChanged, which works out the side, lays out the two inner windows and, when docked,
 * queues ApplyThickness to hand the kept size to the frame. An event filter on the client area
 * reports size changes to derived bars through OnSize. The same filter turns left presses there
 * into synthetic title presses, so that QDockWidget itself runs the drag.
 */
#include "editor/controls/ResizableBar.h"

#include "editor/controls/ResizableBarParts.h"
#include "platform/framework/CommandTarget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>

#include <algorithm>

namespace editor {

namespace {
constexpr int kStretchLength = 32767;
// The frame's dock bars overlap the bar by two pixels on each end.
constexpr int kDockOverlap = 4;
} // namespace

CResizableBar::Container::Container(CResizableBar& bar)
    : QWidget(&bar), m_bar(bar)
{
}

// The hint is the size kept for the current orientation, so the dock layout starts from the bar's
// own thickness and not from what its children would ask for.
QSize CResizableBar::Container::sizeHint() const
{
    return m_bar.IsHorzDocked() ? m_bar.m_sizeHorz : m_bar.IsVertDocked() ? m_bar.m_sizeVert : m_bar.m_sizeFloat;
}

void CResizableBar::Container::resizeEvent(QResizeEvent*)
{
    m_bar.LayoutNonClient();
}

CResizableBar::CResizableBar(QWidget* parent)
    : QDockWidget(parent)
{
    m_container = new Container(*this);
    m_client = new QWidget(m_container);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(false);
    // The edge is a sibling of the client, not its child, so the event filter installed below does
    // not see its mouse events.
    m_edge = new Edge(*this, m_container);
    m_edge->setObjectName(QStringLiteral("sizingEdge"));
    m_edge->hide();
    m_container->setMinimumSize(m_sizeMin);
    setWidget(m_container);
    // This is in place before Create runs OnCreate, so widgets made on the client there arrive as
    // ChildAdded events and are watched as well.
    m_client->installEventFilter(this);

    m_captureWatch.setInterval(50);
    // The mouse grab can be lost without a release reaching the edge. Polling every 50 ms notices
    // that and abandons the drag, which would otherwise leave the band on screen.
    connect(&m_captureWatch, &QTimer::timeout, this, [this] {
        if (m_bTracking && QWidget::mouseGrabber() != m_edge)
            StopTracking(false);
    });
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { OnWindowPosChanged(); });
    // Until ApplyThickness has set the floating size, resizes come from the switch itself and must
    // not be stored as the user's choice. The flag therefore drops on every change, before
    // anything else runs.
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        m_bFloatSettled = false;
        OnWindowPosChanged();
        if (floating)
            QTimer::singleShot(0, this, [this] { ApplyThickness(); });
    });
}

// The drag is stopped while the edge still exists, so that its grab can be released. The tracker
// is a child of the frame and would outlive the bar, so it is deleted here; the QPointer is null
// if the frame destroyed it first.
CResizableBar::~CResizableBar()
{
    if (m_bTracking)
        StopTracking(false);
    delete m_tracker;
}

bool CResizableBar::Create(QMainWindow* frame, QSize sizeDefault, unsigned nID, unsigned dwStyle)
{
    m_dwStyle = dwStyle;
    m_nID = nID;
    m_sizeHorz = m_sizeVert = m_sizeFloat = sizeDefault;
    m_frame = frame;
    setObjectName(QString::number(nID));
    if (frame && parentWidget() != frame)
        setParent(frame);
    // OnCreate is virtual, so it is called from here and not from the constructor, where a derived
    // override would not be reached.
    return OnCreate() == 0;
}

QWidget* CResizableBar::ClientArea() const
{
    return m_client;
}

QMainWindow* CResizableBar::Frame() const
{
    if (m_frame)
        return m_frame;
    return qobject_cast<QMainWindow*>(parentWidget());
}

bool CResizableBar::IsHorzDocked() const
{
    return m_nDockBarID == AFX_IDW_DOCKBAR_TOP || m_nDockBarID == AFX_IDW_DOCKBAR_BOTTOM;
}

bool CResizableBar::IsVertDocked() const
{
    return m_nDockBarID == AFX_IDW_DOCKBAR_LEFT || m_nDockBarID == AFX_IDW_DOCKBAR_RIGHT;
}

// Only the size across the dock comes from the bar. Without stretching, a frame 800 wide gives a
// width of 804, and a frame 600 high with a menu of 20 gives a height of 4 + 600 - 20 = 584.
QSize CResizableBar::CalcFixedLayout(bool bStretch, bool bHorz) const
{
    const QMainWindow* frame = Frame();
    if (bHorz) {
        const int width = bStretch ? kStretchLength : (frame ? frame->width() : 0) + kDockOverlap;
        return {width, m_sizeHorz.height()};
    }
    int height = kStretchLength;
    if (!bStretch) {
        height = kDockOverlap;
        if (frame)
            height += frame->height() - (frame->menuWidget() ? frame->menuWidget()->height() : 0);
    }
    return {m_sizeVert.width(), height};
}

// The modes are tested in order and the first match wins. A docked mode takes its orientation from
// LM_HORZ, not from which dock flag is set. LM_COMMIT stores the width as given, LM_LENGTHY stores
// the height raised to the minimum, and with none of these flags the width is only raised to the
// minimum and returned, with nothing stored.
QSize CResizableBar::CalcDynamicLayout(int nLength, unsigned nMode)
{
    if (nMode & (LM_HORZDOCK | LM_VERTDOCK))
        return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
    if (nMode & LM_MRUWIDTH)
        return m_sizeFloat;
    if (nMode & LM_COMMIT) {
        m_sizeFloat.setWidth(nLength);
        return m_sizeFloat;
    }
    if (nMode & LM_LENGTHY) {
        m_sizeFloat.setHeight(std::max(nLength, m_sizeMin.height()));
        return {m_sizeFloat.width(), m_sizeFloat.height()};
    }
    return {std::max(nLength, m_sizeMin.width()), m_sizeFloat.height()};
}

void CResizableBar::OnUpdateCmdUI(app::CommandTarget* target, bool bDisableIfNoHndler)
{
    for (QAbstractButton* button : m_client->findChildren<QAbstractButton*>()) {
        bool ok = false;
        // A button whose object name is not a number has no command id and keeps its state.
        const int id = button->objectName().toInt(&ok);
        if (!ok)
            continue;
        app::CommandUi ui(id);
        if (target && target->onUpdateCommandUi(ui)) {
            button->setEnabled(ui.enabled());
            if (button->isCheckable())
                button->setChecked(ui.check() != 0);
        } else if (bDisableIfNoHndler) {
            button->setEnabled(false);
        }
    }
}

// Works out the dock side afresh and acts only when it differs from the stored one, so the many
// move and resize events within one dock cost little. A bar the frame has not docked yet counts as
// side 0, like a floating one.
void CResizableBar::OnWindowPosChanged()
{
    // Changing the features and the geometry below can send move and resize events that lead back
    // here; the flag cuts that recursion.
    if (m_bInRecalcNC)
        return;
    unsigned side = 0;
    QMainWindow* frame = Frame();
    if (!isFloating() && frame && parentWidget() == frame) {
        switch (frame->dockWidgetArea(this)) {
        case Qt::TopDockWidgetArea: side = AFX_IDW_DOCKBAR_TOP; break;
        case Qt::LeftDockWidgetArea: side = AFX_IDW_DOCKBAR_LEFT; break;
        case Qt::RightDockWidgetArea: side = AFX_IDW_DOCKBAR_RIGHT; break;
        case Qt::BottomDockWidgetArea: side = AFX_IDW_DOCKBAR_BOTTOM; break;
        default: break;
        }
    }
    if (side == m_nDockBarID)
        return;
    m_nDockBarID = side;
    m_bInRecalcNC = true;
    // Docked at the top or bottom the title stands at the left end, so the
    // bar's thickness is its content's.
    setFeatures(IsHorzDocked() ? features() | DockWidgetVerticalTitleBar : features() & ~DockWidgetVerticalTitleBar);
    LayoutNonClient();
    m_bInRecalcNC = false;
    // The frame is still arranging its docks at this point, so the thickness is applied once
    // control is back in the event loop.
    if (side != 0)
        QTimer::singleShot(0, this, [this] { ApplyThickness(); });
}

// QRect's bottom and right are inclusive, hence the +1 and -1. Docked at the top with a container
// 100 high and an edge of 6, the edge covers rows 94 to 99 and the client ends at row 93. On side
// 0 the edge stays empty and the client fills the container.
void CResizableBar::LayoutNonClient()
{
    const QRect all = m_container->rect();
    QRect client = all;
    QRect edge;
    switch (m_nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP:
        edge = QRect(all.left(), all.bottom() - m_cxEdge + 1, all.width(), m_cxEdge);
        client.setBottom(edge.top() - 1);
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        edge = QRect(all.left(), all.top(), all.width(), m_cxEdge);
        client.setTop(edge.bottom() + 1);
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        edge = QRect(all.right() - m_cxEdge + 1, all.top(), m_cxEdge, all.height());
        client.setRight(edge.left() - 1);
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        edge = QRect(all.left(), all.top(), m_cxEdge, all.height());
        client.setLeft(edge.right() + 1);
        break;
    default: break;
    }
    if (edge.isEmpty()) {
        m_edge->hide();
        m_rectBorder = QRect();
    } else {
        m_edge->setGeometry(edge);
        m_edge->setCursor(IsHorzDocked() ? Qt::SizeVerCursor : Qt::SizeHorCursor);
        m_edge->show();
        // The border is kept in bar coordinates, because the sizing drag compares it with mouse
        // positions mapped to the bar.
        m_rectBorder = edge.translated(m_container->pos());
    }
    m_client->setGeometry(client);
}

void CResizableBar::ApplyThickness()
{
    QMainWindow* frame = Frame();
    if (!frame || m_nDockBarID == 0) {
        if (isFloating()) {
            // The resize can call resizeEvent before it returns. The flag keeps that handler from
            // taking this size for one the user chose.
            m_bApplying = true;
            resize(m_sizeFloat.expandedTo(m_sizeMin));
            m_bApplying = false;
            m_bFloatSettled = true;
        }
        return;
    }
    m_bApplying = true;
    if (IsHorzDocked())
        frame->resizeDocks({this}, {m_sizeHorz.height()}, Qt::Vertical);
    else
        frame->resizeDocks({this}, {m_sizeVert.width()}, Qt::Horizontal);
    m_bApplying = false;
}

void CResizableBar::resizeEvent(QResizeEvent* event)
{
    QDockWidget::resizeEvent(event);
    OnWindowPosChanged();
    // A floating bar the user resized keeps its new size.
    if (isFloating() && m_bFloatSettled && !m_bApplying && m_nDockBarID == 0) {
        // Two calls are needed, since each mode stores just one dimension: the first the width,
        // the second the height.
        CalcDynamicLayout(width(), LM_COMMIT);
        CalcDynamicLayout(height(), LM_LENGTHY);
    }
}

void CResizableBar::moveEvent(QMoveEvent* event)
{
    QDockWidget::moveEvent(event);
    OnWindowPosChanged();
}

// Covers the whole subtree, because a widget may already have children of its own when it is
// added. Installing the same filter twice does not make it run twice.
void CResizableBar::WatchChildren(QObject* object)
{
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType())
            WatchChildren(child);
}

bool CResizableBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            WatchChildren(child);
    }
    // Descendants are tested by ancestry on each event, so a widget moved out of the client is no
    // longer handled although the filter is still installed on it.
    if (watched != m_client && !(m_client && m_client->isAncestorOf(qobject_cast<QWidget*>(watched))))
        return QDockWidget::eventFilter(watched, event);
    if (PreTranslateMessage(watched, event))
        return true;
    if (watched == m_client) {
        if (event->type() == QEvent::Resize) {
            OnSize(m_client->width(), m_client->height());
            // Returning false lets the client process its own resize as well.
            return false;
        }
        return ClientMouse(event, m_client);
    }
    // A disabled child takes no mouse input: it falls through to the bar.
    auto* child = static_cast<QWidget*>(watched);
    return !child->isEnabled() && ClientMouse(event, child);
}

bool CResizableBar::ClientMouse(QEvent* event, QWidget* receiver)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove
        && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)
        return ForwardClientDrag(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    // The press may come from a disabled child, whose coordinates differ from those the handlers
    // expect.
    const QPoint point = receiver->mapTo(m_client, mouse->position().toPoint());
    if (type == QEvent::MouseButtonPress)
        OnLButtonDown(point);
    else
        OnLButtonDblClk(point);
    return true;
}

void CResizableBar::OnLButtonDown(const QPoint& point)
{
    if (m_nDockBarID != 0)
        StartClientDrag(m_client->mapToGlobal(point));
}

void CResizableBar::OnLButtonDblClk(const QPoint&)
{
    // Any drag still pending is closed first, so that the dock does not go on with it after the
    // bar floats.
    EndClientDrag();
    if (m_nDockBarID != 0)
        setFloating(true);
}

void CResizableBar::EndClientDrag()
{
    if (!m_bClientDrag)
        return;
    m_bClientDrag = false;
    if (QWidget::mouseGrabber() == this)
        return;
    // The base class has seen a press but no release. This one, at the spot of the press, ends its
    // drag state without any movement.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_clientDragTitle), QPointF(m_clientDragStart),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

void CResizableBar::StartClientDrag(const QPoint& globalPoint)
{
    // The press goes to the bar's title, where the dock's own drag starts.
    const QRect content = m_container->geometry();
    const QRect title = features().testFlag(DockWidgetVerticalTitleBar) ? QRect(0, 0, content.left(), height())
                                                                          : QRect(0, 0, width(), content.top());
    if (title.isEmpty())
        return;
    // With a title 200 wide and 22 high the press lands at (99, 10). The true global position is
    // stored beside it, as later moves are measured from there.
    m_clientDragTitle = title.center();
    m_clientDragStart = globalPoint;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(m_clientDragTitle), QPointF(globalPoint), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    m_bClientDrag = true;
}

bool CResizableBar::ForwardClientDrag(QEvent* event)
{
    if (!m_bClientDrag)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    // Once the dock has taken the mouse, its own drag goes on without us.
    if (QWidget::mouseGrabber() == this) {
        // The event passes through unhandled from here on; forwarding it too would feed the dock
        // the same movement twice.
        m_bClientDrag = false;
        return false;
    }
    // The title point is shifted by the distance travelled. A pointer that went from (500, 300) to
    // (510, 305) is reported 10 right and 5 below the title's centre.
    QMouseEvent forwarded(event->type(), QPointF(m_clientDragTitle + (global - m_clientDragStart)), QPointF(global),
                          mouse->button(), mouse->buttons(), mouse->modifiers());
    QCoreApplication::sendEvent(this, &forwarded);
    if (event->type() == QEvent::MouseButtonRelease)
        m_bClientDrag = false;
    return true;
}

} // namespace editor
