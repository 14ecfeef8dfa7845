#pragma once
// The editing view of a project: the document's current page at one pixel
// per page pixel, centred when the window is larger and scrollable when it
// is smaller, with its frame, shadow and caption, the rulers, the selection
// tracker and the outline of the window shape; the object tools, the
// selection by click and rubber band, moving and resizing with the tracker;
// the edit, arrange, group and page commands.
//
// Aspects: BrimletView.cpp (set-up, coordinates, tracker, bars, events),
// BrimletViewDraw.cpp (painting, rulers, preview), BrimletViewPrint.cpp,
// BrimletViewMouse.cpp (press, move, release, double click, cursors),
// BrimletViewTools.cpp (tools and creation), BrimletViewSelection.cpp,
// BrimletViewEdit.cpp (edit, arrange, group), BrimletViewPage.cpp (page
// commands), BrimletViewClipboard.cpp (the object clipboard, the object
// libraries and the inserts), BrimletViewCommands.cpp (the command table
// and keys),
// BrimletViewEffects.cpp (what the mouse asks of the bitmap effects),
// BrimletViewListHost.cpp (what the list bars' clicks ask of the view).
//
// Coordinates: page coordinates count from the page's top-left pixel; window
// (client) coordinates from the top-left of the visible area. They differ by
// the scroll position and by m_ptOrigin, which centres a page smaller than
// the window.

#include "editor/bars/ListBarHost.h"
#include "editor/controls/Bubble.h"
#include "editor/view/ViewUpdate.h"
#include "model/GraphicObject.h"
#include "model/ports/RunWindow.h"
#include "platform/framework/BackBuffer.h"
#include "platform/framework/RectTracker.h"
#include "platform/framework/View.h"
#include "platform/framework/WindowTimers.h"
#include "platform/win/WinTypes.h"

#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace model {
class CBrimletDoc;
class CPage;
} // namespace model
class QPagedPaintDevice;
class QPainter;
namespace gdi {
class DeviceContext;
}

namespace editor {

class CBrimletView : public app::View, public model::RunWindow, public editor::ListBarHost {
public:
    // Tracker styles: dotted outline with resize handles inside, and the
    // dotted outline alone (a text object picked with the mouse).
    static constexpr unsigned kTrackerStyle = CRectTracker::dottedLine | CRectTracker::resizeInside;
    static constexpr unsigned kTextTrackerStyle = CRectTracker::dottedLine;
    // How far the tracker's drawing reaches beyond its rectangle: the
    // outline runs through the right and bottom coordinates.
    static constexpr int kTrackerReach = 2;

    // Makes the view of a document as a child of `parent` (which owns it),
    // with its balloon and its scroll sizes. ASSUMPTION: the document
    // outlives the view.
    static CBrimletView* Create(model::CBrimletDoc& doc, QWidget* parent);

    explicit CBrimletView(model::CBrimletDoc& doc, QWidget* parent = nullptr);
    ~CBrimletView() override;

    model::CBrimletDoc* getDocument() const { return m_pDocument; }
    // The document's current page; null when it has none.
    model::CPage* CurrentPage() const;

    // ---- Set-up, coordinates, tracker and bars (BrimletView.cpp) ----
    // After the document is loaded: the scroll sizes, and the list bars
    // when the view is the active one.
    void OnInitialUpdate() override;
    // The document changed: the whole window is repainted.
    void onUpdate() override;
    // The total scroll size becomes the document's page size.
    void UpdateScrollSizes();
    win::Point ClientToPage(win::Point point) const;
    win::Point PageToClient(win::Point point) const;
    win::Rect ClientRectToPage(const win::Rect& rect) const;
    win::Rect PageRectToClient(const win::Rect& rect) const;
    // A new tracker around a page rectangle; the old one goes.
    void SetTracker(const win::Rect& pageRect, unsigned style);
    void DeleteTracker();
    // The frame's object list shows this view's page and marks the
    // selected object's line; the status pane names the selection.
    void RefreshObjectList();
    // The frame's page list shows this view's pages.
    void RefreshPageList();
    int SelectInObjectList(model::CGraphicObject* object);
    // Repaints the whole window, or a rectangle of window pixels.
    void Invalidate();
    void InvalidateClientRect(const win::Rect& rect);
    // RunWindow: what runs inside the editor (a video at its object's
    // place, a fade) runs in the view. Rectangles are page pixels.
    void invalidate(const win::Rect& rect, bool erase) override;
    void setRunTimer(int id, int ms) override { m_runTimers.set(id, ms); }
    void killRunTimer(int id) override { m_runTimers.kill(id); }
    std::unique_ptr<media::VideoWindow> createVideoHost(const win::Rect& rect) override;
    media::SoundNotifyWindow* soundWindow() override { return nullptr; }
    // A page's exit command does not close the editor.
    void closeWindow() override {}

