/*
 * Copies pixels from a device context, or from raw rows in memory, onto the surface of a
 * destination context. The entry points check their arguments, find the destination's surface and
 * turn logical positions into device rectangles before the raster functions draw. BitBlt is
 * StretchBlt with equal sizes; StretchBlt and StretchDIBits end in copyRect, which picks the
 * pattern-only, same-size or resized path, while TransparentBlt resizes for itself. A failed check
 * returns 0 before anything is drawn.
 */
#include "platform/gdi/Blits.h"

#include "platform/gdi/Raster.h"

#include <cstdlib>

namespace velmora::gdi {

namespace {

using raster::Source;

uint8_t codeOf(DWORD rop)
{
    // The ROP3 code is in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
    return static_cast<uint8_t>((rop >> 16) & 0xFF);
}

// The source rectangle `from` (device coordinates of `source`) onto `to` of the destination.
void copyRect(const DeviceContextObject& dc, const raster::Surface& surface, const QRect& to, const Source& source,
              const QRect& from, uint8_t code)
{
    const raster::Pattern pattern = raster::ropUsesPattern(code) ? raster::patternOf(dc.brush, dc, surface) : raster::Pattern();
    // For a code without a source, such as PATCOPY, StretchBlt passes an empty source and
    // rectangle, so this path must be taken before the sizes are compared.
    if (!raster::ropUsesSource(code)) {
        raster::patternBlit(dc, surface, to, pattern, code);
        return;
    }
    if (from.size() == to.size()) {
        raster::blit(dc, surface, to, source, from.topLeft(), pattern, code);
        return;
    }
    // The resized image holds just the part `from` named, so reading it starts at (0, 0) and no
    // longer at from.topLeft().
    const Source resized = raster::stretched(source, from, to.size(), dc.stretchMode);
    raster::blit(dc, surface, to, resized, QPoint(), pattern, code);
}

} // namespace

BOOL BitBlt(HDC dest, int xDest, int yDest, int width, int height, HDC source, int xSource, int ySource, DWORD rop)
{
    return StretchBlt(dest, xDest, yDest, width, height, source, xSource, ySource, width, height, rop);
}

BOOL StretchBlt(HDC dest, int xDest, int yDest, int width, int height, HDC source, int xSource, int ySource,
                int sourceWidth, int sourceHeight, DWORD rop)
{
    const DeviceContextObject* dc = raster::contextOf(dest);
    if (!dc || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0)
        return 0;
    const raster::Surface surface = raster::surfaceOf(*dc);
    if (!surface)
        return 0;
    const uint8_t code = codeOf(rop);
    const QRect to = raster::deviceRect(*dc, xDest, yDest, xDest + width, yDest + height);
    Source pixels;
    QRect from;
    // The source handle is looked at only when the code needs it, so a pattern fill may pass a
    // null one.
    if (raster::ropUsesSource(code)) {
        const DeviceContextObject* sourceDc = raster::contextOf(source);
        if (!sourceDc)
            return 0;
        from = QRect(raster::toDevice(*sourceDc, xSource, ySource), QSize(sourceWidth, sourceHeight));
        pixels = raster::sourceOf(*sourceDc, from, surface);
        if (pixels.image.isNull())
            return 0;
    }
    copyRect(*dc, surface, to, pixels, from, code);
    return 1;
}

BOOL TransparentBlt(HDC dest, int xDest, int yDest, int width, int height, HDC source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, UINT transparent)
{
    const DeviceContextObject* dc = raster::contextOf(dest);
    const DeviceContextObject* sourceDc = raster::contextOf(source);
    if (!dc || !sourceDc || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0)
        return 0;
    const raster::Surface surface = raster::surfaceOf(*dc);
    const QRect from(raster::toDevice(*sourceDc, xSource, ySource), QSize(sourceWidth, sourceHeight));
    Source pixels = raster::sourceOf(*sourceDc, from, surface);
    if (!surface || pixels.image.isNull())
        return 0;
    const QRect to = raster::deviceRect(*dc, xDest, yDest, xDest + width, yDest + height);
    QPoint origin = from.topLeft();
    if (from.size() != to.size()) {
        // COLORONCOLOR keeps whole source pixels whatever the context's stretch mode is. Blended
        // pixels would no longer equal the transparent colour and would leave a fringe around the
        // shape.
        pixels = raster::stretched(pixels, from, to.size(), COLORONCOLOR);
        origin = QPoint();
    }
    raster::transparentBlit(*dc, surface, to, pixels, origin, translateColor(transparent));
    return 1;
}

int StretchDIBits(HDC dest, int xDest, int yDest, int width, int height, int xSource, int ySource, int sourceWidth,
                  int sourceHeight, std::span<const BYTE> bits, const BITMAPINFO& info, UINT usage, DWORD rop)
{
    const DeviceContextObject* dc = raster::contextOf(dest);
    const BITMAPINFOHEADER& header = info.bmiHeader;
    const int depth = header.biBitCount;
    // The loop below reads three whole bytes per pixel, so palette indices, compressed rows and
    // other depths are turned away here.
    if (!dc || usage != DIB_RGB_COLORS || header.biCompression != BI_RGB || (depth != 24 && depth != 32)
        || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0 || header.biWidth <= 0 || header.biHeight == 0)
        return 0;
    const raster::Surface surface = raster::surfaceOf(*dc);
    const int imageWidth = header.biWidth;
    const int imageHeight = std::abs(header.biHeight);
    const bool bottomUp = header.biHeight > 0;
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 words, so 16 bytes.
    const qsizetype stride = (qsizetype(imageWidth) * depth + 31) / 32 * 4;
    if (!surface || static_cast<qsizetype>(bits.size()) < stride * imageHeight)
        return 0;
    Source pixels;
    pixels.image = QImage(imageWidth, imageHeight, QImage::Format_RGB32);
    for (int y = 0; y < imageHeight; ++y) {
        const BYTE* row = bits.data() + stride * (bottomUp ? imageHeight - 1 - y : y);
        QRgb* line = reinterpret_cast<QRgb*>(pixels.image.scanLine(y));
        for (int x = 0; x < imageWidth; ++x) {
            const BYTE* p = row + x * (depth / 8);
            // In a 32-bit pixel the fourth byte is skipped; qRgb makes the result opaque.
            line[x] = qRgb(p[2], p[1], p[0]);
        }
    }
    // A bottom-up image counts its source rows from the bottom.
    const int top = bottomUp ? imageHeight - ySource - sourceHeight : ySource;
    copyRect(*dc, surface, raster::deviceRect(*dc, xDest, yDest, xDest + width, yDest + height), pixels,
             QRect(xSource, top, sourceWidth, sourceHeight), codeOf(rop));
    return sourceHeight;
}

} // namespace velmora::gdi
