#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Menus.h"

namespace velmora {

constexpr DWORD MIM_BACKGROUND = 0x00000002;
constexpr DWORD MIM_APPLYTOSUBMENUS = 0x80000000;

struct MENUINFO {
    DWORD cbSize = 28;
    DWORD fMask = 0;
    DWORD dwStyle = 0;
    UINT cyMax = 0;
    gdi::HBRUSH hbrBack;
    DWORD dwContextHelpID = 0;
    ULONG_PTR dwMenuData = 0;
};

// MIM_BACKGROUND: the menu's background, where no item covers it, takes the brush's colour (the
// menu keeps the colour, so the brush may be deleted at once); with MIM_APPLYTOSUBMENUS every
// submenu takes it too. Only solid brushes are kept.
BOOL SetMenuInfo(HMENU menu, const MENUINFO* info);
// The colour set as the menu's background, if any.
bool menuBackground(HMENU menu, gdi::COLORREF& colour);
// Repaints the window's menu bar.
BOOL DrawMenuBar(HWND hwnd);

} // namespace velmora
