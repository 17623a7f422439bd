#pragma once

#include "platform/gdi/GdiTypes.h"

namespace velmora::gdi {

// Three-dimensional borders in the system's 3-D colours: an outer and an inner one-pixel
// border (BDR_* / EDGE_*), on the sides that `flags` names (BF_*), the right and bottom lines
// drawn last so that they own the corners. BF_MIDDLE fills the inside with the button face,
// BF_ADJUST leaves the inside in `rect`, BF_FLAT and BF_MONO draw flat borders.
BOOL DrawEdge(HDC hdc, RECT& rect, UINT edge, UINT flags);
// DFC_BUTTON with DFCS_BUTTONPUSH only: a raised button, sunken when DFCS_PUSHED or
// DFCS_CHECKED, flat with DFCS_FLAT or DFCS_MONO. Other kinds are refused.
BOOL DrawFrameControl(HDC hdc, RECT& rect, UINT type, UINT state);

} // namespace velmora::gdi
