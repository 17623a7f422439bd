#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/WindowProcedure.h"

namespace velmora {

// Delivers the message now and returns the procedure's result; 0 for a window that does not
// exist. WH_CALLWNDPROC hooks see it first.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message; it reaches the procedure from the event loop if the window still exists
// by then. Hooks of WH_CALLWNDPROC do not see posted messages.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Passes a message to a procedure, usually the one a subclasser replaced; 0 for none.
LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The end of every chain. For the message that carries a Qt event it runs the window's own Qt
// handling; otherwise the defaults: WM_NCHITTEST tests the window rectangle, WM_ERASEBKGND
// answers 1 without a context and 0 with one (nothing erased: no window has a class brush),
// WM_NCACTIVATE answers 1, WM_SYSCOMMAND / SC_CLOSE sends WM_CLOSE, WM_CLOSE closes the
// widget, WM_NCCALCSIZE leaves the whole window as client area but for the frame of a pop-up
// with WS_EX_DLGMODALFRAME (3 pixels) or WS_BORDER (1); everything else answers 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same number for the same name (case ignored) for the whole run, from 0xC000 up.
UINT RegisterWindowMessageA(const char* name);

} // namespace velmora
