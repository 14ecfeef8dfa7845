#include "editor/view/EditingView.h"

#include "editor/view/BrimletView.h"
#include "model/BrimletDoc.h"

using namespace model;

namespace editor {

app::View* CreateEditingView(app::Document& document, QWidget* parent)
{
    // The template runs the initial update once the document is loaded.
    return new CBrimletView(static_cast<CBrimletDoc&>(document), parent);
}

} // namespace editor
