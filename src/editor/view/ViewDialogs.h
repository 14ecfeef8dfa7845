#pragma once
// The dialogs the editing view and its list bars open on objects, as the
// view sees them: an object's property dialog and the Group Manager. The
// editor registers the real ones; without them neither opens and the
// commands around them still run.

#include <memory>

namespace model {
class CGraphicObject;
class CPage;
} // namespace model
class QWidget;

namespace editor {

class ViewDialogs {
public:
    virtual ~ViewDialogs() = default;
    // The dialog of the object's kind, modal, over `parent`; the values go
    // back to the object only on OK.
    virtual void editObjectProperties(model::CGraphicObject& object, QWidget* parent, model::CPage& page) = 0;
    // The Group Manager on the page, modal, without a parent window.
    virtual int runGroupManager(model::CPage& page) = 0;
};

// Installs the dialogs (null: none) and returns the previous ones.
std::unique_ptr<ViewDialogs> setViewDialogs(std::unique_ptr<ViewDialogs> dialogs);
// Null while none are registered.
ViewDialogs* viewDialogs();

// The object's property dialog through the registered dialogs; nothing
// without them.
void editObjectProperties(model::CGraphicObject& object, QWidget* parent, model::CPage& page);

} // namespace editor
