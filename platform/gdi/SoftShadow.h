#pragma once

#include "platform/gdi/GdiTypes.h"

namespace velmora::gdi {

// The three-pixel soft shadow that menus and pop-ups cast to the right of and below a box whose
// right and bottom edges (exclusive) are `right` and `bottom`, drawn over what the context holds
// there (the screen content behind the window). Column right + j (j = 0, 1, 2) is shaded from
// row 3 to row bottom - 1, row bottom + j from column `bottomFrom` to column `bottomTo`
// (inclusive); each pixel p becomes BlendColor(black, p, a) with a strength that falls from 64
// to 0 across the three pixels, fades in over the surface's first rows and columns (3 to 6) and
// out over the last three columns of the bottom shadow. Device coordinates; the clipping region
// is respected.
BOOL DrawSoftShadow(HDC hdc, int right, int bottom, int bottomFrom, int bottomTo);

// The weight a of the pixel at (x, y): in the bottom shadow when `bottomRow`, else in the right
// shadow. 0 for pixels outside both.
int softShadowWeight(int right, int bottom, int x, int y, bool bottomRow);

} // namespace velmora::gdi
