#pragma once
// How a command of the editing view ends, as one row: the undo snapshot,
// taken before the command changes the page, and then, once the change is
// made, the document's modified flag, the list bars and the repaint.

namespace editor {

struct ViewUpdate {
    bool invalidate = false;
    bool refreshObjectList = false;
    bool setModified = false;
    bool refreshPageList = false;
    // Taken by the view's beginCommand; the clipboard commands take theirs
    // through their SaveUndo callback and never hand this back.
    bool saveUndo = false;

    bool operator==(const ViewUpdate&) const = default;
};

} // namespace editor
