/*
 * Paints a grid of solid cells, white alternating with a tint that deepens in red by column and in
 * green by row.
 */
#include "editor/controls/Checkerboard.h"

#include "platform/gdi/DeviceContext.h"

namespace editor {

COLORREF checkerboardColour(int column, int row)
{
    if ((column + row) % 2 == 0)
        return RGB(255, 255, 255);
    // Column 11 gives red 220; from 13 on the cast wraps, 260 becoming 4.
    return RGB(std::uint8_t(20 * column), std::uint8_t(20 * row), 255);
}

void drawCheckerboard(gdi::DeviceContext& dc, int columns, int rows, int cellWidth, int cellHeight)
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int x = c * cellWidth;
            const int y = r * cellHeight;
            dc.fillSolidRect({x, y, x + cellWidth, y + cellHeight}, checkerboardColour(c, r));
        }
    }
}

} // namespace editor
