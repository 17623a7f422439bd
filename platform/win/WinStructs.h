#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

// Records that messages and hook calls point to through their lParam. Fields are in the
// order of the classic ANSI structures of the same names.

struct CWPSTRUCT {
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd = 0;
};

struct CWPRETSTRUCT {
    LRESULT lResult = 0;
    LPARAM lParam = 0;
    WPARAM wParam = 0;
    UINT message = 0;
    HWND hwnd = 0;
};

struct CREATESTRUCT {
    ULONG_PTR lpCreateParams = 0;
    ULONG_PTR hInstance = 0;
    ULONG_PTR hMenu = 0;
    HWND hwndParent = 0;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const char* lpszName = nullptr;
    const char* lpszClass = nullptr;
    DWORD dwExStyle = 0;
};

struct CBT_CREATEWND {
    CREATESTRUCT* lpcs = nullptr;
    HWND hwndInsertAfter = 0;
};

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
};

struct EVENTMSG {
    UINT message = 0;
    UINT paramL = 0;
    UINT paramH = 0;
    DWORD time = 0;
    HWND hwnd = 0;
};

struct KBDLLHOOKSTRUCT {
    DWORD vkCode = 0;
    DWORD scanCode = 0;
    DWORD flags = 0;
    DWORD time = 0;
    ULONG_PTR dwExtraInfo = 0;
};

struct MOUSEHOOKSTRUCT {
    POINT pt;
    HWND hwnd = 0;
    UINT wHitTestCode = 0;
    ULONG_PTR dwExtraInfo = 0;
};

struct MSLLHOOKSTRUCT {
    POINT pt;
    DWORD mouseData = 0;
    DWORD flags = 0;
    DWORD time = 0;
    ULONG_PTR dwExtraInfo = 0;
};

// WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED; a procedure may change a CHANGING record.
struct WINDOWPOS {
    HWND hwnd = 0;
    HWND hwndInsertAfter = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

// WM_NCCALCSIZE with wParam non-zero: rgrc[0] comes in as the proposed window rectangle and
// goes out as the client rectangle (parent coordinates).
struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

// WM_STYLECHANGING / WM_STYLECHANGED.
struct STYLESTRUCT {
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};

} // namespace velmora
