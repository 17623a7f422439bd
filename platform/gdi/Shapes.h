#pragma once

#include "platform/gdi/GdiTypes.h"

#include <span>

namespace velmora::gdi {

// Rectangles have exclusive right and bottom edges; an empty rectangle draws nothing.
BOOL FillRect(HDC hdc, const RECT& rect, HBRUSH brush);
// A one-pixel frame just inside the rectangle, painted with the brush.
BOOL FrameRect(HDC hdc, const RECT& rect, HBRUSH brush);
// The outline in the current pen, the inside in the current brush, both through the ROP2
// mode. With the null pen the filled area is one pixel narrower and shorter, as in GDI.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous = nullptr);
// Draws from the current position to (x, y), leaving out the end point, which becomes the
// current position.
BOOL LineTo(HDC hdc, int x, int y);
// The part of the ellipse inside the rectangle from the radial through the start point
// counter-clockwise to the radial through the end point; the whole ellipse when they meet.
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
// The colour set (nearest the surface can show), CLR_INVALID outside the surface or clipping.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC hdc, int x, int y);
// Rectangles shaded from the colour of their first vertex to that of the second, along x
// (GRADIENT_FILL_RECT_H) or y (GRADIENT_FILL_RECT_V). Pixel i of n gets first + (second -
// first) * i / n per channel, rounded half to even: the vertex colours sit on the rectangle's
// edges, so the first row or column is the first colour and the second colour lies just
// beyond the last.
BOOL GradientFill(HDC hdc, std::span<const TRIVERTEX> vertices, std::span<const GRADIENT_RECT> rects, UINT mode);

} // namespace velmora::gdi
