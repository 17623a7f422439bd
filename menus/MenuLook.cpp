/*
 * Computes the colours and item metrics that the menus are measured and painted with. A refresh
 * reads the system metrics and the screen's colour depth first, because depth and high contrast
 * decide whether the plain look replaces the chosen one, then fills the colour table and measures
 * the drawing font. The results stay in the object until the next refresh, so a change of system
 * colours, font or picture size shows only after another call.
 */
#include "menus/MenuLook.h"

#include "drawing/cMemDC.h"
#include "platform/controls/FontObject.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SystemMetrics.h"

#include <algorithm>

namespace velmora {

namespace {

ColorValue sys(int index) { return systemColor(index); }

} // namespace

void MenuLook::selectFont(cMemDC& surface, bool useSystemFont, const FontObject& font)
{
    if (useSystemFont)
        surface.Font(*surface.SystemMenuFont());
    else
        surface.Font(font);
}

void MenuLook::refresh(int32_t menuLook, bool useSystemFont, const FontObject& font, int32_t bitmapSize)
{
    m_cxEdge = gdi::GetSystemMetrics(gdi::SM_CXEDGE);
    m_cxDlgFrame = gdi::GetSystemMetrics(gdi::SM_CXDLGFRAME);
    const bool highContrast = gdi::highContrastEnabled();
    const gdi::HDC screen = gdi::GetDC();
    const int depth = gdi::GetDeviceCaps(screen, gdi::BITSPIXEL) * gdi::GetDeviceCaps(screen, gdi::PLANES);
    gdi::ReleaseDC(screen);
    // Depth is bits per pixel times planes: 8 bits on 1 plane count as few colours, 32 bits on 1
    // plane do not. This must be set before pvSetLookColors, which branches on it.
    m_plainLook = depth <= 8 || highContrast;
    pvSetLookColors(menuLook, highContrast);

    // A surface of no size is enough, since it only carries the font for measuring.
    cMemDC surface;
    surface.Init(0, 0);
    selectFont(surface, useSystemFont, font);
    const int th = surface.TextHeight(QStringLiteral("ABCH"));
    m_textRowHeight = th + 7;
    // The taller of text and picture decides: a text height of 13 and a picture of 16 give a text
    // row of 20 and an item of 23.
    m_itemHeight = std::max(th + 7, bitmapSize + 7);
}

void MenuLook::pvSetLookColors(int32_t menuLook, bool highContrast)
{
    MenuColors& c = m_colors;
    const bool flat = gdi::flatMenuEnabled();
    // The plain look goes ahead of menuLook, whatever its value. It does not set the gradient
    // colours, which keep their previous values.
    if (m_plainLook) {
        c.selectionBorder = sys(kColorButtonText);
        c.selectionFill = highContrast ? sys(kColorHighlight) : sys(kColorWindow);
        c.selectedText = highContrast ? sys(kColorHighlightText) : sys(kColorWindowText);
        c.checkFillSelected = c.selectionFill;
        c.border = sys(kColorButtonText);
        c.iconColumn = 0xD8E9EC;
        c.text = sys(kColorMenuText);
        c.checkFill = c.selectionFill;
        c.checkMark = c.selectedText;
        c.disabledSelectionBorder = sys(kColorButtonText);
        c.disabledSelectionFill = c.selectionFill;
        c.disabledText = sys(kColorGrayText);
        c.menuBarBackground = flat ? 0xD8E9EC : sys(kColorMenu);
        c.menuBackground = sys(kColorWindow);
    } else if (menuLook == 0) {
        // This fill feeds later blends in the branch, so it is computed first.
        const ColorValue s = BlendColor(sys(kColorHighlight), sys(kColorWindow), 70);
        c.selectionBorder = sys(kColorHighlight);
        c.selectionFill = s;
        c.selectedText = sys(kColorMenuText);
        c.checkFillSelected = BlendColor(BlendColor(sys(kColorHighlight), s, 128), s, 128);
        c.border = sys(kColorButtonShadow);
        c.iconColumn = BlendColor(0xD8E9EC, sys(kColorWindow), 214);
        c.text = sys(kColorWindowText);
        c.checkFill = BlendColor(sys(kColorWindow), s, 128);
        c.checkMark = sys(kColorMenuText);
        c.disabledSelectionBorder = sys(kColorButtonShadow);
        c.disabledSelectionFill = BlendColor(c.iconColumn, sys(kColorWindow), 128);
        c.disabledText = sys(kColorGrayText);
        c.menuBarBackground = flat ? 0xD8E9EC : sys(kColorMenu);
        c.menuBackground = sys(kColorWindow);
        c.gradientFirst = 0;
        c.gradientSecond = 0;
    } else if (menuLook == 1) {
        c.selectionBorder = 0xC66931;
        c.selectionFill = 0xC2EEFF;
        c.selectedText = sys(kColorMenuText);
        c.checkFillSelected = 0x3E80FE;
        c.border = 0xC66931;
        c.iconColumn = 0xEFD3C6;
        c.text = sys(kColorWindowText);
        c.checkFill = 0x6FC0FF;
        c.checkMark = sys(kColorMenuText);
        c.disabledSelectionBorder = 0xC66931;
        // Reads iconColumn, which must already hold this look's colour.
        c.disabledSelectionFill = BlendColor(c.iconColumn, sys(kColorWindow), 128);
        c.disabledText = sys(kColorGrayText);
        c.menuBarBackground = flat ? 0xF8E4D8 : sys(kColorMenu);
        c.menuBackground = sys(kColorWindow);
        c.gradientFirst = 0xFEECDD;
        c.gradientSecond = 0xE7B592;
    }
}

} // namespace velmora
