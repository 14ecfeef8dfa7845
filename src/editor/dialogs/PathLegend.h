#pragma once
// The legend of the path tokens under the command and sound fields of the
// action dialogs, with the tip about replacing paths later.

#include "platform/framework/DialogTemplate.h"

#include <array>

namespace editor {

// The legend's controls with its top-left corner at (x, y), `cx` dialog
// units wide, with the dialog's picture beside the tip.
constexpr std::array<app::DialogControl, 11> PathLegendControls(int x, int y, int cx, int bitmap)
{
    const int valueX = x + 42;
    const int valueWidth = cx - 42;
    return {{
        app::separator(x, y, cx),
        app::ltext("Please use relative paths.", x, y + 4, cx, 8),
        app::ltext("<SrcDir>", x, y + 15, 40, 8),
        app::ltext("Path to the directory where \nthe player is located", valueX, y + 15, valueWidth, 17),
        app::ltext("<SrcDrive>", x, y + 33, 40, 8),
        app::ltext("Drive where the player is \nlocated", valueX, y + 33, valueWidth, 17),
        app::ltext("Example:", x, y + 51, 40, 8),
        app::ltext("<SrcDir>\\Install\\setup.exe\n<SrcDrive>\\bin\\setup.exe", valueX, y + 51, valueWidth, 17),
        app::ltext("Tip:", x, y + 69, 40, 8),
        app::ltext("You can change paths later for whole project  at once with \"Path replace...\" in Project menu.",
                   valueX, y + 69, valueWidth - 26, 34),
        app::picture(bitmap, x + cx - 22, y + 69, 22, 20),
    }};
}

} // namespace editor
