#include "menus/MenuFrame.h"

#include "drawing/cMemDC.h"
#include "platform/gdi/SoftShadow.h"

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
    // The bottom shadow runs from x0 + 3 to x1.
    int x0 = 0;
    int x1 = r + 2;
    surface.Rectangle(0, 0, r, bt, systemColor(kColorWindow), {}, look.border);
    surface.FillRect(1, 2, look.itemHeight + 4, bt - 2, look.iconColumn);

    if (join) {
        const RECT& ba = join->barItem;
        const int bw = ba.right - ba.left;
        const bool below = ba.bottom + join->lastItem.bottom - join->firstItem.top + 2 * f <= join->screenHeight;
        if (below) {
            // The popup hangs from the item: its top border opens onto it.
            if (join->rightJustified)
                surface.FillRect(r - bw + 1, 0, r - 1, 1, look.iconColumn);
            else
                surface.FillRect(1, 0, bw - 1, 1, look.iconColumn);
        } else if (join->lastItem.bottom > ba.top) {
            // Opened upward over the item: the bottom border opens and the shadow leaves the
            // item's width alone.
            if (join->rightJustified) {
                surface.FillRect(r - bw + 1, bt - 1, r - 1, bt, look.iconColumn);
                x1 = x1 - bw - 3;
            } else {
                surface.FillRect(1, bt - 1, bw - 1, bt, look.iconColumn);
                x0 = bw - 3;
            }
        }
    }

    if (look.plain) {
        const ColorValue shadow = systemColor(kColorButtonShadow);
        surface.FillRect(x0 + 3, bt, x1, bt + 2, shadow);
        surface.FillRect(r, 3, r + 2, bt, shadow);
    } else {
        gdi::DrawSoftShadow(surface.hdc(), r, bt, x0 + 3, x1);
    }
}

} // namespace velmora
