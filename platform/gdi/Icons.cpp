/*
 * Builds icons from bitmaps or images and draws them by AND with the mask, then XOR with the
 * colour. Icons live in the shared object table, where each call looks them up by handle and kind.
 * DrawIconEx resolves a handle and passes the pictures to drawIconImages, which can also be fed
 * directly. DrawStateA takes that path for icons in the normal state; for the mono and disabled
 * states it reduces the picture to a one-bit silhouette and paints through it.
 */
#include "platform/gdi/Icons.h"

#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/IconObject.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/Raster.h"

namespace velmora::gdi {

namespace {

using raster::Source;

ObjectTable& table()
{
    return ObjectTable::instance();
}

QImage oneBitImage(const QSize& size)
{
    // A new QImage holds undefined pixels, so the callers write every one. Index 0 is black and 1
    // is white.
    QImage image(size, QImage::Format_Indexed8);
    image.setColorTable({0xFF000000u, 0xFFFFFFFFu});
    return image;
}

// A mask as one bit: a one-bit bitmap as it is, a colour one by its white pixels.
QImage maskImageOf(const BitmapObject& bitmap)
{
    // A one-bit DIB section has its own colour table, where 1 need not be white, so it goes
    // through the colour test below.
    if (bitmap.isOneBit() && !bitmap.dibSection)
        return bitmap.pixels.copy();
    QImage mask = oneBitImage(bitmap.pixels.size());
    const QImage colour = bitmap.pixels.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        // Alpha is forced on before comparing, since the top byte of RGB32 carries no colour.
        for (int x = 0; x < mask.width(); ++x)
            mask.scanLine(y)[x] = (from[x] | 0xFF000000u) == 0xFFFFFFFFu ? 1 : 0;
    }
    return mask;
}

// The mask reads as black (0) and white (1) whatever the destination's colours are.
Source maskSource(const QImage& mask)
{
    Source source;
    source.image = mask;
    source.oneBit = true;
    source.colourTable = true;
    return source;
}

Source colourSource(const QImage& colour)
{
    Source source;
    source.image = colour;
    return source;
}

Source resized(const Source& source, const QSize& size)
{
    if (source.image.size() == size)
        return source;
    // COLORONCOLOR drops or repeats pixels without blending them, so a mask stays one-bit when
    // resized.
    return raster::stretched(source, source.image.rect(), size, COLORONCOLOR);
}

// The icon drawn on white at the given size.
QImage iconOnWhite(const IconObject& icon, const QSize& size)
{
    const Source mask = resized(maskSource(icon.mask), size);
    const Source colour = resized(colourSource(icon.colour), size);
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const uchar* bits = mask.image.constScanLine(y);
        const QRgb* pixels = reinterpret_cast<const QRgb*>(colour.image.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
        // Mask 0 starts from black, so the XOR gives the colour itself; mask 1 starts from white,
        // so a black colour pixel leaves white and a white one gives black.
        for (int x = 0; x < size.width(); ++x)
            out[x] = ((bits[x] & 1) ? 0xFFFFFFFFu : 0xFF000000u) ^ (pixels[x] & 0x00FFFFFFu);
    }
    return picture;
}

QImage bitmapPicture(const BitmapObject& bitmap, const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QImage pixels = bitmap.pixels.convertToFormat(QImage::Format_RGB32);
    // Bitmaps are cut or padded here, not scaled: 16 x 16 pixels shown at 24 x 24 leave white
    // strips 8 wide, which later count as outside the shape.
    const QSize shown = size.boundedTo(pixels.size());
    for (int y = 0; y < shown.height(); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(pixels.constScanLine(y)), shown.width(),
                    reinterpret_cast<QRgb*>(picture.scanLine(y)));
    return picture;
}

// 0 where the picture is not white: the shape that DSS_MONO and DSS_DISABLED paint.
Source shapeOf(const QImage& picture)
{
    QImage shape = oneBitImage(picture.size());
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            shape.scanLine(y)[x] = (from[x] | 0xFF000000u) == 0xFFFFFFFFu ? 1 : 0;
    }
    return maskSource(shape);
}

// Pattern where the shape is (source 0), destination elsewhere.
constexpr uint8_t kPaintShape = 0xB8;

} // namespace

