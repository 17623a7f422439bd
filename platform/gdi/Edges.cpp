/*
 * Draws a bevel as up to two nested one-pixel borders, each side filled as a thin rectangle
 * through the raster layer. The edge and flag bits first pick a pair of system colour indexes;
 * drawing a border then shrinks a working rectangle, so that the next border and the middle land
 * inside it. Push buttons are translated into the same edge and flag bits and take that path too.
 */
#include "platform/gdi/Edges.h"

#include "platform/gdi/Raster.h"

namespace velmora::gdi {

namespace {

constexpr int kColorWindowFrame = 6;

struct BorderColours {
    int topLeft;
    int bottomRight;
};

// The colours of one border: outer (BDR_RAISEDOUTER / BDR_SUNKENOUTER) or inner.
BorderColours coloursOf(UINT edge, bool outer, UINT flags)
{
    // Mono is tested before flat, so it wins when both are set.
    if (flags & BF_MONO)
        return {kColorWindowFrame, kColorWindowFrame};
    if (flags & BF_FLAT)
        return outer ? BorderColours{kColorButtonShadow, kColorButtonShadow} : BorderColours{kColorButtonFace, kColorButtonFace};
    // The sunken bit is not read here: an edge that carries both bits of a pair counts as raised.
    const bool raised = outer ? (edge & BDR_RAISEDOUTER) : (edge & BDR_RAISEDINNER);
    const bool soft = flags & BF_SOFT;
    if (outer)
        return raised ? BorderColours{soft ? kColor3dHighlight : kColor3dLight, kColor3dDarkShadow}
                      : BorderColours{kColorButtonShadow, kColor3dHighlight};
    return raised ? BorderColours{soft ? kColor3dLight : kColor3dHighlight, kColorButtonShadow}
                  : BorderColours{kColor3dDarkShadow, kColor3dLight};
}

void fill(const DeviceContextObject& dc, const raster::Surface& surface, int left, int top, int right, int bottom, int sysColour)
{
    // 0xF0 is the operation byte of PATCOPY, so the old pixels play no part in the result.
    raster::patternBlit(dc, surface, raster::deviceRect(dc, left, top, right, bottom),
                        raster::Pattern::solid(raster::deviceValue(surface, translateColor(systemColor(sysColour)))), 0xF0);
}

void drawBorder(const DeviceContextObject& dc, const raster::Surface& surface, RECT& rect, BorderColours colours, UINT flags)
{
    const LONG l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (flags & BF_LEFT)
        fill(dc, surface, l, t, l + 1, b, colours.topLeft);
    if (flags & BF_TOP)
        fill(dc, surface, l, t, r, t + 1, colours.topLeft);
    if (flags & BF_RIGHT)
        fill(dc, surface, r - 1, t, r, b, colours.bottomRight);
    if (flags & BF_BOTTOM)
        fill(dc, surface, l, b - 1, r, b, colours.bottomRight);
    // Sides that were not drawn keep their position. With all four, 0,0,10,10 becomes 1,1,9,9 for
    // the next border.
    if (flags & BF_LEFT)
        ++rect.left;
    if (flags & BF_TOP)
        ++rect.top;
    if (flags & BF_RIGHT)
        --rect.right;
    if (flags & BF_BOTTOM)
        --rect.bottom;
}

} // namespace

BOOL DrawEdge(HDC hdc, RECT& rect, UINT edge, UINT flags)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    const raster::Surface surface = raster::surfaceOf(*dc);
    if (!surface)
        return 0;
    RECT inside = rect;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
        drawBorder(*dc, surface, inside, coloursOf(edge, true, flags), flags);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))
        drawBorder(*dc, surface, inside, coloursOf(edge, false, flags), flags);
    // The middle starts inside whatever borders were drawn, so without edge bits it covers the
    // whole rectangle.
    if (flags & BF_MIDDLE)
        fill(*dc, surface, inside.left, inside.top, inside.right, inside.bottom,
             (flags & (BF_FLAT | BF_MONO)) ? kColorWindow : kColorButtonFace);
    if (flags & BF_ADJUST)
        rect = inside;
    return 1;
}

BOOL DrawFrameControl(HDC hdc, RECT& rect, UINT type, UINT state)
{
    // The low five bits must equal 0x10 exactly; 0x11, say, is refused before anything is drawn.
    if (type != DFC_BUTTON || (state & 0x001F) != DFCS_BUTTONPUSH)
        return 0;
    const bool sunken = state & (DFCS_PUSHED | DFCS_CHECKED);
    UINT flags = BF_RECT | BF_MIDDLE | (sunken ? 0 : BF_SOFT);
    if (state & DFCS_MONO)
        flags |= BF_MONO;
    else if (state & DFCS_FLAT)
        flags |= BF_FLAT;
    RECT inside = rect;
    return DrawEdge(hdc, inside, sunken ? EDGE_SUNKEN : EDGE_RAISED, flags);
}

} // namespace velmora::gdi
