/*
 * Shows a child frame maximized when no other child is current, and otherwise passes the caller's
 * show command through to the base class.
 */
#include "editor/ChildFrame.h"

#include <QMdiArea>

namespace editor {

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

void CChildFrame::ActivateFrame(int showCommand)
{
    QMdiArea* area = mdiArea();
    QMdiSubWindow* active = area ? area->currentSubWindow() : nullptr;
    if (!active || active == this)
        showCommand = SW_SHOWMAXIMIZED;
    app::MdiChildWnd::ActivateFrame(showCommand);
}

} // namespace editor
