#pragma once

#include "platform/win/WinTypes.h"

class QMenu;
class QMenuBar;

namespace velmora {

// Sends a menu's owner window (menuOwnerOf) the messages that Windows sends while menus are in
// use, at the same moments:
// - WM_ENTERMENULOOP (wParam 1 for a pop-up menu opened on its own, 0 from the menu bar) when the
//   first menu opens;
// - WM_MENUSELECT (low word of wParam: the position of an item that opens a submenu, else its
//   command identifier; high word: its MF_ flags with MF_HILITE; lParam: the menu) whenever
//   another item is selected, the bar item first when a menu opens from the bar;
// - WM_INITMENUPOPUP (wParam: the menu; lParam: its position in its parent) before a menu lays
//   itself out and shows;
// - when the last menu has closed and the bar holds no open menu any more, WM_MENUSELECT with
//   wParam 0xFFFF0000 and lParam 0, then WM_EXITMENULOOP.
// Nothing is sent for menus without an owner.
void sendMenuMessages(QMenu* menu);
void sendMenuMessages(QMenuBar* bar);

// Between WM_ENTERMENULOOP and WM_EXITMENULOOP of the window.
bool inMenuLoop(HWND owner);

} // namespace velmora
