#pragma once
// Frame controls and 3-D edges in the classic look, drawn with the fixed
// system-colour table (SystemColors.h).

#include "platform/win/WinTypes.h"

namespace gdi {

class DeviceContext;

// type DFC_BUTTON with DFCS_BUTTONPUSH, or DFC_SCROLL with DFCS_SCROLLUP,
// DOWN, LEFT or RIGHT; state flags DFCS_PUSHED, DFCS_FLAT, DFCS_MONO,
// DFCS_INACTIVE, DFCS_CHECKED. The face is filled with COLOR_BTNFACE (white
// for DFCS_MONO). False for a type or kind the layer does not draw.
bool drawFrameControl(DeviceContext& dc, const win::Rect& rect, unsigned type, unsigned state);

// edge: BDR_* bits or EDGE_*; flags BF_*. With BF_ADJUST, rect shrinks to
// the area inside the edge.
bool drawEdge(DeviceContext& dc, win::Rect& rect, unsigned edge, unsigned flags);

} // namespace gdi
