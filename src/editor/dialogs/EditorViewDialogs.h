#pragma once
// The dialogs the editing view and its list bars open on objects: the
// object's own property dialog (through the model's entry, which repeats it
// until the label is unique) and the Group Manager. installEditorDialogs()
// registers them.

#include "editor/view/ViewDialogs.h"

namespace editor {

class EditorViewDialogs final : public ViewDialogs {
public:
    void editObjectProperties(model::CGraphicObject& object, QWidget* parent, model::CPage& page) override;
    int runGroupManager(model::CPage& page) override;
};

} // namespace editor
