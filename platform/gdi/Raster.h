#pragma once

#include "platform/gdi/DeviceContextObject.h"

#include <QImage>
#include <QVarLengthArray>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace velmora::gdi::raster {

// Where a context draws. Device values are RGB32 words on colour surfaces and 0 or 1 on
// one-bit surfaces; raster operations work on those bits.
struct Surface {
    QImage* image = nullptr;
    bool oneBit = false;
    bool colourTable = false; // a one-bit DIB section: colours go to the nearest table entry
    explicit operator bool() const { return image != nullptr; }
    QRect bounds() const { return image ? image->rect() : QRect(); }
};

DeviceContextObject* contextOf(HDC hdc);
Surface surfaceOf(const DeviceContextObject& dc);

QPoint toDevice(const DeviceContextObject& dc, int x, int y);
QRect deviceRect(const DeviceContextObject& dc, int left, int top, int right, int bottom);

uint32_t deviceValue(const Surface& surface, COLORREF colour);
COLORREF colourOf(const Surface& surface, uint32_t value);
// The nearer entry of a one-bit image's two-colour table (the first on a tie).
int nearestIndex(const QImage& indexed, COLORREF colour);
uint32_t rgb32(COLORREF colour);
COLORREF fromRgb32(uint32_t value);

// The parts of a device rectangle that the context may change: inside its surface and its
// clipping region.
template <class Visit>
void forEachDrawable(const DeviceContextObject& dc, const Surface& surface, const QRect& rect, Visit visit)
{
    const QRect inside = rect.intersected(surface.bounds());
    if (inside.isEmpty())
        return;
    if (!dc.clip) {
        visit(inside);
        return;
    }
    // Most clips are one rectangle: intersecting it needs no region of its own.
    if (dc.clip->rectCount() == 1) {
        const QRect part = inside.intersected(dc.clip->boundingRect());
        if (!part.isEmpty())
            visit(part);
        return;
    }
    for (const QRect& part : dc.clip->intersected(inside))
        visit(part);
}
bool isDrawable(const DeviceContextObject& dc, const Surface& surface, const QPoint& point);

// A brush as one context sees it: a tile of device values laid from the surface's origin.
// Pixels whose `opaque` entry is 0 (the gaps of a hatch on a transparent background) are
// left alone.
struct Pattern {
    int width = 0;
    int height = 0;
    // Room for one value in place: a solid colour, the pattern of nearly every fill, makes no
    // allocation.
    QVarLengthArray<uint32_t, 1> values;
    QVarLengthArray<uint8_t, 1> opaque;
    bool isNull() const { return width == 0; }
    static Pattern solid(uint32_t value);
};
Pattern patternOf(HBRUSH brush, const DeviceContextObject& dc, const Surface& surface);

// A blit's source: pixels with their own conversion rules. `background` is the source
// context's background colour, which decides the ones when colour goes to one bit.
struct Source {
    QImage image; // a shallow copy or a view of another surface: writing to the destination never changes what is read
    QPoint offset; // the device position of the image's top left (a grab of part of the screen)
    bool oneBit = false;
    bool colourTable = false;
    COLORREF background = 0xFFFFFF;
};
// Null image when the context has nothing to read; a screen context is read from a grab.
// `writtenTo` is the surface that the blit writes: an image that a painter is drawing on is
// read in place unless it is that one.
Source sourceOf(const DeviceContextObject& dc, const QRect& deviceArea, const Surface& writtenTo);

uint32_t rop3(uint8_t code, uint32_t pattern, uint32_t source, uint32_t destination);
uint32_t rop2(int mode, uint32_t pen, uint32_t destination);
bool ropUsesSource(uint8_t code);
bool ropUsesPattern(uint8_t code);

// BitBlt's core: destination rectangle in device coordinates, `sourceOrigin` the source pixel
// that lands on its top left. Source pixels outside the source image leave the destination as
// it is. The pattern is needed only when the code reads it.
void blit(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect, const Source& source,
          const QPoint& sourceOrigin, const Pattern& pattern, uint8_t code);
// Pattern-only operations (FillRect, PatBlt).
void patternBlit(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect,
                 const Pattern& pattern, uint8_t code);
// Pen and shape interiors: every pixel of the rectangle gets rop2(pattern, destination).
void rop2Fill(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect,
              const Pattern& pattern, int mode);
void rop2Point(const DeviceContextObject& dest, const Surface& surface, const QPoint& point, uint32_t pen, int mode);
// A one-pixel outline of `edge` around `rect` (device) over an interior of `inside`, or an
// interior left alone; both copied, in one pass over the rows.
void outlinedCopy(const DeviceContextObject& dest, const Surface& surface, const QRect& rect, uint32_t edge,
                  const std::optional<uint32_t>& inside);

// Lays `colour` over a colour surface through an Alpha8 coverage mask whose top left is at
// `at` (device), within `area` and the clipping region.
void coverageBlit(const DeviceContextObject& dest, const Surface& surface, const QRect& area, const QPoint& at,
                  const QImage& coverage, COLORREF colour);

// Copies every source pixel whose colour is not `key`.
// An icon's two passes in one: each destination pixel becomes (pixel AND mask) XOR colour,
// the mask one bit (1 where the background shows), both images of the rectangle's size, the
// destination in colour.
void iconBlit(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect, const QImage& colour,
              const QImage& mask);
void transparentBlit(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect, const Source& source,
                     const QPoint& sourceOrigin, COLORREF key);

// Resizes the source rectangle to `size` by the context's stretch mode: nearest pixel when
// growing; when shrinking, the dropped pixels are ANDed (BLACKONWHITE), ORed (WHITEONBLACK) or
// dropped (COLORONCOLOR); HALFTONE averages the source area under each pixel.
Source stretched(const Source& source, const QRect& sourceRect, const QSize& size, int stretchMode);

// What QPainter drew on a transparent ARGB32_Premultiplied layer, placed at `origin` (device):
// Blend mixes the layer over the surface by its alpha; Rop2 applies the pen's raster
// operation to every pixel the layer covers by half or more.
enum class LayerMode { Blend, Rop2 };
void compositeLayer(const DeviceContextObject& dest, const Surface& surface, const QImage& layer, const QPoint& origin,
                    LayerMode mode, uint32_t pen = 0, int rop2Mode = R2_COPYPEN);

// Lets QPainter paint blended (text, vector pictures) inside `area` (device coordinates) with
// the painter in the context's logical coordinates: straight onto a colour surface within its
// clipping region, or onto a layer laid on a one-bit surface.
void paintBlended(const DeviceContextObject& dest, const Surface& surface, const QRect& area,
                  const std::function<void(QPainter&)>& draw);

} // namespace velmora::gdi::raster
