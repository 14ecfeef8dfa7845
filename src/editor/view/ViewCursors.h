#pragma once
// The cursors of the editing view, drawn here: 32 x 32 pictures in black and
// white with their hot spots, made once per id.

#include <QCursor>

namespace editor {

// The cursor of a cursor resource id of the view (editor::IDC_*); the arrow for
// an id it does not know.
QCursor viewCursor(int id);

} // namespace editor
