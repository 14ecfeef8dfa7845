#pragma once
// The player window as the objects' effects and scroll strips see it: the
// rectangles they mark are repainted in the window.

#include "model/GraphicObject.h"
#include "model/Page.h"

class QWidget;

class RunEffectWindow final : public CGraphicObject::EffectWindow {
public:
    explicit RunEffectWindow(QWidget* wnd)
        : m_wnd(wnd)
    {
    }
    void invalidate(const win::Rect& rect, bool) override { CPage::InvalidateRun(m_wnd, rect); }

private:
    QWidget* m_wnd;
};
