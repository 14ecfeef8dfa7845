/*
 * Forwards the view's two dialog requests: properties go to the object's own EditProperties, the
 * group manager to RunGroupManager, whose result is returned.
 */
#include "editor/dialogs/EditorViewDialogs.h"

#include "editor/dialogs/GroupManagerDlg.h"
#include "model/GraphicObject.h"

using namespace model;

namespace editor {

void EditorViewDialogs::editObjectProperties(CGraphicObject& object, QWidget* parent, CPage& page)
{
    object.EditProperties(parent, &page);
}

int EditorViewDialogs::runGroupManager(CPage& page)
{
    return RunGroupManager(page);
}

} // namespace editor
