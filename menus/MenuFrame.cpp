#include "menus/MenuFrame.h"

#include "drawing/cMemDC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SoftShadow.h"

#include <algorithm>

namespace velmora {

void drawMenuFrame(cMemDC& surface, gdi::HDC sample, int sampleX, int sampleY, ColorValue fallback,
                   const MenuFrameLook& look, const MenuBarJoin* join)
{
    const int w = surface.Width();
    const int h = surface.Height();
    const int f = look.dlgFrame;
    if (sample)
        surface.LoadBlt(sample, sampleX, sampleY, 0, 0, w, h);
    else
        surface.FillRect(0, 0, w, h, fallback);

    const int r = w - 2 * f + 1;
    const int bt = h - 2 * f + 3;
    surface.Rectangle(0, 0, r, bt, systemColor(kColorWindow), {}, look.border);
    surface.FillRect(1, 2, look.itemHeight + 4, bt - 2, look.iconColumn);

    // The bar item's columns in the window, and those the bottom shadow leaves alone.
    int gapFrom = 0;
    int gapTo = 0;
    if (join) {
        const RECT& ba = join->barItem;
        const int itemLeft = ba.left - sampleX;
        const int itemRight = ba.right - sampleX;
        // The strip runs under the item's own columns, wherever the popup was pushed to.
        const int stripFrom = std::max(itemLeft + 1, 1);
        const int stripTo = std::min(itemRight - 1, r - 1);
        const bool below = ba.bottom + join->lastItem.bottom - join->firstItem.top + 2 * f <= join->screenHeight;
        if (below) {
            // The popup hangs from the item: its top border opens onto it.
            surface.FillRect(stripFrom, 0, stripTo, 1, look.iconColumn);
        } else if (sampleY + bt - 1 >= ba.top) {
            // Opened upward with its bottom border on the item: the border opens and the shadow
            // leaves the item alone (a right-justified item, everything from it on). The items
            // end above that border, so the last of them never reaches into the bar item.
            surface.FillRect(stripFrom, bt - 1, stripTo, bt, look.iconColumn);
            gapFrom = itemLeft;
            gapTo = join->rightJustified ? w : itemRight;
        }
    }

    if (gapTo > gapFrom)
        gdi::ExcludeClipRect(surface.hdc(), gapFrom, bt, gapTo, h);
    if (look.plain) {
        const ColorValue shadow = systemColor(kColorButtonShadow);
        surface.FillRect(3, bt, r + 2, bt + 2, shadow);
        surface.FillRect(r, 3, r + 2, bt, shadow);
    } else {
        gdi::DrawSoftShadow(surface.hdc(), r, bt, 3, r + 2);
    }
    if (gapTo > gapFrom)
        gdi::SelectClipRgn(surface.hdc(), gdi::HRGN());
}

} // namespace velmora
