#pragma once
// The window calls of the run-time code. A page may run without a window:
// then nothing is repainted and no timer runs.

#include "model/ports/RunWindow.h"

namespace model {

class CPage;

namespace runtime {

// What to repaint when an object's look changes: where it was drawn last
// and where its next draw puts it. A text takes the size of its lines when
// it is drawn, so a text that was hidden or never fitted would otherwise be
// painted only inside its old rectangle; it is fitted here, and both places
// count. A group covers its members on the page.
win::Rect repaintRect(const CPage& page, CGraphicObject& object);

// Repaints a rectangle of page pixels, with erasing; nothing for an empty one.
inline void invalidate(RunWindow* wnd, const win::Rect& rect)
{
    const win::Rect r = rect.normalized();
    if (wnd != nullptr && !r.isEmpty())
        wnd->invalidate(r, true);
}

inline void setTimer(RunWindow* wnd, int id, int ms)
{
    if (wnd != nullptr)
        wnd->setRunTimer(id, ms);
}

inline void killTimer(RunWindow* wnd, int id)
{
    if (wnd != nullptr)
        wnd->killRunTimer(id);
}

} // namespace runtime

} // namespace model
