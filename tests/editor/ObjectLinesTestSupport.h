#pragma once
// What a line of an object list box shows: the kind, command and status
// images it draws side by side at the left of the line, found by comparing
// the drawn pixels with the icon strips, and the line's text.

#include "editor/controls/ObjectIconListBox.h"

namespace objectlines {

struct Icons {
    int kind = -1;
    int command = -1;
    int status = -1;
    bool operator==(const Icons&) const = default;
};

// The images line `line` draws at the line's left edge (no indent); -1 where
// no image of that strip stands.
Icons drawnIcons(const editor::CObjectIconListBox& list, int line);

} // namespace objectlines
