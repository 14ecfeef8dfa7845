#pragma once
// A docking bar the user resizes by dragging a sizing edge on the side that
// faces the frame's client area. Docked, its thickness (height at the top or
// bottom, width at the left or right) is its own and survives moves between
// sides of the same orientation; along the dock it spans the dock area.
// Floating, it keeps a floating size of its own. The sizing drag shows a
// halftone band over the frame and takes effect when the button is released.
//
// How a bar of its own is made (the object list and page list bars are):
//
//     class CPageListBar : public CResizableBar {
//     protected:
//         int OnCreate() override;              // make children on ClientArea()
//         void OnSize(int cx, int cy) override; // place them in client pixels
//         bool PreTranslateMessage(QObject* receiver, QEvent* event) override;
//     };
//
//     bar.Create(mainWindow, QSize(220, 90), 0xE823);   // sizes, window id
//     bar.setWindowTitle("Pages");                       // shown when floating
//     mainWindow->addDockWidget(Qt::BottomDockWidgetArea, &bar);
//
// The bar lays out no child itself: OnSize gets the client area's size after
// every change and places the children. Presses and double clicks that reach
// the client area itself (also through a disabled child) go to
// OnLButtonDown and OnLButtonDblClk, whose base forms drag the docked bar and
// toggle docked and floating; an override calls them for the presses it does
// not take. PreTranslateMessage sees every event aimed at the client area or
// any of its descendants before they do (an override of eventFilter must
// hand what it does not take to CResizableBar::eventFilter). The sizes the
// bar keeps (m_sizeHorz, m_sizeVert, m_sizeFloat, m_sizeMin) are protected
// members a derived bar may read or preset before it is docked.

#include <QDockWidget>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

class QMainWindow;

namespace app {
class CommandTarget;
}

namespace editor {

class CResizableBar : public QDockWidget {
public:
    // The dock side: the window ids of the frame's dock bars; 0 while floating.
    static constexpr unsigned AFX_IDW_DOCKBAR_TOP = 0xE81B;
    static constexpr unsigned AFX_IDW_DOCKBAR_LEFT = 0xE81C;
    static constexpr unsigned AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
    static constexpr unsigned AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;

    // Layout modes of CalcDynamicLayout.
    static constexpr unsigned LM_STRETCH = 0x01;
    static constexpr unsigned LM_HORZ = 0x02;
    static constexpr unsigned LM_MRUWIDTH = 0x04;
    static constexpr unsigned LM_HORZDOCK = 0x08;
    static constexpr unsigned LM_VERTDOCK = 0x10;
    static constexpr unsigned LM_LENGTHY = 0x20;
    static constexpr unsigned LM_COMMIT = 0x40;

    explicit CResizableBar(QWidget* parent = nullptr);
    ~CResizableBar() override;

    // Makes the bar a child of `frame` (not yet docked: the frame docks it)
    // with the default size as its docked thicknesses and floating size.
    // `nID` is the bar's window id and object name. Runs OnCreate; false
    // when that fails.
    virtual bool Create(QMainWindow* frame, QSize sizeDefault, unsigned nID, unsigned dwStyle = 0);

    // The bar's size along (stretching: 32767) and across the dock.
    QSize CalcFixedLayout(bool bStretch, bool bHorz) const;
    // Floating sizes and the docked layouts by mode (LM_*); LM_COMMIT and
    // LM_LENGTHY store into the floating size.
    QSize CalcDynamicLayout(int nLength, unsigned nMode);
    // Enables or disables the bar's child buttons (object name = command
    // id) as `target` has update handlers for them; without a handler a
    // button is disabled when asked.
    virtual void OnUpdateCmdUI(app::CommandTarget* target, bool bDisableIfNoHndler);

    unsigned GetDockSide() const { return m_nDockBarID; }
    unsigned GetBarId() const { return m_nID; }
    bool IsHorzDocked() const;
    bool IsVertDocked() const;
    bool IsSizing() const { return m_bTracking; }
    QSize GetMinSize() const { return m_sizeMin; }
    QSize GetHorzSize() const { return m_sizeHorz; }
    QSize GetVertSize() const { return m_sizeVert; }
    QSize GetFloatSize() const { return m_sizeFloat; }
    // The sizing edge in bar coordinates; empty while floating.
    QRect GetEdgeRect() const { return m_rectBorder; }
    // The band shown while sizing, in bar coordinates.
    QRect GetTrackerRect() const { return m_rectTracker; }

protected:
    // ---- the interface of derived bars ----
    // Parent of the bar's children; its coordinates are client coordinates.
    QWidget* ClientArea() const;
    // Called once by Create; children are made here. 0, or -1 on failure.
    virtual int OnCreate() { return 0; }
    // The client area's new size; children are laid out here.
    virtual void OnSize(int cx, int cy) {}
    // A left press in the client area (client coordinates): while docked,
    // the bar starts to be dragged as by its title.
    virtual void OnLButtonDown(const QPoint& point);
    // A left double click in the client area: while docked the bar floats;
    // floating, nothing (its title's double click docks it again).
    virtual void OnLButtonDblClk(const QPoint& point);
    // Every event aimed at the client area or a descendant, before it gets
    // there. True consumes it.
    virtual bool PreTranslateMessage(QObject* receiver, QEvent* event) { return false; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

    // The members of the bar, sizes in pixels.
    QSize m_sizeMin{32, 32};
    QSize m_sizeHorz{200, 200};
    QSize m_sizeVert{200, 200};
    QSize m_sizeFloat{200, 200};
    QRect m_rectBorder;
    QRect m_rectTracker;
    unsigned m_nDockBarID = 0;
    QPoint m_ptOld;
    bool m_bTracking = false;
    bool m_bInRecalcNC = false;
    int m_cxEdge = 6;
    unsigned m_dwStyle = 0;
    unsigned m_nID = 0;

private:
    class Container;
    class Edge;
    class Tracker;
    friend class Container;
    friend class Edge;

    QMainWindow* Frame() const;
    void OnWindowPosChanged();
    void LayoutNonClient();
    void WatchChildren(QObject* object);
    void ApplyThickness();

    void StartTracking();
    void OnTrackingMove(const QPoint& windowPoint);
    void StopTracking(bool bAccept);
    void OnInvertTracker(const QRect& rect);
    QPoint TrackerCentre() const { return m_rectTracker.center(); }

    // A mouse event of the client area itself or of a disabled child.
    bool ClientMouse(QEvent* event, QWidget* receiver);
    void StartClientDrag(const QPoint& globalPoint);
    bool ForwardClientDrag(QEvent* event);
    // Ends a drag begun in the client that has not taken the mouse yet.
    void EndClientDrag();

    Container* m_container = nullptr;
    QWidget* m_client = nullptr;
    Edge* m_edge = nullptr;
    QPointer<Tracker> m_tracker;
    QTimer m_captureWatch;
    QPointer<QMainWindow> m_frame;
    bool m_bApplying = false;
    // The floating size has been applied since the bar last floated, so
    // later resizes are the user's.
    bool m_bFloatSettled = false;
    // A drag of the docked bar begun in the client area.
    bool m_bClientDrag = false;
    QPoint m_clientDragTitle;
    QPoint m_clientDragStart;
};

} // namespace editor
