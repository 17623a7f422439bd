#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

// Window styles (GWL_STYLE). WS_VISIBLE and WS_DISABLED are read from the widget's own state.
// WS_CHILD on a top-level window means that it cannot be activated: a click on it leaves the
// activation and the keyboard focus where they were.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX
                                      | WS_MAXIMIZEBOX;

// Extended window styles (GWL_EXSTYLE).
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_LAYERED = 0x00080000;

// Class styles (GCL_STYLE), shared by every window of a class.
constexpr DWORD CS_DBLCLKS = 0x00000008;
constexpr DWORD CS_SAVEBITS = 0x00000800;
constexpr DWORD CS_DROPSHADOW = 0x00020000;

// Indexes of GetWindowLongA / SetWindowLongA and GetClassLongA / SetClassLongA.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GCL_STYLE = -26;

// SetWindowPos flags and z-order positions.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_UPDATENOW = 0x0100;

// SetLayeredWindowAttributes flags.
constexpr DWORD LWA_ALPHA = 0x00000002;

} // namespace velmora
