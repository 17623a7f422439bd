#pragma once

#include "platform/core/Color.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

namespace velmora {

class cMemDC;

// What a menu window's frame is drawn with: the look's colours and metrics.
struct MenuFrameLook {
    ColorValue border = 0;
    ColorValue iconColumn = 0;
    int itemHeight = 0;  // ih
    bool plain = false;  // solid shadows
    int dlgFrame = 3;    // SM_CXDLGFRAME (f)
};

// The open menu-bar item that a popup hangs from, in screen coordinates: the bar item (Ba) and
// the popup's first (F) and last (La) items. The window stands where it was sampled, so the
// item lies in the window at Ba less (sampleX, sampleY).
struct MenuBarJoin {
    RECT barItem;
    RECT firstItem;
    RECT lastItem;
    bool rightJustified = false;
    int screenHeight = 0;
};

// Draws a W x H menu window's frame image onto `surface` (already created at that size):
// the screen content behind the window copied from `sample` at (sampleX, sampleY) - or, when
// `sample` is 0, the window's own background `fallback` - then the border rectangle, the start
// of the icon column, the strip joining the popup to its bar item under the item's columns (when
// `join` is given), and the shadow at the right and bottom, which leaves the item alone where
// the popup opened upward over it.
void drawMenuFrame(cMemDC& surface, gdi::HDC sample, int sampleX, int sampleY, ColorValue fallback,
                   const MenuFrameLook& look, const MenuBarJoin* join);

} // namespace velmora
