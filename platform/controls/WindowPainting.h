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
// on the window's client area (its pixels undefined until drawn) and EndPaint puts what was
// drawn on the window, within the area being painted, and marks that paint validated. Outside a
// paint the context draws nowhere and rcPaint is empty. Every BeginPaint needs its EndPaint.
gdi::HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// For the window's own WM_PAINT handling: true once when a procedure in front of it has
// painted the window in the paint being handled, and the flag is taken.
bool takeValidatedPaint(HWND hwnd);

} // namespace velmora
