#pragma once

#include "platform/gdi/GdiObject.h"

#include <QImage>
#include <memory>

namespace velmora::gdi {

// A bitmap's pixels. Colour bitmaps hold Format_RGB32; one-bit bitmaps hold Format_Indexed8
// with the index 0 or 1 per pixel and a two-entry colour table: black and white for a plain
// one-bit bitmap, the caller's table for a DIB section.
class BitmapObject : public GdiObject {
public:
    static constexpr int kMaxSide = 32767;
    static constexpr qsizetype kMaxPixels = qsizetype(1) << 26;

    // Null when the size is out of range; the pixels start black (index 0).
    static std::unique_ptr<BitmapObject> colour(int width, int height, int bitsPixel);
    static std::unique_ptr<BitmapObject> oneBit(int width, int height);

    bool isOneBit() const { return bitsPixel == 1; }
    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }

    QImage pixels;
    int bitsPixel = 32;
    // A one-bit DIB section converts through its colour table; a plain one-bit bitmap through
    // the contexts' text and background colours.
    bool dibSection = false;

private:
    BitmapObject() : GdiObject(ObjectKind::Bitmap) {}
};

} // namespace velmora::gdi
