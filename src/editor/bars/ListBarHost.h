#pragma once
// What the "Objects" and "Pages" bars ask of the view they were bound to
// when the user acts on one of their lines. The editing view implements it;
// the bars only borrow it, and the frame binds them.

class CGraphicObject;
class CPage;
class QWidget;

namespace editor {

class ListBarHost {
public:
    virtual ~ListBarHost() = default;

    // The undo snapshot of the current page, before a bar changes one of
    // its objects.
    virtual void saveUndoSnapshot() = 0;
    // The object's property dialog over `parent`.
    virtual void openObjectProperties(CGraphicObject& object, QWidget* parent, CPage& page) = 0;
    // The object alone is selected and current, with a tracker around it.
    virtual void selectListedObject(CGraphicObject& object) = 0;
    // The page becomes current with nothing selected; when it was not, the
    // undo snapshots of the page left go. The object list follows.
    virtual void choosePage(CPage& page) = 0;
    // The page becomes current and its properties open. The object list
    // follows.
    virtual void openPageProperties(CPage& page) = 0;
    // A bar changed the page's objects: the view paints them again.
    virtual void redrawView() = 0;
};

} // namespace editor
