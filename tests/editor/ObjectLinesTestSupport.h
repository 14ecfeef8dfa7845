#pragma once
// What a line of an object list box shows: the kind, command and status
// images it draws side by side at the left of the line, found by comparing
// the drawn pixels with the icon strips, and the line's text.

#include "editor/controls/ObjectIconListBox.h"

#include <QImage>

namespace objectlines {

struct Icons {
    int kind = -1;
    int command = -1;
    int status = -1;
    // The status image in the indent step before the icons: 3, the indent
    // sign, on an indented line.
    int sign = -1;
    bool operator==(const Icons&) const = default;
};

// The images line `line` draws `indent` steps right of the line's left edge;
// -1 where no image of that strip stands.
Icons drawnIcons(const editor::CObjectIconListBox& list, int line, int indent = 0);
// Line `line` as the list draws it, unselected, in a line 300 x 17 pixels.
QImage drawnLine(const editor::CObjectIconListBox& list, int line);

} // namespace objectlines
