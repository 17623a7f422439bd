#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QImage>
#include <QString>
#include <array>
#include <span>

namespace velmora::gdi {

// Bitmaps. A size of 0 gives the shared 1 x 1 one-bit bitmap, as GDI does. A bitmap compatible
// with a memory context takes the format of the bitmap selected in it (one bit for a fresh
// context); with the screen or a window's context it is 32-bit colour. Pixels start black.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// 1, 24 or 32 bits per pixel. `bits`, when given, holds rows padded to 16 bits: one-bit rows
// with the leftmost pixel in the top bit (1 is white), colour rows in blue, green, red order.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, std::span<const BYTE> bits = {});
// 1, 24 or 32 bits per pixel, DIB_RGB_COLORS. A one-bit DIB section keeps its colour table:
// colours drawn on it go to the nearest entry and, read back, come out as the entries' colours.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO& info, UINT usage);
// Changes the colour table of the one-bit DIB section selected in hdc; returns the entries set.
UINT SetDIBColorTable(HDC hdc, UINT start, std::span<const RGBQUAD> colours);
BOOL GetObjectA(HBITMAP bitmap, BITMAP& info);

HBRUSH CreateSolidBrush(COLORREF colour);
// The brush's style, colour and hatch.
BOOL GetObjectA(HBRUSH brush, LOGBRUSH& info);
HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
// Copies the bitmap, which may be deleted at once. A one-bit pattern is drawn in the text (0)
// and background (1) colours of the context it fills.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// BS_SOLID, BS_NULL and BS_HATCHED.
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush);
// PS_SOLID or PS_NULL; a width of 0 is one pixel. Other styles are refused (0).
HPEN CreatePen(int style, int width, COLORREF colour);
HFONT CreateFontIndirectA(const LOGFONTA& font);
// The face name field holds 31 single-byte characters and a NUL; longer names are cut.
void setLogFontFaceName(LOGFONTA& font, const QString& name);
QString logFontFaceName(const LOGFONTA& font);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HPALETTE CreateHalftonePalette(HDC hdc);

HGDIOBJ GetStockObject(int index);
// The menu font that a menu's context holds, as menuLogFont describes it: kept by the system
// like a stock object (never deleted, not counted as live), one object for each application
// menu font and resolution.
HFONT menuFont();
// Refuses objects still selected into a context; deleting a stock object does nothing.
BOOL DeleteObject(HGDIOBJ object);

// Qt images in and out: a 32-bit colour bitmap of the image (alpha dropped), and any bitmap as
// an RGB32 image (a one-bit bitmap in its table's colours).
HBITMAP createBitmapFromImage(const QImage& image);
QImage imageFromBitmap(HBITMAP bitmap);

// Live objects of each kind, so that tests can prove that nothing leaks.
struct LiveObjectCounts {
    std::array<int, static_cast<size_t>(ObjectKind::Count)> counts{};
    int operator[](ObjectKind kind) const { return counts[static_cast<size_t>(kind)]; }
    friend bool operator==(const LiveObjectCounts&, const LiveObjectCounts&) = default;
    QString toString() const;
};
LiveObjectCounts liveObjectCounts();

} // namespace velmora::gdi
