#pragma once

#include "platform/core/Color.h"

#include <cstdint>

namespace velmora {

class FontObject;
class cMemDC;

// The colour roles of the menus, computed for the current look.
struct MenuColors {
    ColorValue selectionBorder = 0;
    ColorValue selectionFill = 0;
    ColorValue selectedText = 0;
    ColorValue checkFillSelected = 0;
    ColorValue border = 0;
    ColorValue iconColumn = 0;
    ColorValue text = 0;
    ColorValue checkFill = 0;
    ColorValue checkMark = 0;
    ColorValue disabledSelectionBorder = 0;
    ColorValue disabledSelectionFill = 0;
    ColorValue disabledText = 0;
    ColorValue menuBarBackground = 0;
    ColorValue menuBackground = 0;
    ColorValue gradientFirst = 0;
    ColorValue gradientSecond = 0;
};

// The look of the menus and the metrics of their items: colours for the chosen look (or the
// plain look on a screen of few colours or in high contrast), the text row and item heights
// from the drawing font, and the frame metrics of the system.
class MenuLook {
public:
    // The drawing font of the menus: the system menu font, or the given one.
    static void selectFont(cMemDC& surface, bool useSystemFont, const FontObject& font);

    // Recomputes everything; a look other than 0 and 1 keeps the colours it had.
    void refresh(int32_t menuLook, bool useSystemFont, const FontObject& font, int32_t bitmapSize);

    const MenuColors& colors() const { return m_colors; }
    bool plainLook() const { return m_plainLook; }
    int textRowHeight() const { return m_textRowHeight; }
    int itemHeight() const { return m_itemHeight; }
    int cxEdge() const { return m_cxEdge; }
    int cxDlgFrame() const { return m_cxDlgFrame; }

private:
    void pvSetLookColors(int32_t menuLook, bool highContrast);

    MenuColors m_colors;
    bool m_plainLook = false;
    int m_textRowHeight = 0;
    int m_itemHeight = 0;
    int m_cxEdge = 0;
    int m_cxDlgFrame = 0;
};

} // namespace velmora
