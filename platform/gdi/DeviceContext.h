#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QImage>
#include <QRegion>
#include <optional>

namespace velmora::gdi {

// A memory context compatible with hdc, or with the screen for 0. It starts with the shared
// 1 x 1 one-bit bitmap, the white brush, the black pen, the system font and the default
// palette selected, black text on an opaque white background.
HDC CreateCompatibleDC(HDC hdc = {});
// Memory contexts only; the objects selected into it are given back, not deleted.
BOOL DeleteDC(HDC hdc);
// The screen's context. Drawing on it does nothing; copying from it reads the screen.
HDC GetDC();
// A context that draws into an RGB32 image kept by the caller (a window's paint buffer),
// optionally only within `bounds`, a region of the image that no clipping region widens.
HDC createImageDC(QImage* target, const std::optional<QRegion>& bounds = std::nullopt);
// Gives back a context from GetDC or createImageDC.
BOOL ReleaseDC(HDC hdc);

// Each returns the object it replaced, or 0 when it fails: an unknown handle, a bitmap selected
// into another context, a bitmap for a context that is not a memory context.
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap);
HBRUSH SelectObject(HDC hdc, HBRUSH brush);
HPEN SelectObject(HDC hdc, HPEN pen);
HFONT SelectObject(HDC hdc, HFONT font);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
// The font selected into any context (OBJ_FONT), the bitmap selected into a memory context
// (OBJ_BITMAP); 0 for other kinds and for the bitmap of contexts that draw on an image or the
// screen.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
// True-colour screens map no palette entries.
UINT RealizePalette(HDC hdc);

// Colours are 0x00BBGGRR; system colours are resolved when they are set. CLR_INVALID on error.
COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
// The colour of the stock DC_BRUSH when it fills on this context (white at first).
COLORREF SetDCBrushColor(HDC hdc, COLORREF colour);
COLORREF GetDCBrushColor(HDC hdc);
// The setters return the previous value, 0 on error.
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
// Only MM_TEXT (pixels, y down) is offered.
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous = nullptr);
BOOL GetViewportOrgEx(HDC hdc, POINT& origin);

// Clipping regions are in device coordinates; a null region removes clipping, down to the
// context's bounds (createImageDC). Both return the kind of the clipping region that results
// (RGN_ERROR on error).
int SelectClipRgn(HDC hdc, HRGN region);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
// The clipping region in device coordinates; none when the whole surface may be drawn on (and
// for an unknown context).
std::optional<QRegion> clipRegionOf(HDC hdc);

// LOGPIXELSX/Y, BITSPIXEL, PLANES, RASTERCAPS (no RC_PALETTE: screens are true-colour),
// SIZEPALETTE (0), HORZRES, VERTRES.
int GetDeviceCaps(HDC hdc, int index);

} // namespace velmora::gdi