HICON CreateIconIndirect(const ICONINFO& info)
{
    const BitmapObject* colour = table().find<BitmapObject>(info.hbmColor, ObjectKind::Bitmap);
    const BitmapObject* mask = table().find<BitmapObject>(info.hbmMask, ObjectKind::Bitmap);
    // Both bitmaps are required and must match in size, since drawing pairs their pixels by
    // position.
    if (!colour || !mask || colour->pixels.size() != mask->pixels.size())
        return {};
    auto icon = std::make_unique<IconObject>();
    icon->colour = colour->pixels.convertToFormat(QImage::Format_RGB32);
    icon->mask = maskImageOf(*mask);
    icon->isIcon = info.fIcon != 0;
    icon->hotspotX = info.xHotspot;
    icon->hotspotY = info.yHotspot;
    return HICON(table().add(std::move(icon)));
}

BOOL GetIconInfo(HICON handle, ICONINFO& info)
{
    const IconObject* icon = table().find<IconObject>(handle, ObjectKind::Icon);
    if (!icon)
        return 0;
    std::unique_ptr<BitmapObject> colour = BitmapObject::colour(icon->colour.width(), icon->colour.height(), 32);
    std::unique_ptr<BitmapObject> mask = BitmapObject::oneBit(icon->mask.width(), icon->mask.height());
    // Both bitmaps exist before either enters the table, so a failure here leaves no stray handle
    // and `info` unchanged.
    if (!colour || !mask)
        return 0;
    colour->pixels = icon->colour.copy();
    mask->pixels = icon->mask.copy();
    info.fIcon = icon->isIcon ? 1 : 0;
    info.xHotspot = icon->hotspotX;
    info.yHotspot = icon->hotspotY;
    info.hbmColor = HBITMAP(table().add(std::move(colour)));
    info.hbmMask = HBITMAP(table().add(std::move(mask)));
    return 1;
}

BOOL DestroyIcon(HICON icon)
{
    // The kind is checked first, so the handle of another object, a bitmap for instance, is
    // refused and not removed.
    if (!table().find<IconObject>(icon, ObjectKind::Icon))
        return 0;
    table().remove(icon);
    return 1;
}

IconImages iconImagesOf(const QImage& image)
{
    // ARGB32 is not premultiplied, so a half-transparent pixel shows its full colour once it is
    // made opaque below.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    IconImages images{QImage(argb.size(), QImage::Format_RGB32), oneBitImage(argb.size())};
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QRgb* colour = reinterpret_cast<QRgb*>(images.colour.scanLine(y));
        uchar* mask = images.mask.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            // An icon has no partial transparency: alpha 127 becomes background and 128 fully
            // opaque.
            const bool shown = qAlpha(from[x]) >= 128;
            // Hidden pixels are black because the XOR would otherwise alter the background.
            colour[x] = shown ? (from[x] | 0xFF000000u) : 0xFF000000u;
            mask[x] = shown ? 0 : 1;
        }
    }
    return images;
}

HICON createIconFromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    IconImages images = iconImagesOf(image);
    auto icon = std::make_unique<IconObject>();
    icon->colour = std::move(images.colour);
    icon->mask = std::move(images.mask);
    return HICON(table().add(std::move(icon)));
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON handle, int cx, int cy, UINT, HBRUSH, UINT flags)
{
    const IconObject* icon = table().find<IconObject>(handle, ObjectKind::Icon);
    if (!icon)
        return 0;
    // The temporary images share their pixels with the icon, so no pixels are copied. The two
    // unnamed parameters have no effect.
    return drawIconImages(hdc, x, y, IconImages{icon->colour, icon->mask}, cx, cy, flags);
}

