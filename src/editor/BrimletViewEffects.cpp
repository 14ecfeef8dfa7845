// What the mouse hands to the bitmap effects: the crop rectangle chosen
// with the crop band and a bitmap resized with the tracker. The effects
// themselves (cutting and resampling the working image, the balloon's
// advice) build on these two entries.

#include "editor/BrimletView.h"

void CBrimletView::CropToRect(const win::Rect& rect)
{
    m_rectDrag = rect;
    Invalidate();
}

void CBrimletView::ResampleOnResize(CGraphicObject* object, const win::Rect& rect)
{
    if (!object)
        return;
    object->m_rect = rect;
    SetTracker(rect, kTrackerStyle);
    Invalidate();
}