    // ---- Drawing (BrimletViewDraw.cpp, BrimletViewPrint.cpp) ----
    // `dc` is a window context whose viewport origin is minus the scroll
    // position and whose clip box is the area to paint; a printer context
    // prints the page instead.
    void OnDraw(gdi::DeviceContext* dc);
    void DrawPage(gdi::DeviceContext* dc);
    void DrawRulers(gdi::DeviceContext* dc);
    void PrintPage(gdi::DeviceContext* dc);
    void UpdateSelectionPreview();
    // Prints the current page as one sheet; false when the printer cannot
    // be used.
    bool PrintTo(QPagedPaintDevice& printer);
    // The sheet drawn with `painter`, whose device has `resolution` dots per
    // inch and `sheet` printable pixels.
    bool PrintSheet(QPainter& painter, const QSize& sheet, int resolution);
    // The window's pixels as last shown; a pending repaint is done first.
    QImage ScreenImage();

    // ---- Mouse (BrimletViewMouse.cpp); flags are win::MouseKeys, points
    // window coordinates ----
    void OnLButtonDown(std::uint32_t nFlags, win::Point point);
    void OnLButtonUp(std::uint32_t nFlags, win::Point point);
    void OnLButtonDblClk(std::uint32_t nFlags, win::Point point);
    void OnMouseMove(std::uint32_t nFlags, win::Point point);
    // The cursor id for the window point (0: the default arrow).
    int CursorIdAt(win::Point point, bool shiftHeld) const;
    // The status pane again, with the selection as it is now, at the last
    // mouse position shown; nothing before the mouse was first shown.
    void UpdateStatus();
    int CurrentCursorId() const { return m_nCursorId; }
    bool isTracking() const { return m_tracking != Tracking::None; }

    // ---- Commands (BrimletViewCommands.cpp) ----
    // A command of the view; afterwards the status pane names what is
    // selected then.
    bool onCommand(int id) override;
    // The command of a key of the view; 0 for none.
    static int KeyCommand(int key, Qt::KeyboardModifiers modifiers);
    // Carries out a command when it is enabled, through the frame's routing
    // when there is a frame; true when it ran.
    bool RunCommand(int id);

    // ---- Tools (BrimletViewTools.cpp) ----
    void OnTool(int commandId);
    void OnPointer();
    // The object kind a tool command arms; 0 for another id.
    static int ToolKindOf(int commandId);

    // ---- Selection (BrimletViewSelection.cpp) ----
    void ClearSelection();
    win::Rect GetSelectionBounds() const;
    // Every selected object moves by (-dx, -dy); groups with their members.
    void OffsetSelection(int dx, int dy);
    void SelectInRect(const win::Rect& rect);
    model::CGraphicObject* GetFirstSelected() const;
    win::Rect GetFirstSelectedRect() const;
    bool IsSelected(const model::CGraphicObject* object) const;
    // Selected objects, null entries not counted.
    int SelectedCount() const;

    // ---- Edit, arrange and group (BrimletViewEdit.cpp) ----
    // A snapshot of the current page; the commands take theirs through their
    // CommandScope, once per command.
    void SaveUndo();
    void ClearUndo();
    void DeleteObject(model::CGraphicObject* object);
    void OnDelete();
    void OnHideShow();
    void OnBringToFront();
    void OnSendToBack();
    void OnBringForward();
    void OnSendBackward();
    void OnMovePixel(int dx, int dy);
    void OnAlign(int commandId);
    void OnGroup();
    void OnUngroup();
    void OnAddToGroup();
    void OnRemoveFromGroup();
    void OnSelectAll();
    void OnProperties();
    void OnUndo();
    void OnRedo();
    void OnGroupManager();

