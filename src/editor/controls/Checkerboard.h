#pragma once
// The checkerboard the picture previews draw behind a picture, so that
// transparent and blended parts show: cells from the top-left corner, the
// cell in column c and row r white when c + r is even, otherwise the colour
// with red 20 c, green 20 r and blue 255.

#include "platform/win/WinTypes.h"

namespace gdi {
class DeviceContext;
}

namespace editor {

COLORREF checkerboardColour(int column, int row);
// columns x rows cells of cellWidth x cellHeight pixels at the context's
// origin; what lies beyond them is not painted.
void drawCheckerboard(gdi::DeviceContext& dc, int columns, int rows, int cellWidth, int cellHeight);

} // namespace editor
