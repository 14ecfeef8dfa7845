#pragma once
// One command of the editing view, from its undo snapshot to its ending.
//
// A command opens a scope with its row: the scope takes the undo snapshot
// the row asks for before the command changes the page, and when the scope
// closes it ends the command as the row says (the modified flag, the object
// list, the page list, the repaint). A command run inside another (the Group
// of a glow, the Delete of a combine) belongs to it: once the outer command
// has its snapshot the inner takes none, so one Undo undoes the whole.

#include "editor/view/ViewUpdate.h"

namespace editor {

class CBrimletView;

class CommandScope {
public:
    CommandScope(CBrimletView& view, const ViewUpdate& row);
    ~CommandScope();
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    // The command found nothing to do: nothing of its ending runs. A
    // snapshot it took stays.
    void cancel() { m_ending = {}; }
    // The command ends as `row` says instead, for a command whose ending
    // depends on what it found; its snapshot is not touched.
    void endAs(const ViewUpdate& row);
    // For a command that takes its snapshot part-way (the clipboard
    // commands): the snapshot, taken at most once for the command however
    // often this is called.
    void saveUndo();

private:
    CBrimletView& m_view;
    ViewUpdate m_ending;
};

} // namespace editor
