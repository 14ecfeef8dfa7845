/*
 * Hit-tests a rectangle with eight handles and drags its edges or the whole of it. A drag runs
 * from beginTrack through any number of trackMove calls to endTrack or cancelTrack. Meanwhile
 * m_rect stays as it was and m_dragged holds the candidate, which only endTrack takes over. The
 * hit code found at the start picks the edges that follow the mouse.
 */
#include "platform/framework/RectTracker.h"

#include <utility>

namespace {

// Which edges follow the mouse for each hit code.
struct Edges {
    bool left, top, right, bottom;
};
// Indexed by hit code, so the rows must keep the order of the codes and of the squares from
// handleSquares.
constexpr std::array<Edges, 9> kEdges{{
    {true, true, false, false},  // top-left
    {false, true, true, false},  // top-right
    {false, false, true, true},  // bottom-right
    {true, false, false, true},  // bottom-left
    {false, true, false, false}, // top
    {false, false, true, false}, // right
    {false, false, false, true}, // bottom
    {true, false, false, false}, // left
    {true, true, true, true},    // middle
}};

win::Rect inflated(const win::Rect& r, int by)
{
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

} // namespace

std::array<win::Rect, 8> CRectTracker::handleSquares(const win::Rect& rect)
{
    // Normalized first, so that the handles land on the right corners even when the stored
    // rectangle has its sides swapped.
    const win::Rect r = rect.normalized();
    const int cx = r.left + (r.right - r.left) / 2;
    const int cy = r.top + (r.bottom - r.top) / 2;
    const auto square = [](int x, int y) { return win::Rect{x, y, x + kHandleSide, y + kHandleSide}; };
    return {
        square(r.left + 1, r.top + 1),     square(r.right - 3, r.top + 1),
        square(r.right - 3, r.bottom - 3), square(r.left + 1, r.bottom - 3),
        square(cx - 1, r.top + 1),         square(r.right - 3, cy - 1),
        square(cx - 1, r.bottom - 3),      square(r.left + 1, cy - 1),
    };
}

int CRectTracker::HitTest(win::Point point) const
{
    // Handles lie within the outline, so they are tested before the inside; otherwise hitMiddle
    // would hide them. Each square is widened by one pixel to be easier to grab, and where squares
    // overlap the lowest code wins.
    if (hasHandles()) {
        const auto squares = handleSquares(m_rect);
        for (int hit = hitTopLeft; hit <= hitLeft; ++hit) {
            if (inflated(squares[std::size_t(hit)], 1).contains(point))
                return hit;
        }
    }
    // The outline is drawn through the right and bottom coordinates, so the
    // inside reaches them.
    const win::Rect r = m_rect.normalized();
    if (point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom)
        return hitMiddle;
    return hitNothing;
}

bool CRectTracker::beginTrack(win::Point point, Feedback feedback)
{
    const int hit = HitTest(point);
    if (hit == hitNothing)
        return false;
    m_tracking = true;
    m_hit = hit;
    m_start = point;
    m_dragged = m_rect;
    m_moved = false;
    m_feedbackShown = false;
    m_feedback = std::move(feedback);
    return true;
}

win::Rect CRectTracker::draggedRect(win::Point point) const
{
    // Offsets are taken from the start point and the untouched m_rect, not from the last move, so
    // no error builds up. Edges may cross: with left 10 and right 50, dragging the right edge from
    // x 48 to 5 gives right 7, which normalizes to 7..10.
    const int dx = point.x - m_start.x;
    const int dy = point.y - m_start.y;
    const Edges& edges = kEdges[std::size_t(m_hit)];
    win::Rect r = m_rect;
    if (edges.left)
        r.left += dx;
    if (edges.top)
        r.top += dy;
    if (edges.right)
        r.right += dx;
    if (edges.bottom)
        r.bottom += dy;
    return r;
}

void CRectTracker::trackMove(win::Point point)
{
    if (!m_tracking)
        return;
    const win::Rect next = draggedRect(point);
    if (next == m_dragged)
        return;
    // The old feedback has to go before m_shown is overwritten, since erasing needs the rectangle
    // that was drawn.
    eraseFeedback();
    m_dragged = next;
    m_moved = true;
    if (m_feedback) {
        m_shown = next.normalized();
        m_feedback(m_shown);
        m_feedbackShown = true;
    }
}

void CRectTracker::eraseFeedback()
{
    // Erasing calls the same callback with the same rectangle again, so the callback must undo its
    // own drawing on a second call.
    if (m_feedbackShown)
        m_feedback(m_shown);
    m_feedbackShown = false;
}

bool CRectTracker::endTrack()
{
    if (!m_tracking)
        return false;
    eraseFeedback();
    m_tracking = false;
    m_feedback = nullptr;
    const win::Rect result = m_dragged.normalized();
    // A drag that ends where it began reports no change, even if it moved in between.
    if (!m_moved || result == m_rect.normalized())
        return false;
    m_rect = result;
    return true;
}

void CRectTracker::cancelTrack()
{
    if (!m_tracking)
        return;
    eraseFeedback();
    m_tracking = false;
    m_feedback = nullptr;
}
