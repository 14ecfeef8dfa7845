#pragma once
// The editing view's commands that move objects between pages, projects and
// files: Copy and Incremental Copy into the application's object clipboard,
// Paste, Paste Bitmap, Clone Graphics, Export Selected and Import of object
// library files (".kvj").
//
// Each command works on the view's current page and selection. A command
// that takes an undo snapshot calls `saveUndo` (the view's SaveUndo) at the
// moment the snapshot belongs; what the view does afterwards (repaint,
// refresh the object list, set the document's modified flag) comes back as a
// ViewUpdate.

#include "editor/view/ViewUpdate.h"
#include "model/LibraryFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

namespace model {
class CGraphicObject;
class CPage;
} // namespace model
class QObject;

namespace editor {

class ObjectClipboard;

// The view's selection: m_pSelection in selection order (null entries are
// passed over) and m_pCurrentObject. Both belong to the page the command is
// given.
struct ViewSelection {
    std::span<model::CGraphicObject* const> selected = {};
    model::CGraphicObject* current = nullptr;
};

using SaveUndo = std::function<void()>;

// ---- Enabling rules ----
// Copy, Incremental Copy, Export Selected (and "Objects with Background..."):
// a current object, or more than one selected.
bool CanCopy(const ViewSelection& selection);
// Paste: the object clipboard holds something.
bool CanPaste(const ObjectClipboard& clipboard);
// Paste Bitmap: the platform clipboard holds a bitmap.
bool CanPasteBitmap();
// Clone Graphics: the current object is a bitmap or a bitmap button.
bool CanClone(const model::CGraphicObject* current);

// ---- Copy ----
// When another object of the page bears exactly the group's label, the
// group's label becomes that label followed by "_Err" and `errSuffix`
// (m_nErrSuffix of the view), which then grows by one. The members that
// named the group by its old label follow it. Returns whether it changed.
bool RepairGroupLabel(model::CPage& page, model::CGraphicObject& group, std::int32_t& errSuffix);
// Appends a copy of the object to the clipboard. A group first has its label
// repaired, then its members (resolved on the page by label, in member
// order; missing ones passed over) are copied the same way, depth-first, and
// the group itself last; a group without members is not copied. A member
// that is the group itself or a group that contains it is passed over, so a
// group cycle on the page cannot make the copy endless.
void CopyObjectToClipboard(model::CPage& page, model::CGraphicObject* object, ObjectClipboard& clipboard,
                           std::int32_t& errSuffix);
// Copy (57634): with more than one selected, the clipboard is emptied and
// every selected object copied in selection order; otherwise, with a current
// object, the clipboard is emptied and that object copied; with nothing
// selected the clipboard keeps what it holds. No snapshot; the project is
// marked modified when a group's label was repaired, else nothing for the
// view to do afterwards.
ViewUpdate CopyObjects(model::CPage& page, const ViewSelection& selection, ObjectClipboard& clipboard,
                       std::int32_t& errSuffix);
// Incremental Copy (32841): as Copy, without emptying the clipboard first.
ViewUpdate IncrementalCopyObjects(model::CPage& page, const ViewSelection& selection, ObjectClipboard& clipboard,
                                  std::int32_t& errSuffix);

// ---- Paste ----
// A copy of `source` added in front of the page's objects under a label
// unique on the page (CPage::PasteObjectCopy). Objects pasted together
// (a paste, a library file) then settle their group labels: a pasted member
// names the pasted group that lists it, and a copy that no group on the page
// lists stands alone. A pasted group never lists itself or a group that
// contains it: such members are dropped (and a group left without members is
// not kept). Null when nothing was added.
model::CGraphicObject* PasteCopy(model::CPage& page, const model::CGraphicObject& source);
// Paste (57637): snapshot; a copy of every clipboard object in order; the
// page's label counter then grows by one, so the next paste into the same
// page takes a higher suffix. The selection stays; modified.
ViewUpdate PasteObjects(model::CPage& page, const ObjectClipboard& clipboard, const SaveUndo& saveUndo);
// Paste Bitmap (32869): snapshot; a bitmap object at (0, 0) from the
// platform clipboard, opened for `owner` (the view), under the wait cursor;
// modified when one was made.
ViewUpdate PasteBitmap(model::CPage& page, const QObject* owner, const SaveUndo& saveUndo);
// Clone Graphics (32789): with a current object, snapshot and a clone of it
// 10 pixels right and down (only bitmaps and bitmap buttons clone); modified
// when one was made. The clone does not become the current object.
ViewUpdate CloneGraphics(model::CPage& page, model::CGraphicObject* current, const SaveUndo& saveUndo);

// ---- Object library files ----
// Reads a library file (native path) in the current record layout and
// pastes every object as it is read, as one batch; `pasted` sees each object
// added, before the batch settles its group labels. A
// damaged file has been reported with the framework's message; the objects
// pasted before the damage stay.
model::LibraryFileResult PasteLibraryFile(model::CPage& page, const QString& path,
                                          const std::function<void(model::CGraphicObject&)>& pasted = {});
// Writes the clipboard's objects, in order, as a library file.
model::LibraryFileResult WriteClipboardFile(const QString& path, const ObjectClipboard& clipboard);
// Export Selected (32878): Copy, then the save dialog "Export Selected
// Objects"; on OK the clipboard is written to the file, which therefore
// holds exactly what the clipboard holds now. A file that cannot be created
// is passed over silently. No snapshot; the view repaints (also after
// Cancel); modified as by Copy.
ViewUpdate ExportSelected(model::CPage& page, const ViewSelection& selection, ObjectClipboard& clipboard,
                          std::int32_t& errSuffix);
// Import (32877): snapshot (also when the dialog is then cancelled); the open
// dialog "Import Objects"; on OK every object of the file is pasted. The
// imported objects are not selected; modified when any was pasted. A file
// that cannot be opened changes nothing.
ViewUpdate ImportObjects(model::CPage& page, const SaveUndo& saveUndo);

} // namespace editor
