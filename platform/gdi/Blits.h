#pragma once

#include "platform/gdi/GdiTypes.h"

#include <span>

namespace velmora::gdi {

// Copies with any ROP3 code (the pattern is the destination's brush). Colour turns into one
// bit by the source context's background colour (that colour gives 1, every other 0); one bit
// turns into colour by the destination context's colours (0 the text colour, 1 the background
// colour). Source pixels outside the source surface leave the destination as it is.
BOOL BitBlt(HDC dest, int xDest, int yDest, int width, int height, HDC source, int xSource, int ySource, DWORD rop);
// As BitBlt, resized by the destination's stretch mode (see SetStretchBltMode). Negative
// sizes (mirroring) are refused.
BOOL StretchBlt(HDC dest, int xDest, int yDest, int width, int height, HDC source, int xSource, int ySource,
                int sourceWidth, int sourceHeight, DWORD rop);
// Copies, resized to the nearest pixel, every source pixel that is not `transparent`.
BOOL TransparentBlt(HDC dest, int xDest, int yDest, int width, int height, HDC source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, UINT transparent);
// Raw 24- or 32-bit pixels (blue, green, red order, rows padded to 32 bits, bottom-up for a
// positive height). Returns the number of source rows used, 0 on failure (also when `bits`
// is shorter than the image it describes).
int StretchDIBits(HDC dest, int xDest, int yDest, int width, int height, int xSource, int ySource, int sourceWidth,
                  int sourceHeight, std::span<const BYTE> bits, const BITMAPINFO& info, UINT usage, DWORD rop);

} // namespace velmora::gdi
