#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

// Moves, sizes, orders, shows or hides a window in pixels (screen coordinates for a top-level
// window, the parent's client coordinates for a child). The window gets WM_WINDOWPOSCHANGING
// (it may change the WINDOWPOS), WM_NCCALCSIZE when its size or frame changes (what it takes
// from the rectangle becomes its frame: the client area shrinks and the widget's contents
// margins follow), then WM_WINDOWPOSCHANGED.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// RDW_INVALIDATE schedules a repaint of the rectangle (null: all); RDW_UPDATENOW paints now.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, UINT flags);

} // namespace velmora
