// The view's set-up, coordinates, tracker, list-bar hand-over and the Qt
// events it turns into the platform's messages.

#include "editor/view/BrimletView.h"

#include "editor/frame/EditorFrame.h"
#include "editor/view/ViewCursors.h"
#include "model/BrimletDoc.h"
#include "platform/framework/MouseMessage.h"
#include "platform/media/video/VideoWindow.h"
#include "player/VideoHostDlg.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimerEvent>

using namespace model;

namespace editor {

CBrimletView* CBrimletView::Create(CBrimletDoc& doc, QWidget* parent)
{
    auto* view = new CBrimletView(doc, parent);
    view->OnInitialUpdate();
    return view;
}

CBrimletView::CBrimletView(CBrimletDoc& doc, QWidget* parent)
    : app::View(doc, parent), m_pDocument(&doc)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is down, and the cursor would not
    // follow what the idle mouse passes over.
    viewport()->setMouseTracking(true);
    // Every paint covers the whole area it paints.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    if (m_bubble.Create(this)) {
        // The balloons' shared font is made by the first one, so the size
        // counts only if this is the first.
        m_bubble.SetFontSize(10);
        m_bubble.m_bRollOpen = true;
    }
    registerCommands();
    registerEffectCommands();
}

// Hands the document's page manager to the frame, so the document must still exist when the view
// is destroyed.
CBrimletView::~CBrimletView()
{
    m_pSelectionImage.clear();
    if (EditorFrame* frame = editorFrame())
        frame->viewClosing(*this, m_pDocument->m_pageManager);
}

CPage* CBrimletView::CurrentPage() const
{
    return m_pDocument->m_pageManager.m_pCurrentPage;
}

void CBrimletView::OnInitialUpdate()
{
    UpdateScrollSizes();
}

void CBrimletView::onUpdate()
{
    Invalidate();
}

QSize CBrimletView::sizeHint() const
{
    // The caption and the shadow hang below and right of the page.
    constexpr int kMargin = 60;
    constexpr QSize kLargest(1200, 900);
    const QSize page(m_pDocument->m_nWidth + kMargin, m_pDocument->m_nHeight + kMargin);
    // The upper limit is applied first, then the lower: a 640 x 480 page asks for 700 x 540, a
    // 1600 x 1000 page is cut from 1660 x 1060 to 1200 x 900, and a 100 x 50 page is raised from
    // 160 x 110 to 200 x 150.
    return page.boundedTo(kLargest).expandedTo(QSize(200, 150));
}

void CBrimletView::UpdateScrollSizes()
{
    setScrollSizes({m_pDocument->m_nWidth, m_pDocument->m_nHeight});
}

win::Point CBrimletView::scrollPosition() const
{
    const QPoint s = getScrollPosition();
    return {s.x(), s.y()};
}

// Centres each axis on its own; one that the page fills or exceeds gets 0. A 640-pixel page in an
// 801-pixel window has 161 to spare, so x becomes 80 and 81 remain on the right. The coordinate
// conversions read the stored result, so this must run again after the viewport or the page
// changes size.
void CBrimletView::updateOrigin()
{
    const QSize client = viewport()->size();
    const int w = m_pDocument->m_nWidth;
    const int h = m_pDocument->m_nHeight;
    // The halves truncate: an odd spare pixel goes to the right and bottom.
    m_ptOrigin.x = client.width() > w ? (client.width() - w) / 2 : 0;
    m_ptOrigin.y = client.height() > h ? (client.height() - h) / 2 : 0;
}

// Adds the scroll and takes off the centring; PageToClient does the reverse, so the two must
// change together. With no scroll and an origin of 80, window x 100 is page x 20. Points beside
// the page are not clipped: window x 50 gives -30.
win::Point CBrimletView::ClientToPage(win::Point point) const
{
    const win::Point s = scrollPosition();
    return {point.x + s.x - m_ptOrigin.x, point.y + s.y - m_ptOrigin.y};
}

win::Point CBrimletView::PageToClient(win::Point point) const
{
    const win::Point s = scrollPosition();
    return {point.x - s.x + m_ptOrigin.x, point.y - s.y + m_ptOrigin.y};
}

win::Rect CBrimletView::ClientRectToPage(const win::Rect& rect) const
{
    const win::Point s = scrollPosition();
    return rect.translated(s.x - m_ptOrigin.x, s.y - m_ptOrigin.y);
}

win::Rect CBrimletView::PageRectToClient(const win::Rect& rect) const
{
    const win::Point s = scrollPosition();
    return rect.translated(m_ptOrigin.x - s.x, m_ptOrigin.y - s.y);
}

void CBrimletView::SetTracker(const win::Rect& pageRect, unsigned style)
{
    m_pTracker = std::make_unique<CRectTracker>(PageRectToClient(pageRect), style);
}

void CBrimletView::DeleteTracker()
{
    m_pTracker.reset();
}

void CBrimletView::newTrackerAround(const win::Rect& pageRect, unsigned style)
{
    SetTracker(pageRect, style);
    Invalidate();
}

void CBrimletView::RefreshObjectList()
{
    EditorFrame* frame = editorFrame();
    if (frame && frame->objectsChanged(*this, CurrentPage(), listedSelection()))
        UpdateStatus();
}

void CBrimletView::RefreshPageList()
{
    if (EditorFrame* frame = editorFrame())
        frame->pagesChanged(*this, m_pDocument->m_pageManager);
}

