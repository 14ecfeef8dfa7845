#pragma once
// The window calls of the run-time code. A page may run without a window:
// then nothing is repainted and no timer runs.

#include "model/ports/RunWindow.h"

namespace runtime {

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
