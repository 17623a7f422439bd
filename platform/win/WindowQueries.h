#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

// The window with the keyboard focus, 0 when none.
HWND GetFocus();
// The deepest window under a screen point, 0 when none.
HWND WindowFromPoint(POINT point);
BOOL GetCursorPos(POINT* point);

// Between a window's client coordinates and screen coordinates.
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// The window's rectangle on the screen; for the desktop window, the whole virtual screen.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// (0, 0, client width, client height).
BOOL GetClientRect(HWND hwnd, RECT* rect);
// The window and all its ancestors are shown.
BOOL IsWindowVisible(HWND hwnd);

// The first child window of parent (0: the top-level windows) after childAfter (0: from the
// first) whose class and title match; a null className or windowName matches any.
HWND FindWindowExA(HWND parent, HWND childAfter, const char* className, const char* windowName);
HWND FindWindowA(const char* className, const char* windowName);

} // namespace velmora
