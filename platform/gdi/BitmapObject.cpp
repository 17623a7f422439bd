/*
 * Allocates the pixel storage of bitmaps: both factories refuse a size out of range with null
 * before allocating, then hand the caller sole ownership of a black image.
 */
#include "platform/gdi/BitmapObject.h"

namespace velmora::gdi {

namespace {
bool sizeAllowed(int width, int height)
{
    // The area has its own limit because two allowed sides can still multiply to about 2^30
    // pixels; 8192 x 8192 is exactly 2^26 and passes.
    return width > 0 && height > 0 && width <= BitmapObject::kMaxSide && height <= BitmapObject::kMaxSide
        && qsizetype(width) * height <= BitmapObject::kMaxPixels;
}
} // namespace

std::unique_ptr<BitmapObject> BitmapObject::colour(int width, int height, int bitsPixel)
{
    if (!sizeAllowed(width, height))
        return nullptr;
    std::unique_ptr<BitmapObject> bitmap(new BitmapObject);
    bitmap->pixels = QImage(width, height, QImage::Format_RGB32);
    bitmap->pixels.fill(0xFF000000u);
    bitmap->bitsPixel = bitsPixel;
    return bitmap;
}

std::unique_ptr<BitmapObject> BitmapObject::oneBit(int width, int height)
{
    if (!sizeAllowed(width, height))
        return nullptr;
    std::unique_ptr<BitmapObject> bitmap(new BitmapObject);
    bitmap->pixels = QImage(width, height, QImage::Format_Indexed8);
    bitmap->pixels.setColorTable({0xFF000000u, 0xFFFFFFFFu});
    bitmap->pixels.fill(0);
    bitmap->bitsPixel = 1;
    return bitmap;
}

} // namespace velmora::gdi
