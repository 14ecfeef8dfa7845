#pragma once
// What the "Objects" and "Pages" bars ask of the view they were bound to
// when the user acts on one of their lines. The editing view implements it;
// the bars only borrow it, and the frame binds them. What a bar changes in
// the project it changes through here, as a command of the view: the undo
// snapshot before, the modified flag, the object list and the repaint after.

namespace model {
class CGraphicObject;
class CPage;
} // namespace model
class QWidget;

namespace editor {

class ListBarHost {
public:
    virtual ~ListBarHost() = default;

    // The object's property dialog over `parent`, after an undo snapshot;
    // the dialog marks the project modified when it changed the object.
    virtual void openObjectProperties(model::CGraphicObject& object, QWidget* parent, model::CPage& page) = 0;
    // The object of the page is hidden or shown, now and when the page
    // starts, after an undo snapshot.
    virtual void setObjectHidden(model::CGraphicObject& object, model::CPage& page, bool hidden) = 0;
    // The object alone is selected and current, with a tracker around it.
    virtual void selectListedObject(model::CGraphicObject& object) = 0;
    // The page becomes current with nothing selected; when it was not, the
    // undo snapshots of the page left go. The object list follows.
    virtual void choosePage(model::CPage& page) = 0;
    // The page becomes current and its properties open. The object list
    // follows.
    virtual void openPageProperties(model::CPage& page) = 0;
};

} // namespace editor
