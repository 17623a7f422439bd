#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/WindowProcedure.h"

namespace velmora {

// The messages a toolbar window ("ToolbarWindow32") answers, for code that drives it by
// message instead of through ToolbarWindow's own functions.
constexpr UINT TB_BUTTONCOUNT = 0x0418;
constexpr UINT TB_GETITEMRECT = 0x041D;
constexpr UINT TB_GETBUTTONTEXTA = 0x042D;
constexpr UINT TB_GETIMAGELIST = 0x0431;
constexpr UINT TB_GETHOTIMAGELIST = 0x0435;
constexpr UINT TB_GETDISABLEDIMAGELIST = 0x0437;
constexpr UINT TB_SETSTYLE = 0x0438;
constexpr UINT TB_GETSTYLE = 0x0439;
constexpr UINT TB_GETBUTTONINFOA = 0x0441;
// This layer's own, not a common-controls message: a number that grows whenever what the
// button queries answer changes (ToolbarWindow::changeCount). 0 from a window that keeps none.
constexpr UINT TBM_GETCHANGECOUNT = 0x8000 + 0x0441;

// What TB_GETBUTTONINFOA fills in.
constexpr DWORD TBIF_IMAGE = 0x00000001;
constexpr DWORD TBIF_TEXT = 0x00000002;
constexpr DWORD TBIF_STATE = 0x00000004;
constexpr DWORD TBIF_STYLE = 0x00000008;
constexpr DWORD TBIF_LPARAM = 0x00000010;
constexpr DWORD TBIF_COMMAND = 0x00000020;
constexpr DWORD TBIF_SIZE = 0x00000040;
// wParam is the button's index instead of its command identifier.
constexpr DWORD TBIF_BYINDEX = 0x80000000;

struct TBBUTTONINFOA {
    UINT cbSize = 32;
    DWORD dwMask = 0;
    int idCommand = 0;
    int iImage = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    WORD cx = 0;
    ULONG_PTR lParam = 0;
    char* pszText = nullptr;
    int cchText = 0;
};

// The class procedure of toolbar windows. It answers, from the window's buttons:
// - TB_BUTTONCOUNT; TB_GETSTYLE / TB_SETSTYLE (lParam the style);
// - TB_GETBUTTONINFOA: wParam a command, or an index with TBIF_BYINDEX; lParam a TBBUTTONINFOA.
//   Returns the button's index, -1 when there is none;
// - TB_GETITEMRECT: wParam an index, lParam a RECT in client coordinates (empty while hidden);
// - TB_GETBUTTONTEXTA: wParam a command; lParam a buffer that receives the caption as UTF-8 and
//   a NUL, or null to ask for its length. Returns the length, -1 for no such button; a button
//   without a caption leaves the buffer alone and returns 0;
// - TB_GETIMAGELIST, TB_GETHOTIMAGELIST, TB_GETDISABLEDIMAGELIST: an HIMAGELIST, 0 for none;
// - TBM_GETCHANGECOUNT: the window's change count;
// - WM_GETFONT: the window's font as a font handle that the window keeps (and frees with it).
// WM_PAINT draws the buttons itself unless a procedure in front of it has already painted and
// validated the window in this paint (BeginPaint, EndPaint); everything else goes on to
// DefWindowProcA.
WNDPROC toolbarClassProcedure();

} // namespace velmora