    // ---- Page commands (BrimletViewPage.cpp) ----
    bool IsOrdinaryPage() const;
    void OnLoadBackground();
    void OnAddPage();
    void OnDeletePage();
    void OnInsertPageAfter();
    void OnInsertPageBefore();
    void OnNextPage();
    void OnPreviousPage();
    void OnPageProperties();
    void OnMasterPage();
    void OnMasterTopLayer();
    void OnShowMasterPages();
    void OnTestCurrentPage();
    void OnRun();
    void OnRulers();
    void OnPrint();
    void OnPrintDirect();
    void OnPrintPreview();

    // ---- Bitmap effects (BrimletViewEffects.cpp) ----
    // Each works on the current object; a bitmap's effects build or rework
    // its working image (image 2) and never touch its original (image 1).
    void OnSharpen();
    void OnBlur();
    void OnFlipHorizontal();
    void OnFlipVertical();
    void OnGrayScale();
    void OnTile();
    // Arms the crop band; the next drag on the page calls CropToRect.
    void OnCrop();
    void OnRestoreOriginal();
    void OnMakeNewOriginal();
    // What the mouse hands over: the dragged crop rectangle and a bitmap
    // resized with the tracker (page pixels).
    void CropToRect(const win::Rect& rect);
    void ResampleOnResize(model::CGraphicObject* object, const win::Rect& rect);
    // The hint balloon just below the object's rectangle.
    void ShowBubbleBelow(const model::CGraphicObject& object, const QString& text);

    // ---- Shadows, glows, text to bitmap, combine (BrimletViewEffectsGlow.cpp) ----
    void OnCreateDropShadow();
    void OnCreateGlow();
    void OnGlowOnMouseMove();
    void OnConvertToBitmap();
    void OnCombineWithBackground();
    // The page background with the selected objects in one picture, which
    // becomes the page's background or a new object.
    void CombineWithBackground();

    CBubble m_bubble;
    std::int32_t m_bShowMasterLayers = 1;
    // RgbBuffer of the selection preview; empty when there is none.
    std::vector<std::uint8_t> m_pSelectionImage;
    std::int32_t m_nSelectionImageWidth = 0;
    std::int32_t m_nSelectionImageHeight = 0;
    std::unique_ptr<CRectTracker> m_pTracker;
    model::CGraphicObject* m_pCurrentObject = nullptr;
    std::vector<win::Point> m_polyPoints;
    win::Point m_ptDown;
    std::int32_t m_bMouseDown = 0;
    win::Rect m_rectDrag;
    std::int32_t m_bToolActive = 0;
    std::int32_t m_nToolKind = 0;
    std::int32_t m_bLineStarted = 0;
    std::int32_t m_bCropMode = 0;
    // x1, y1, x2, y2; all zero: no line.
    std::array<std::int32_t, 4> m_rectLastLine{};
    std::int32_t m_bRubberBand = 0;
    // In the order objects were added; not owned; may hold null entries.
    std::vector<model::CGraphicObject*> m_pSelection;
    QString m_strStatus;
    win::Point m_ptLast;
    std::int32_t m_bShowRulers = 0;
    win::Point m_ptOrigin;
    std::int32_t m_bOverObject = 0;
    std::vector<std::string> m_previewLabels;
    std::int32_t m_nErrSuffix = 0;
    std::int32_t m_bPolygonStarted = 0;

    // Room for the page with its frame, shadow and caption, within reason.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Tracking { None, Selection, ObjectOnTracker, ObjectNew };

    // Every command runs in a CommandScope, which takes its snapshot and
    // calls endCommand with its row once the change is made
    // (BrimletViewEdit.cpp).
    friend class CommandScope;
    void endCommand(const editor::ViewUpdate& row);
    int m_nOpenCommands = 0;
    // The outermost open command has taken its snapshot.
    bool m_bCommandSnapshot = false;

