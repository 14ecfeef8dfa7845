// The left button, the mouse moves and the cursor: picking, the rubber band,
// the crop band, moving and resizing with the tracker, the feedback of the
// drag tools and the polygon, and the double click that opens properties.

#include "editor/view/BrimletView.h"

#include "editor/frame/EditorFrame.h"
#include "editor/resources/ResourceIds.h"
#include "editor/view/CommandScope.h"
#include "editor/view/ViewCursors.h"
#include "editor/view/ViewDialogs.h"
#include "model/BrimletDoc.h"
#include "platform/win/Cp1252.h"
#include "platform/win/MouseKeys.h"

#include <cstdlib>
#include <utility>

using namespace model;

namespace editor {

namespace {

// Margin around objects for picking while there is a current object.
constexpr int kPickMargin = 4;
// Distance from the page's edges within which a double click on empty
// space opens the page's properties.
constexpr int kBorderReach = 2;
// A rubber band must be wider and higher than this to select.
constexpr int kBandThreshold = 5;

// The kinds drawn as a rubber rectangle: OnMouseMove shows a band for them and OnLButtonUp creates
// them from the normalized rectangle. KIND_LINE stays out, as its start and end must not be
// swapped.
bool isBandKind(int kind)
{
    switch (kind) {
    case KIND_RECTANGLE:
    case KIND_HOTSPOT:
    case KIND_CIRCLE:
    case KIND_METAFILE:
    case KIND_PARAGRAPH:
        return true;
    default:
        return false;
    }
}

// Takes the two corners in either order: a drag from (50,40) back to (10,20) gives left 10, top
// 20, right 50, bottom 40.
win::Rect normalizedRect(win::Point a, win::Point b)
{
    return win::Rect{a.x, a.y, b.x, b.y}.normalized();
}

// Opposite handles share a cursor. 0 stands for "not on the tracker", and CursorIdAt relies on it
// to go on to its next test.
int cursorForHit(int hit)
{
    switch (hit) {
    case CRectTracker::hitTopLeft:
    case CRectTracker::hitBottomRight:
        return editor::IDC_SIZE_NWSE;
    case CRectTracker::hitTopRight:
    case CRectTracker::hitBottomLeft:
        return editor::IDC_SIZE_NESW;
    case CRectTracker::hitTop:
    case CRectTracker::hitBottom:
        return editor::IDC_SIZE_NS;
    case CRectTracker::hitRight:
    case CRectTracker::hitLeft:
        return editor::IDC_SIZE_WE;
    case CRectTracker::hitMiddle:
        return editor::IDC_SIZE_ALL;
    default:
        return 0;
    }
}

} // namespace

// Crop mode comes first, then the active tool, then picking. Page hit tests and stored points use
// page coordinates (d), while the tracker is tested and started with the client point.
void CBrimletView::OnLButtonDown(std::uint32_t nFlags, win::Point point)
{
    m_bubble.Hide();
    const win::Point d = ClientToPage(point);
    m_ptDown = d;
    // A move XORs the band at m_ptLast before it draws the new one, so this must start at the
    // press and not at the end of an earlier drag.
    m_ptLast = d;
    if (m_bCropMode) {
        m_bMouseDown = 1;
        return;
    }
    if (m_bToolActive) {
        m_bMouseDown = 1;
        switch (m_nToolKind) {
        case KIND_TEXT:
        case KIND_TEXTBUTTON:
        case KIND_BITMAP:
        case KIND_BITMAPBUTTON:
        case KIND_VIDEO:
            // One press is enough for these kinds. The flags are cleared before the object is
            // made, so the release that follows does not enter OnLButtonUp's tool branch.
            m_bToolActive = 0;
            m_bMouseDown = 0;
            createObject([this, d] { return createAtPoint(d); }, false);
            break;
        case KIND_LINE:
            m_bLineStarted = 1;
            break;
        case KIND_POLYGON:
            // Only the first press empties the list; later ones add a vertex each. The tool stays
            // active over the releases until a double click closes the outline.
            if (!m_bPolygonStarted)
                m_polyPoints.clear();
            m_bPolygonStarted = 1;
            m_polyPoints.push_back(d);
            break;
        default:
            break;
        }
        return;
    }

    CPage* page = CurrentPage();
    if (!page)
        return;
    // A single object's tracker is tested only after the page reports a hit. Without the margin, a
    // press on a handle just outside the object would count as empty space and drop the tracker.
    CGraphicObject* hit = page->HitTestForEdit(d.x, d.y, m_pCurrentObject ? kPickMargin : 0);
    const bool shift = (nFlags & win::MK_SHIFT) != 0;

    // Tested before the hit is looked at, so a press inside the common tracker but between the
    // objects still drags them all. Shift skips this, so that another object can be added.
    if (SelectedCount() > 1 && !shift && m_pTracker && m_pTracker->HitTest(point) != CRectTracker::hitNothing) {
        beginTracking(Tracking::Selection, point, nullptr, ClientRectToPage(m_pTracker->m_rect));
        return;
    }
    // Empty space starts a rubber band and drops the selection, also with Shift held.
    if (!hit) {
        DeleteTracker();
        m_bRubberBand = 1;
        m_pCurrentObject = nullptr;
        ClearSelection();
        Invalidate();
        return;
    }
    // With several objects selected there is no current one; the tracker goes around them all and
    // no drag starts.
    if (shift && !IsSelected(hit)) {
        m_pSelection.push_back(hit);
        m_pCurrentObject = nullptr;
        newTrackerAround(GetSelectionBounds(), kTrackerStyle);
        return;
    }
    // Shift on an object that is already selected gets here too: the others stay selected and it
    // becomes the current one.
    if (!shift) {
        ClearSelection();
        m_pSelection.push_back(hit);
    }
    if (m_pTracker) {
        win::Rect r = hit->m_rect;
        // The group's stored rectangle is refreshed from the page first, since both the tracker
        // and the start of the drag below are taken from it.
        if (hit->m_nKind == KIND_GROUP) {
            r = page->GetGroupRect(hit);
            hit->m_rect = r;
        }
        newTrackerAround(r, kTrackerStyle);
    }
    m_pCurrentObject = hit;
    if (m_pTracker && m_pTracker->HitTest(point) != CRectTracker::hitNothing) {
        // The kind matters at the release: finishTracking resamples a resized bitmap for
        // ObjectOnTracker, but not for ObjectNew.
        beginTracking(Tracking::ObjectOnTracker, point, hit, hit->m_rect);
        return;
    }

    // No tracker yet, or the press lies outside it.
    const unsigned style = hit->m_nKind == KIND_TEXT ? kTextTrackerStyle : kTrackerStyle;
    win::Rect r = hit->m_rect;
    if (hit->m_nKind == KIND_GROUP) {
        const CommandScope snapshot(*this, {.saveUndo = true});
        r = page->GetGroupRect(hit);
        hit->m_rect = r;
    }
    SetTracker(r, style);
    // Within the pick margin the press may miss the new tracker.
    if (m_pTracker->HitTest(point) == CRectTracker::hitNothing)
        return;
    // The new tracker has to be on the screen before the drag begins, because the drag's outline
    // is XORed over what is already there.
    Invalidate();
    renderDirty();
    viewport()->repaint();
    beginTracking(Tracking::ObjectNew, point, hit, r);
}

// Needs an existing tracker. The start rectangle is in page coordinates, and object is null when
// the whole selection is dragged. If the tracker refuses to start, the tracking state is left
// untouched; otherwise finishTracking picks it up.
void CBrimletView::beginTracking(Tracking kind, win::Point point, CGraphicObject* object, const win::Rect& start)
{
    renderDirty();
    if (!m_pTracker->beginTrack(point, [this](const win::Rect& r) { xorTrackerFrame(r); }))
        return;
    m_tracking = kind;
    m_pTrackObject = object;
    m_trackStart = start;
    m_nCursorId = cursorForHit(m_pTracker->trackedHit());
    viewport()->setCursor(viewCursor(m_nCursorId));
}

// The displacement is passed negated: a move from left 10 to left 25 hands over -15. Only the
// top-left corner counts, so dragging the right or bottom edge moves nothing. The caller must have
// checked that there is a current page.
void CBrimletView::moveGroupBy(CGraphicObject* group, const win::Rect& from, const win::Rect& to)
{
    CPage* page = CurrentPage();
    page->OffsetGroup(group, -(to.left - from.left), -(to.top - from.top));
}

// Ends the drag and applies the tracker's final rectangle to the objects. Without a change no
// command scope is opened, so a plain click leaves no undo step here.
void CBrimletView::finishTracking(bool changed, bool ctrlHeld)
{
    if (m_pTracker && m_pTracker->isTracking())
        m_pTracker->cancelTrack();
    // The outline erased by the release or the cancel.
    showTrackerSides();
    // Taken out before the early return below, so that no object pointer outlives its drag.
    const Tracking kind = std::exchange(m_tracking, Tracking::None);
    CGraphicObject* object = std::exchange(m_pTrackObject, nullptr);
    CPage* page = CurrentPage();
    if (!page || !m_pTracker)
        return;
    const win::Rect r0 = m_trackStart;
    const win::Rect r1 = ClientRectToPage(m_pTracker->m_rect);

    constexpr editor::ViewUpdate row{.invalidate = true, .setModified = true, .saveUndo = true};
    // Must return before the code below, which dereferences object: it is null for this kind.
    if (kind == Tracking::Selection) {
        if (changed) {
            const CommandScope scope(*this, row);
            // Only the top-left corner's displacement counts.
            OffsetSelection(-(r1.left - r0.left), -(r1.top - r0.top));
            // Built from the moved objects, not from r1, so a stretched frame falls back to their
            // real bounds.
            SetTracker(GetSelectionBounds(), kTrackerStyle);
        }
        return;
    }

    if (changed) {
        const CommandScope scope(*this, row);
        if (object->m_nKind == KIND_GROUP) {
            moveGroupBy(object, r0, r1);
            SetTracker(object->m_rect, kTrackerStyle);
        } else {
            win::Rect target = r1;
            // A plain move keeps both sizes and so leaves the bitmap's pixels alone.
            const bool resized = target.width() != r0.width() || target.height() != r0.height();
            if (kind == Tracking::ObjectOnTracker && resized && object->m_nKind == KIND_BITMAP) {
                // Ctrl keeps the starting proportions, with the height following the width: from
                // 200 x 100, a target width of 300 gives 100 / 200 * 300 = 150, whatever height
                // was dragged. A start of zero width is left out, as it would divide by zero.
                if (ctrlHeld && r0.width() != 0)
                    target.bottom = target.top + int(double(r0.height()) / r0.width() * target.width());
                ResampleOnResize(object, target);
            }
            object->m_rect = target;
        }
    }
    // Also done when nothing changed, so that a mere click on an object shows in the list.
    SelectInObjectList(object);
}

// Each feedback shape is XORed twice: once at its old place to erase it, once at the new one. The
// stored last position must therefore match what was last drawn, or traces stay behind.
void CBrimletView::OnMouseMove(std::uint32_t, win::Point point)
{
    const win::Point d = ClientToPage(point);
    showStatus(d);

    if (m_bToolActive && m_bMouseDown && isBandKind(m_nToolKind)) {
        xorBand(m_ptLast);
        xorBand(d);
        m_ptLast = d;
    } else if (m_bCropMode && m_bMouseDown) {
        xorBand(m_ptLast);
        xorBand(d);
        m_ptLast = d;
    } else if (m_bToolActive && m_nToolKind == KIND_LINE && m_bLineStarted) {
        // The line keeps both ends of what was last drawn. OnLButtonUp empties them, so the next
        // line has no old one to erase.
        xorLine(m_rectLastLine);
        m_rectLastLine = {m_ptDown.x, m_ptDown.y, d.x, d.y};
        xorLine(m_rectLastLine);
    } else if (m_bToolActive && m_nToolKind == KIND_POLYGON && m_bPolygonStarted) {
        // Here m_ptDown serves as the last mouse position, since the presses are already kept in
        // m_polyPoints. OnLButtonDblClk takes its closing vertex from it.
        xorPolygon(m_ptDown);
        xorPolygon(d);
        m_ptDown = d;
    } else if (m_bRubberBand) {
        xorBand(m_ptLast);
        xorBand(d);
        m_ptLast = d;
    } else if (!m_pCurrentObject) {
        CPage* page = CurrentPage();
        // Read by CursorIdAt, and refreshed only while there is no current object.
        m_bOverObject = page && page->HitTestForEdit(d.x, d.y, 0) ? 1 : 0;
    }
}

// Shows the text again after the selection changed without a mouse move, as when an object is
// picked in the list. Does nothing until a position is known.
void CBrimletView::UpdateStatus()
{
    if (m_statusPoint)
        showStatus(*m_statusPoint);
}

// m_strStatus holds the selection text alone; the coordinates are put before it only for the
// frame, as in "(120,45)  Text1 selected".
void CBrimletView::showStatus(win::Point pagePoint)
{
    m_statusPoint = pagePoint;
    const int selected = SelectedCount();
    if (selected > 1) {
        m_strStatus = QStringLiteral("%1 objects selected").arg(selected);
    } else if (m_pCurrentObject && m_pCurrentObject->m_nKind == KIND_GROUP) {
        m_strStatus = QStringLiteral("%1 selected; Group of %2 objects.")
                          .arg(win::toUnicode(m_pCurrentObject->m_strLabel))
                          .arg(m_pCurrentObject->m_members.size());
    } else if (m_pCurrentObject) {
        m_strStatus = QStringLiteral("%1 selected").arg(win::toUnicode(m_pCurrentObject->m_strLabel));
    } else {
        m_strStatus.clear();
    }
    if (EditorFrame* frame = editorFrame())
        frame->setStatusText(QStringLiteral("(%1,%2)  ").arg(pagePoint.x).arg(pagePoint.y) + m_strStatus);
}

void CBrimletView::OnLButtonUp(std::uint32_t, win::Point point)
{
    const win::Point u = ClientToPage(point);
    if (m_bCropMode) {
        m_bMouseDown = 0;
        m_bCropMode = 0;
        // The band is erased before the crop changes the picture beneath it.
        xorBand(m_ptLast);
        m_rectDrag = normalizedRect(m_ptDown, u);
        CropToRect(m_rectDrag);
        return;
    }
    if (m_bToolActive) {
        if (m_nToolKind == KIND_POLYGON)
            return;
        m_bMouseDown = 0;
        m_bToolActive = 0;
        // Left as dragged, from press to release, because a line needs its direction; band kinds
        // normalize it below.
        m_rectDrag = {m_ptDown.x, m_ptDown.y, u.x, u.y};
        bool madeNothing = false;
        if (isBandKind(m_nToolKind)) {
            m_rectDrag = m_rectDrag.normalized();
            // A click without a drag gives an empty band, which creates no object.
            if (m_rectDrag.width() > 0 && m_rectDrag.height() > 0)
                madeNothing = !createObject([this] { return createInRect(m_rectDrag); }, false);
        } else if (m_nToolKind == KIND_LINE) {
            // No size check here: a horizontal line has a height of zero and is still valid.
            createObject([this] { return createInRect(m_rectDrag); }, true);
            m_rectLastLine = {};
        }
        // A metafile that could not be read leaves no frame where it would
        // have been.
        if (!madeNothing)
            SetTracker(m_rectDrag, kTrackerStyle);
        return;
    }
    if (m_bRubberBand) {
        xorBand(m_ptLast);
        m_rectDrag = normalizedRect(m_ptDown, u);
        m_pCurrentObject = nullptr;
        DeleteTracker();
        // Both sides count: a band of 6 x 6 selects, one of 5 x 40 does not and leaves the
        // selection empty, as the press cleared it.
        if (m_rectDrag.width() > kBandThreshold && m_rectDrag.height() > kBandThreshold) {
            SelectInRect(m_rectDrag);
            const int selected = SelectedCount();
            if (selected > 1) {
                SetTracker(GetSelectionBounds(), kTrackerStyle);
            } else if (selected == 1) {
                // Only a lone object becomes the current one; several share a tracker and have
                // none.
                m_pCurrentObject = GetFirstSelected();
                SetTracker(m_pCurrentObject->m_rect, kTrackerStyle);
            }
        }
        Invalidate();
        m_bRubberBand = 0;
    }
}

void CBrimletView::OnLButtonDblClk(std::uint32_t, win::Point point)
{
    const win::Point d = ClientToPage(point);
    if (m_bToolActive && m_nToolKind == KIND_POLYGON && m_bPolygonStarted) {
        // Cleared before the second release arrives, which OnLButtonUp then no longer takes for
        // the tool's.
        m_bToolActive = 0;
        m_bPolygonStarted = 0;
        // The first press of the double click has placed its vertex; the
        // last mouse position and the first vertex close the outline.
        m_polyPoints.push_back(m_ptDown);
        m_polyPoints.push_back(m_polyPoints.front());
        m_bMouseDown = 0;
        createObject(
            [this] { return CurrentPage() ? CurrentPage()->AddPolygon(m_polyPoints, RGB(255, 0, 0)) : nullptr; },
            false);
        return;
    }
    CPage* page = CurrentPage();
    if (!page)
        return;
    CGraphicObject* hit = page->HitTestForEdit(d.x, d.y, 0);
    DeleteTracker();
    if (hit) {
        // The dialog marks the project modified when it changed the object.
        const CommandScope scope(*this, {.invalidate = true, .refreshObjectList = true, .saveUndo = true});
        editObjectProperties(*hit, this, *page);
        // Set after the dialog, from the rectangle the object has by then.
        SetTracker(hit->m_rect, hit->m_nKind == KIND_TEXT ? kTextTrackerStyle : kTrackerStyle);
        return;
    }
    Invalidate();
    const int w = m_pDocument->m_nWidth;
    const int h = m_pDocument->m_nHeight;
    // Reaches to both sides of the edge: with a width of 640, x from 638 to 642 is near the right
    // one.
    const auto near = [](int v, int edge) { return std::abs(v - edge) <= kBorderReach; };
    if (near(d.x, 0) || near(d.x, w) || near(d.y, 0) || near(d.y, h))
        OnPageProperties();
}

// The first state that applies wins, so the order of the tests is the priority; 0 means that none
// does. The point is in client coordinates, as the tracker expects.
int CBrimletView::CursorIdAt(win::Point point, bool shiftHeld) const
{
    if (m_bCropMode)
        return editor::IDC_CROP;
    if (shiftHeld && !m_bToolActive && m_pCurrentObject)
        return editor::IDC_ADD_TO_SELECTION;
    if (m_pTracker) {
        if (const int id = cursorForHit(m_pTracker->HitTest(point)))
            return id;
    }
    // Reached only off the tracker, so its handles keep their sizing cursors even while a tool is
    // active.
    if (m_bToolActive) {
        switch (m_nToolKind) {
        case KIND_BITMAP:
        case KIND_BITMAPBUTTON:
        case KIND_VIDEO:
            return editor::IDC_PLACE_PICTURE;
        case KIND_TEXT:
        case KIND_TEXTBUTTON:
            return editor::IDC_PLACE_TEXT;
        default:
            return editor::IDC_CROSSHAIR;
        }
    }
    if (m_pTracker && m_pCurrentObject)
        return editor::IDC_TRACKER_ARROW;
    if (m_bRubberBand)
        return editor::IDC_RUBBER_BAND;
    if (m_bOverObject)
        return editor::IDC_OVER_OBJECT;
    return 0;
}

} // namespace editor
