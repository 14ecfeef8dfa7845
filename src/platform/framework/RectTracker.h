#pragma once
// The framework's rectangle tracker: a rectangle in window coordinates with
// an optional set of eight resize handles, a hit test that names the handle
// (or the inside) under a point, and a tracking session that follows the
// mouse from a press to the release, showing the dragged rectangle as
// inverted feedback.
//
// A window drives a session from its own events, not from a nested loop:
//     if (tracker.beginTrack(p, feedback)) ...   // on the press
//     tracker.trackMove(p);                      // on every move
//     bool changed = tracker.endTrack();         // on the left release
//     tracker.cancelTrack();                     // on Esc or the right button
// The rectangle changes only after a real move ended by a normal release;
// a cancelled session leaves it as it was.

#include "platform/win/WinTypes.h"

#include <array>
#include <functional>

class CRectTracker {
public:
    enum StyleFlags : unsigned {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit : int {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };
    // The drawn handles are squares of this side; a handle answers the hit
    // test one pixel around its square as well.
    static constexpr int kHandleSide = 4;

    // Inverts the frame of a rectangle (window coordinates); drawing the
    // same rectangle twice restores the window.
    using Feedback = std::function<void(const win::Rect& rect)>;

    CRectTracker(const win::Rect& rect, unsigned style) : m_rect(rect), m_nStyle(style) {}

    bool hasHandles() const { return (m_nStyle & (resizeInside | resizeOutside)) != 0; }
    // The hit code of a window point: a handle (only with handles), the
    // inside, or hitNothing.
    int HitTest(win::Point point) const;

    // The squares of the eight handles of a rectangle, indexed by hit code:
    // corners one pixel inside, the sides' squares centred on the
    // truncated middle.
    static std::array<win::Rect, 8> handleSquares(const win::Rect& rect);

    // Starts a session at a press; false (and no session) when the point is
    // not on the tracker.
    bool beginTrack(win::Point point, Feedback feedback);
    bool isTracking() const { return m_tracking; }
    int trackedHit() const { return m_hit; }
    void trackMove(win::Point point);
    // A normal release: true when the rectangle was moved or resized, which
    // then becomes the normalized dragged rectangle.
    bool endTrack();
    void cancelTrack();

    win::Rect m_rect;
    unsigned m_nStyle;

private:
    win::Rect draggedRect(win::Point point) const;
    void eraseFeedback();

    bool m_tracking = false;
    int m_hit = hitNothing;
    win::Point m_start;
    win::Rect m_dragged;
    bool m_moved = false;
    bool m_feedbackShown = false;
    win::Rect m_shown;
    Feedback m_feedback;
};