    // ListBarHost (BrimletViewListHost.cpp).
    void openObjectProperties(model::CGraphicObject& object, QWidget* parent, model::CPage& page) override;
    void setObjectHidden(model::CGraphicObject& object, model::CPage& page, bool hidden) override;
    void selectListedObject(model::CGraphicObject& object) override;
    void choosePage(model::CPage& page) override;
    void openPageProperties(model::CPage& page) override;

    void registerCommands();
    void registerClipboardCommands();
    void registerEffectCommands();
    win::Point scrollPosition() const;
    void updateOrigin();
    void newTrackerAround(const win::Rect& pageRect, unsigned style);
    // The tracker is fixed in window coordinates: after a scroll or resize
    // it is made again around the current object or the selection.
    void remakeTracker();

    // The back buffer: the window's pixels. Invalidated parts are drawn into
    // it before anything is shown or drawn over it.
    void renderDirty();
    void renderDirtyOnce();
    // The frame one pixel outside the page and the shadow below and right,
    // with the selected pen; the window shape as a dotted open polyline.
    static void DrawFrameAndShadow(gdi::DeviceContext& dc, int w, int h);
    void DrawShapeOutline(gdi::DeviceContext& dc) const;
    void flushClient(const win::Rect& clientRect);
    // A context on the back buffer that draws in page coordinates.
    std::unique_ptr<gdi::DeviceContext> xorContext();
    void xorBand(win::Point corner);
    void xorLine(const std::array<std::int32_t, 4>& line);
    void xorPolygon(win::Point through);
    void xorTrackerFrame(const win::Rect& clientRect);
    // Shows the sides of the tracker's outlines inverted since the last call.
    void showTrackerSides();
    // Wherever a draw re-fitted an object, both its old and its new place
    // are repainted.
    struct PlacedObject {
        const model::CGraphicObject* object;
        win::Rect rect;
    };
    std::vector<PlacedObject> drawnPlaces() const;
    void invalidateMovedPlaces(const std::vector<PlacedObject>& before);

    void beginTracking(Tracking kind, win::Point point, model::CGraphicObject* object, const win::Rect& start);
    void finishTracking(bool changed, bool ctrlHeld);
    void moveGroupBy(model::CGraphicObject* group, const win::Rect& from, const win::Rect& to);
    void updateCursor(win::Point point, bool shiftHeld);
    void showStatus(win::Point pagePoint);
    // The one object the object list marks: the current object, or the only
    // selected one; none for several.
    model::CGraphicObject* listedSelection() const;

    // A tool's new object, made by `make` after the snapshot, with the
    // common ending; null when nothing was made (BrimletViewTools.cpp).
    model::CGraphicObject* createObject(const std::function<model::CGraphicObject*()>& make, bool trackerFirst);
    model::CGraphicObject* createAtPoint(win::Point point);
    model::CGraphicObject* createInRect(const win::Rect& rect);

    void restack(void (model::CPage::*step)(model::CGraphicObject*));
    // The page area the objects cover, their groups' members included.
    win::Rect extentOf(const std::vector<model::CGraphicObject*>& objects) const;
    // After Undo or Redo: the view lets go of the objects, which may have
    // been replaced by copies.
    void afterRestore();
    // No current object, tracker or selection; the command's row refreshes
    // the lists and repaints.
    void resetView();
    // A screen image of the viewport's size, made anew (with its memory, and
    // wholly dirty) when that changed; made when it is to be drawn, not at
    // every step of a layout.
    void fitScreenToViewport();
    void runTest(bool wholeProject);
    void showContextMenu(const QPoint& globalPos);

    model::CBrimletDoc* m_pDocument;
    app::BackBuffer m_screen;
    Tracking m_tracking = Tracking::None;
    model::CGraphicObject* m_pTrackObject = nullptr;
    win::Rect m_trackStart;
    // By side (top, bottom, left, right), the strips of the back buffer the
    // tracker's outlines changed and the window does not show yet.
    std::array<std::vector<QRect>, 4> m_unshownSides;
    int m_nCursorId = 0;
    // Where the status pane last showed the mouse, in page coordinates.
    std::optional<win::Point> m_statusPoint;
    app::WindowTimers m_runTimers{*this};
};

} // namespace editor
