#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

namespace velmora {

struct PAINTSTRUCT {
    gdi::HDC hdc;
    BOOL fErase = 0;
    RECT rcPaint;
};

// Painting a window from its WM_PAINT. Inside the window's paint, BeginPaint gives a context
// on the window's client area (its pixels undefined until drawn), on the window's paint buffer
// in place when the buffer is an image it can address (the screen's is), and EndPaint has what
// was drawn on the window, within the area being painted, and marks that paint validated.
// Outside a paint the context draws nowhere and rcPaint is empty. Every BeginPaint needs its
// EndPaint.
gdi::HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A context on the whole window, its frame included, for WM_NCPAINT and WM_PRINT; the desktop
// window's context reads the screen. Inside the window's paint it draws on the window's paint
// buffer in place, within the part being painted, when the buffer is an image it can address
// (the screen's is); else what is drawn lands on the window when the context is released,
// within its clipping region (pixels left undrawn come out in the window's background colour).
// Outside a paint it draws nowhere. Each GetWindowDC needs its ReleaseDC.
gdi::HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, gdi::HDC hdc);

// For the window's own WM_PAINT handling: true once when a procedure in front of it has
// painted the window in the paint being handled, and the flag is taken.
bool takeValidatedPaint(HWND hwnd);

} // namespace velmora
