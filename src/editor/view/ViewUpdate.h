#pragma once
// What a command of the editing view takes, as one row: the undo snapshot,
// taken before the command changes the page, and then, once the change is
// made, the document's modified flag, the list bars and the repaint. The
// command's CommandScope does both ends.

namespace editor {

struct ViewUpdate {
    bool invalidate = false;
    bool refreshObjectList = false;
    bool setModified = false;
    bool refreshPageList = false;
    // Taken when the command's scope opens; the clipboard commands take
    // theirs through their SaveUndo callback and never hand this back.
    bool saveUndo = false;

    bool operator==(const ViewUpdate&) const = default;
};

} // namespace editor
