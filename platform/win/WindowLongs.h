#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

// GWL_WNDPROC: the head of the window's procedure chain (a WNDPROC as a number); setting it
// returns the previous one. A window whose chain has been replaced also gets the mouse moves
// that Qt sends only to tracking widgets, as every window does here.
// GWL_STYLE / GWL_EXSTYLE: setting sends WM_STYLECHANGING (the procedure may change the new
// value in the STYLESTRUCT) and WM_STYLECHANGED. WS_VISIBLE and WS_DISABLED are read from the
// widget and ignored when written. Returns 0 for a window that does not exist.
LONG_PTR GetWindowLongA(HWND hwnd, int index);
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value);

// GCL_STYLE of the window's class; a change reaches every window of the class (CS_DROPSHADOW
// becomes the window system's drop shadow of top-level windows).
DWORD GetClassLongA(HWND hwnd, int index);
DWORD SetClassLongA(HWND hwnd, int index, LONG_PTR value);

// Copies the class name, cut to size - 1 bytes and ended with a zero; returns the bytes copied.
int GetClassNameA(HWND hwnd, char* buffer, int size);

// Needs WS_EX_LAYERED. The opacity is kept for the window's own painting and given to the
// window system for a top-level window.
BOOL SetLayeredWindowAttributes(HWND hwnd, DWORD colorKey, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, DWORD* colorKey, BYTE* alpha, DWORD* flags);

// Gives a new window what its styles and its class style mean: a top-level WS_CHILD window is
// not activated, and a top-level window of a named class without CS_DROPSHADOW has no drop
// shadow. Later changes of WS_CHILD and CS_DROPSHADOW are applied where they are made.
void applyWindowStyles(HWND hwnd);

} // namespace velmora