BOOL drawIconImages(HDC hdc, int x, int y, const IconImages& images, int cx, int cy, UINT flags)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    const raster::Surface surface = raster::surfaceOf(*dc);
    if (!surface)
        return 0;
    // Each side falls back on its own: a 16 x 16 icon with cx 32 and cy 0 is drawn 32 x 16.
    const QSize size(cx > 0 ? cx : images.colour.width(), cy > 0 ? cy : images.colour.height());
    const QRect to = raster::deviceRect(*dc, x, y, x + size.width(), y + size.height());
    // The common case, both passes at the icon's own size on a colour surface, goes in one.
    if ((flags & DI_NORMAL) == DI_NORMAL && !surface.oneBit && size == images.colour.size()
        && images.mask.size() == size && images.colour.format() == QImage::Format_RGB32) {
        raster::iconBlit(*dc, surface, to, images.colour, images.mask);
        return 1;
    }
    // 0x88 is AND: mask 1 keeps the destination and mask 0 blackens it, which prepares the XOR of
    // the next step.
    if (flags & DI_MASK)
        raster::blit(*dc, surface, to, resized(maskSource(images.mask), size), QPoint(), {}, 0x88);
    // After the mask pass, 0x66 (XOR) lays the colour on the blackened pixels, while black colour
    // pixels leave the background alone. Without that pass, 0xCC copies the picture as an opaque
    // block.
    if (flags & DI_IMAGE)
        raster::blit(*dc, surface, to, resized(colourSource(images.colour), size), QPoint(), {},
                     (flags & DI_MASK) ? 0x66 : 0xCC);
    return 1;
}

BOOL DrawStateA(HDC hdc, HBRUSH brush, HGDIOBJ image, int x, int y, int cx, int cy, UINT flags)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    const raster::Surface surface = raster::surfaceOf(*dc);
    const UINT type = flags & 0x000F;
    const UINT state = flags & 0x0FF0;
    QImage picture;
    if (type == DST_ICON) {
        const IconObject* icon = table().find<IconObject>(image, ObjectKind::Icon);
        if (!icon)
            return 0;
        const QSize size(cx > 0 ? cx : icon->colour.width(), cy > 0 ? cy : icon->colour.height());
        if (state == DSS_NORMAL)
            return DrawIconEx(hdc, x, y, HICON(image), size.width(), size.height(), 0, {}, DI_NORMAL);
        picture = iconOnWhite(*icon, size);
    } else if (type == DST_BITMAP) {
        const BitmapObject* bitmap = table().find<BitmapObject>(image, ObjectKind::Bitmap);
        if (!bitmap || !surface)
            return 0;
        const QSize size(cx > 0 ? cx : bitmap->width(), cy > 0 ? cy : bitmap->height());
        if (state == DSS_NORMAL) {
            Source pixels;
            pixels.image = bitmap->pixels;
            pixels.oneBit = bitmap->isOneBit();
            // Only a DIB section reads its bits through its own table; other one-bit bitmaps take
            // the context's text and background colours.
            pixels.colourTable = bitmap->isOneBit() && bitmap->dibSection;
            raster::blit(*dc, surface, raster::deviceRect(*dc, x, y, x + size.width(), y + size.height()), pixels,
                         QPoint(), {}, 0xCC);
            return 1;
        }
        picture = bitmapPicture(*bitmap, size);
    } else {
        return 0;
    }
    if (!surface)
        return 0;
    // Pure white pixels count as outside the shape, even where they belong to the icon or bitmap
    // itself.
    const Source shape = shapeOf(picture);
    auto paint = [&](int left, int top, const raster::Pattern& pattern) {
        const QRect to = raster::deviceRect(*dc, left, top, left + picture.width(), top + picture.height());
        // kPaintShape is binary 10111000. Read at bit 4P + 2S + D, source 0 yields 0,0 for P = 0
        // and 1,1 for P = 1, thus the pattern; source 1 yields 0,1 both times, thus the
        // destination.
        raster::blit(*dc, surface, to, shape, QPoint(), pattern, kPaintShape);
    };
    // Mono wins when both states are set.
    if (state & DSS_MONO) {
        paint(x, y, raster::patternOf(brush ? brush : dc->brush, *dc, surface));
    } else if (state & DSS_DISABLED) {
        // The light copy goes first, one pixel down and right; the dark copy then covers it except
        // along its lower right rims, which makes the picture look engraved.
        paint(x + 1, y + 1, raster::Pattern::solid(raster::deviceValue(surface, translateColor(systemColor(kColor3dHighlight)))));
        paint(x, y, raster::Pattern::solid(raster::deviceValue(surface, translateColor(systemColor(kColorButtonShadow)))));
    }
    return 1;
}

} // namespace velmora::gdi
