#pragma once

#include "platform/win/WinTypes.h"

class QAction;
class QWidget;

namespace velmora {

// Menus and their items. A menu handle is the address of the QMenu or QMenuBar that shows the
// menu; an item is one of its actions, numbered by its place among the menu's actions (hidden
// ones included). Each item has a command identifier of its own for the whole run, and keeps
// the type bits and the item data that the program gives it. Item texts are UTF-8 here.
using HMENU = uintptr_t;

// The handle of a menu or menu bar widget (0 for none), and back; a handle whose widget is gone
// finds nothing.
HMENU menuHandleOf(QWidget* menu);
QWidget* menuWidgetOf(HMENU menu);
// The item of a menu by position (MF_BYPOSITION) or by command, this menu and its submenus
// searched (MF_BYCOMMAND); null when there is none.
QAction* menuItemOf(HMENU menu, UINT item, bool byPosition, HMENU* holder = nullptr);
// The window that receives the messages of a menu: the window of its menu bar, or of the first
// widget that is not a menu among a popup's parents. 0 when it has none.
HWND menuOwnerOf(QWidget* menu);

constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010;
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;

constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_OWNERDRAW = 0x0100;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MFT_SEPARATOR = 0x0800;
constexpr UINT MFT_RIGHTJUSTIFY = 0x4000;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_MOUSESELECT = 0x8000;

constexpr UINT MFS_GRAYED = 0x0003;
constexpr UINT MFS_CHECKED = 0x0008;
constexpr UINT MFS_HILITE = 0x0080;

// The 48-byte form; a cbSize of 44 (no hbmpItem) is taken as well.
struct MENUITEMINFOA {
    UINT cbSize = 48;
    UINT fMask = 0;
    UINT fType = 0;
    UINT fState = 0;
    UINT wID = 0;
    HMENU hSubMenu = 0;
    uintptr_t hbmpChecked = 0;
    uintptr_t hbmpUnchecked = 0;
    ULONG_PTR dwItemData = 0;
    char* dwTypeData = nullptr;
    UINT cch = 0;
    uintptr_t hbmpItem = 0;
};

// The menu bar of a window, 0 when it has none.
HMENU GetMenu(HWND hwnd);
// -1 for a menu that does not exist.
int GetMenuItemCount(HMENU menu);
// The command identifier of the item at the position; -1 (as UINT) for a submenu or no item.
UINT GetMenuItemID(HMENU menu, int position);
// The submenu that the item at the position opens, 0 when none.
HMENU GetSubMenu(HMENU menu, int position);
// MF_ flags of the item; -1 (as UINT) when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// MIIM_STRING / MIIM_TYPE copy the text, cut to cch - 1 bytes and ended with a zero, and give
// its whole length in cch (no buffer: only the length); MIIM_FTYPE / MIIM_TYPE the type bits.
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFOA* info);
// MIIM_STRING / MIIM_TYPE with MFT_STRING set the text; MIIM_FTYPE / MIIM_TYPE the type bits
// (MFT_SEPARATOR cannot be given or taken away); MIIM_DATA the item data. A text the program
// sets later through the action itself makes the item a plain text item again.
BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFOA* info);
// The item's rectangle on the screen; empty while its menu is not laid out. hwnd may be 0.
BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT position, RECT* rect);

} // namespace velmora