int CBrimletView::SelectInObjectList(CGraphicObject* object)
{
    EditorFrame* frame = editorFrame();
    return frame ? frame->selectInObjectList(*this, CurrentPage(), object) : 0;
}

// The back buffer and the widget are marked separately and both are needed: the first gets the
// pixels drawn again, the second makes Qt send the paint event that shows them.
void CBrimletView::Invalidate()
{
    m_screen.invalidate(viewport()->rect());
    viewport()->update();
}

void CBrimletView::InvalidateClientRect(const win::Rect& rect)
{
    m_screen.invalidate(app::invalidateRect(*viewport(), rect));
}

void CBrimletView::invalidate(const win::Rect& rect, bool)
{
    InvalidateClientRect(PageRectToClient(rect));
}

void CBrimletView::timerEvent(QTimerEvent* event)
{
    // A timer that m_runTimers does not know goes on to the base class. The test is for an absent
    // id, so a run timer numbered 0 still counts.
    const std::optional<int> id = m_runTimers.idOf(*event);
    if (!id) {
        app::View::timerEvent(event);
        return;
    }
    // Only the current page gets the ticks.
    if (CPage* page = CurrentPage())
        page->OnFadeTimer(this, *id);
}

std::unique_ptr<media::VideoWindow> CBrimletView::createVideoHost(const win::Rect& rect)
{
    return makeVideoHost(viewport(), PageRectToClient(rect));
}

QImage CBrimletView::ScreenImage()
{
    renderDirty();
    return m_screen.image();
}

void CBrimletView::paintEvent(QPaintEvent* event)
{
    renderDirty();
    m_screen.show(*viewport(), event->region());
}

void CBrimletView::resizeEvent(QResizeEvent* event)
{
    app::View::resizeEvent(event);
    UpdateScrollSizes();
    // The origin must be new before remakeTracker, which maps page rectangles through it; with the
    // old origin the tracker would sit beside its object.
    updateOrigin();
    Invalidate();
    remakeTracker();
}

void CBrimletView::remakeTracker()
{
    if (m_pCurrentObject)
        SetTracker(m_pCurrentObject->m_rect, kTrackerStyle);
    // With several objects selected, this replaces the tracker just made for the current object by
    // one around them all. With neither case, an existing tracker stays as it was.
    if (SelectedCount() > 1)
        SetTracker(GetSelectionBounds(), kTrackerStyle);
}

void CBrimletView::fitScreenToViewport()
{
    m_screen.fit(viewport()->size());
}

void CBrimletView::showEvent(QShowEvent* event)
{
    app::View::showEvent(event);
    Invalidate();
}

void CBrimletView::scrollContentsBy(int, int)
{
    remakeTracker();
    Invalidate();
}

void CBrimletView::focusInEvent(QFocusEvent* event)
{
    app::View::focusInEvent(event);
    RefreshObjectList();
    RefreshPageList();
}

void CBrimletView::mousePressEvent(QMouseEvent* event)
{
    const auto [flags, p] = app::mouseMessage(*event);
    if (isTracking()) {
        // The right button ends a tracking session without a change.
        if (event->button() == Qt::RightButton)
            finishTracking(false, false);
        return;
    }
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(flags, p);
    updateCursor(p, event->modifiers() & Qt::ShiftModifier);
}

void CBrimletView::mouseMoveEvent(QMouseEvent* event)
{
    const auto [flags, p] = app::mouseMessage(*event);
    if (isTracking()) {
        // The tracker's outlines are inverted pixels in the back buffer, so pending repaints are
        // drawn first; if one overwrote an outline later, the next inversion would draw the
        // outline again instead of removing it.
        renderDirty();
        m_pTracker->trackMove(p);
        showTrackerSides();
        return;
    }
    OnMouseMove(flags, p);
    updateCursor(p, event->modifiers() & Qt::ShiftModifier);
}

void CBrimletView::mouseReleaseEvent(QMouseEvent* event)
{
    const auto [flags, p] = app::mouseMessage(*event);
    if (event->button() != Qt::LeftButton)
        return;
    if (isTracking()) {
        renderDirty();
        finishTracking(m_pTracker->endTrack(), event->modifiers() & Qt::ControlModifier);
    } else {
        OnLButtonUp(flags, p);
    }
    updateCursor(p, event->modifiers() & Qt::ShiftModifier);
}

void CBrimletView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives only as the double click.
    if (event->button() != Qt::LeftButton || isTracking())
        return;
    const auto [flags, p] = app::mouseMessage(*event);
    OnLButtonDblClk(flags, p);
    updateCursor(p, event->modifiers() & Qt::ShiftModifier);
}

void CBrimletView::updateCursor(win::Point point, bool shiftHeld)
{
    const int id = CursorIdAt(point, shiftHeld);
    // m_nCursorId starts at 0, which matches the unset cursor, so the widget's cursor is touched
    // only when the id changes.
    if (id == m_nCursorId)
        return;
    m_nCursorId = id;
    if (id == 0)
        viewport()->unsetCursor();
    else
        viewport()->setCursor(viewCursor(id));
}

void CBrimletView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Shift) {
        // A key event carries no mouse position, so it is fetched from the screen. The false below
        // stands for the Shift key just released; without this the cursor would stay as it was
        // until the mouse moved.
        const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
        updateCursor({p.x(), p.y()}, false);
    }
    app::View::keyReleaseEvent(event);
}

} // namespace editor
