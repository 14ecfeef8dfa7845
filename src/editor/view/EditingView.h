#pragma once
// The one place that names the view class of project windows: the document
// template makes every child frame's view through this function.

class QWidget;

namespace app {
class Document;
class View;
} // namespace app

namespace editor {

// The view of a new project window; `document` is a CBrimletDoc.
app::View* CreateEditingView(app::Document& document, QWidget* parent);

} // namespace editor
