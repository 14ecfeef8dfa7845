/*
 * Builds the view for a document; the unchecked cast requires a CBrimletDoc.
 */
#include "editor/EditingView.h"

#include "editor/PlaceholderView.h"
#include "model/BrimletDoc.h"

namespace editor {

app::View* CreateEditingView(app::Document& document, QWidget* parent)
{
    return new CPlaceholderView(static_cast<CBrimletDoc&>(document), parent);
}

} // namespace editor
