#include "editor/frame/ChildFrame.h"

#include <QIcon>
#include <QMdiArea>

namespace editor {

CChildFrame::CChildFrame()
{
    // The document icon of the project template, in the window's corner
    // and, maximised, at the start of the menu bar.
    setWindowIcon(QIcon(QStringLiteral(":/icons/document.png")));
}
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
