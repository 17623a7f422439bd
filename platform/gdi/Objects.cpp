/*
 * Creates, describes and deletes the bitmaps, brushes, pens, fonts, regions and palettes that
 * handles stand for. A creating function checks its arguments, builds the object and passes it to
 * the shared ObjectTable, which owns it from then on; bad arguments give handle 0. Stock objects
 * and menu fonts are made on first use, remembered in static variables and marked so that deletion
 * leaves them alone. The other functions look the object up by handle and kind, so a handle of the
 * wrong kind is treated like an unknown one.
 */
#include "platform/gdi/Objects.h"

#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/BrushObject.h"
#include "platform/gdi/LogicalFont.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/PaletteObject.h"
#include "platform/gdi/PenObject.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/RegionObject.h"
#include "platform/gdi/ScreenInfo.h"
#include "platform/gdi/StockObjects.h"
#include "platform/gdi/SystemMetrics.h"

#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace velmora::gdi {

namespace {

ObjectTable& table()
{
    return ObjectTable::instance();
}

// A null object comes back from the table as handle 0, so callers may pass on the result of a
// factory that made nothing.
template <class Handle, class Object>
Handle add(std::unique_ptr<Object> object)
{
    return Handle(table().add(std::move(object)));
}

std::unique_ptr<BrushObject> brushOf(UINT style, COLORREF colour, int hatch = 0)
{
    auto brush = std::make_unique<BrushObject>();
    brush->style = style;
    brush->colour = translateColor(colour);
    brush->hatch = hatch;
    return brush;
}

std::unique_ptr<PenObject> penOf(int style, int width, COLORREF colour)
{
    auto pen = std::make_unique<PenObject>();
    pen->style = style;
    // Widths of 0 and below become one pixel.
    pen->width = std::max(1, width);
    pen->colour = translateColor(colour);
    return pen;
}

// Null for an index that names no stock object; the table turns that into handle 0, and
// GetStockObject tries again at the next call.
std::unique_ptr<GdiObject> makeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH: return brushOf(BS_SOLID, 0xFFFFFF);
    case LTGRAY_BRUSH: return brushOf(BS_SOLID, 0xC0C0C0);
    case GRAY_BRUSH: return brushOf(BS_SOLID, 0x808080);
    case DKGRAY_BRUSH: return brushOf(BS_SOLID, 0x404040);
    case BLACK_BRUSH: return brushOf(BS_SOLID, 0x000000);
    case NULL_BRUSH: return brushOf(BS_NULL, 0);
    case DC_BRUSH: return brushOf(BS_SOLID, 0xFFFFFF); // its colour is the context's
    case WHITE_PEN: return penOf(PS_SOLID, 1, 0xFFFFFF);
    case BLACK_PEN: return penOf(PS_SOLID, 1, 0x000000);
    case NULL_PEN: return penOf(PS_NULL, 1, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: return std::make_unique<LogicalFont>(LogicalFont::logFontOf(LogicalFont::defaultFont()));
    case DEFAULT_PALETTE: return std::make_unique<PaletteObject>(20);
    default: return nullptr;
    }
}

// Row stride of bitmap bits: 16-bit aligned for bitmaps, 32-bit aligned for DIBs.
int strideOf(int width, int bitsPerPixel, int alignBytes)
{
    // Bits are rounded up to whole bytes, then to the alignment: 3 pixels of 24 bits take 9 bytes,
    // which become 10 when aligned to 2 and 12 when aligned to 4.
    const int bytes = (width * bitsPerPixel + 7) / 8;
    return (bytes + alignBytes - 1) / alignBytes * alignBytes;
}

} // namespace

// The single 1 x 1 one-bit bitmap handed out for requests with a zero side. It is stock, so a
// caller may pass it to DeleteObject like a bitmap of its own without ending it for others.
HBITMAP defaultBitmap()
{
    static HBITMAP bitmap;
    if (!bitmap)
        bitmap = HBITMAP(table().add(BitmapObject::oneBit(1, 1), true));
    return bitmap;
}

HGDIOBJ GetStockObject(int index)
{
    // Stock objects are never removed, so a handle once made stays good.
    static HGDIOBJ stock[DC_BRUSH + 1];
    if (index < 0 || index > DC_BRUSH)
        return {};
    if (!stock[index])
        stock[index] = table().add(makeStock(index), true);
    return stock[index];
}

HFONT menuFont()
{
    struct Kept {
        QFont qtFont;
        int dpi;
        HFONT font;
    };
    // Clearing this list forgets the handles but leaves the fonts in the table, so a menu font
    // still selected somewhere stays valid.
    static std::vector<Kept> kept;
    // Fonts added or removed may render a description another way from then on.
    static const bool watching = qGuiApp
        && QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { kept.clear(); });
    Q_UNUSED(watching);
    // Asked for every menu item drawn: known by the application's menu font, its description
    // worked out only for a font not seen before.
    const QFont wanted = menuQtFont();
    const int dpi = logicalDpi();
    for (const Kept& entry : kept) {
        if (entry.dpi == dpi && entry.qtFont == wanted)
            return entry.font;
    }
    // Added as stock because the handle is shared between callers: DeleteObject on it reports
    // success and frees nothing.
    const HFONT font(table().add(std::make_unique<LogicalFont>(menuLogFont()), true));
    kept.push_back({wanted, dpi, font});
    return font;
}

// Without a context, or with one that is not a memory context, the bitmap has 32 bits per pixel. A
// memory context passes on the format of its selected bitmap, so one holding a one-bit bitmap
// yields a one-bit bitmap, not a colour one. A handle that is no context gives 0.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    if (width < 0 || height < 0)
        return {};
    if (width == 0 || height == 0)
        return defaultBitmap();
    if (!hdc)
        return add<HBITMAP>(BitmapObject::colour(width, height, 32));
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return {};
    const BitmapObject* selected = dc->type == DeviceContextObject::Type::Memory
        ? table().find<BitmapObject>(dc->bitmap, ObjectKind::Bitmap)
        : nullptr;
    if (!selected)
        return add<HBITMAP>(BitmapObject::colour(width, height, 32));
    std::unique_ptr<BitmapObject> bitmap = selected->isOneBit() ? BitmapObject::oneBit(width, height)
                                                                : BitmapObject::colour(width, height, selected->bitsPixel);
    // A DIB section begets a DIB section; for one-bit pixels the colours behind 0 and 1 are
    // carried over too.
    if (bitmap && selected->dibSection) {
        bitmap->dibSection = true;
        if (bitmap->isOneBit())
            bitmap->pixels.setColorTable(selected->pixels.colorTable());
    }
    return add<HBITMAP>(std::move(bitmap));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, std::span<const BYTE> bits)
{
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) || width < 0 || height < 0)
        return {};
    if (width == 0 || height == 0)
        return defaultBitmap();
    const int stride = strideOf(width, static_cast<int>(bitsPerPixel), 2);
    // The size is checked before any row is read. A one-bit bitmap of 10 x 4 has a stride of 2 and
    // needs 8 bytes. An empty span is allowed and leaves the pixels as the factory made them.
    if (!bits.empty() && bits.size() < static_cast<size_t>(stride) * static_cast<size_t>(height))
        return {};
    std::unique_ptr<BitmapObject> bitmap = bitsPerPixel == 1 ? BitmapObject::oneBit(width, height)
                                                             : BitmapObject::colour(width, height, static_cast<int>(bitsPerPixel));
    if (!bitmap)
        return {};
    if (!bits.empty()) {
        for (int y = 0; y < height; ++y) {
            const BYTE* row = bits.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 1) {
                    // The leftmost pixel is the highest bit of its byte: x = 10 reads bit 5 of
                    // byte 1. In the image each of these pixels takes a whole byte holding 0 or 1.
                    bitmap->pixels.scanLine(y)[x] = static_cast<uchar>((row[x / 8] >> (7 - x % 8)) & 1);
                } else {
                    const BYTE* p = row + x * static_cast<int>(bitsPerPixel / 8);
                    // The source bytes run blue, green, red; the fourth byte of a 32-bit pixel is
                    // ignored and qRgb sets the alpha to opaque.
                    reinterpret_cast<QRgb*>(bitmap->pixels.scanLine(y))[x] = qRgb(p[2], p[1], p[0]);
                }
            }
        }
    }
    return add<HBITMAP>(std::move(bitmap));
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO& info, UINT usage)
{
    const BITMAPINFOHEADER& header = info.bmiHeader;
    const int bits = header.biBitCount;
    if (usage != DIB_RGB_COLORS || header.biCompression != BI_RGB || header.biPlanes != 1
        || (bits != 1 && bits != 24 && bits != 32))
        return {};
    const int width = header.biWidth;
    // A negative height is how a DIB header says that its rows run top down; here it counts only
    // for its size.
    const int height = std::abs(header.biHeight);
    std::unique_ptr<BitmapObject> bitmap = bits == 1 ? BitmapObject::oneBit(width, height)
                                                     : BitmapObject::colour(width, height, bits);
    if (!bitmap)
        return {};
    bitmap->dibSection = true;
    if (bits == 1) {
        for (int i = 0; i < 2; ++i) {
            const RGBQUAD entry = i < static_cast<int>(info.bmiColors.size()) ? info.bmiColors[static_cast<size_t>(i)]
                                                                             : RGBQUAD{};
            bitmap->pixels.setColor(i, qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
        }
    }
    return add<HBITMAP>(std::move(bitmap));
}

// Works on the one-bit DIB section selected into the context and returns how many entries were
// set. The table has entries 0 and 1 alone, so start 1 with three colours sets one entry and
// returns 1, and a start of 2 or more returns 0.
UINT SetDIBColorTable(HDC hdc, UINT start, std::span<const RGBQUAD> colours)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    BitmapObject* bitmap = dc ? table().find<BitmapObject>(dc->bitmap, ObjectKind::Bitmap) : nullptr;
    if (!bitmap || !bitmap->dibSection || !bitmap->isOneBit())
        return 0;
    UINT set = 0;
    for (UINT i = start; i < 2 && i - start < colours.size(); ++i, ++set) {
        const RGBQUAD& entry = colours[i - start];
        bitmap->pixels.setColor(static_cast<int>(i), qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
    }
    return set;
}

// Returns 0 and leaves info as it was when the handle is not a bitmap.
BOOL GetObjectA(HBITMAP handle, BITMAP& info)
{
    const BitmapObject* bitmap = table().find<BitmapObject>(handle, ObjectKind::Bitmap);
    if (!bitmap)
        return 0;
    info.bmType = 0;
    info.bmWidth = bitmap->width();
    info.bmHeight = bitmap->height();
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap->bitsPixel);
    // This is the row size of the packed GDI layout, not that of the QImage, whose one-bit pixels
    // take a byte each. A one-bit bitmap 8 pixels wide reports 2, or 4 as a DIB section.
    info.bmWidthBytes = strideOf(bitmap->width(), bitmap->bitsPixel, bitmap->dibSection ? 4 : 2);
    return 1;
}

BOOL GetObjectA(HBRUSH handle, LOGBRUSH& info)
{
    const BrushObject* brush = table().find<BrushObject>(handle, ObjectKind::Brush);
    if (!brush)
        return 0;
    info.lbStyle = brush->style;
    // The colour as translateColor returned it when the brush was made, which may differ from the
    // value the caller passed in.
    info.lbColor = brush->colour;
    info.lbHatch = brush->hatch;
    return 1;
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    return add<HBRUSH>(brushOf(BS_SOLID, colour));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return {};
    return add<HBRUSH>(brushOf(BS_HATCHED, colour, hatch));
}

HBRUSH CreatePatternBrush(HBITMAP handle)
{
    const BitmapObject* bitmap = table().find<BitmapObject>(handle, ObjectKind::Bitmap);
    if (!bitmap)
        return {};
    auto brush = brushOf(BS_PATTERN, 0);
    // A deep copy, so the bitmap can be drawn on or deleted afterwards without changing the brush.
    brush->pattern = bitmap->pixels.copy();
    // At most one of these two flags is set: the first for a plain one-bit bitmap, the second for
    // a one-bit DIB section, which has colours of its own. A colour pattern sets neither.
    brush->patternOneBit = bitmap->isOneBit() && !bitmap->dibSection;
    brush->patternColourTable = bitmap->isOneBit() && bitmap->dibSection;
    return add<HBRUSH>(std::move(brush));
}

// Hatch values are checked by CreateHatchBrush. Other styles, BS_PATTERN among them, give 0.
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush)
{
    switch (brush.lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush.lbColor);
    case BS_NULL: return add<HBRUSH>(brushOf(BS_NULL, 0));
    case BS_HATCHED: return CreateHatchBrush(brush.lbHatch, brush.lbColor);
    default: return {};
    }
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    if (style != PS_SOLID && style != PS_NULL)
        return {};
    return add<HPEN>(penOf(style, width, colour));
}

HFONT CreateFontIndirectA(const LOGFONTA& font)
{
    return add<HFONT>(std::make_unique<LogicalFont>(font));
}

void setLogFontFaceName(LOGFONTA& font, const QString& name)
{
    LogicalFont::setFaceName(font, name);
}

QString logFontFaceName(const LOGFONTA& font)
{
    return LogicalFont::faceNameOf(font);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // Corners may come in either order, and the right and bottom edges lie outside: (10, 5, 2, 9)
    // covers x 2 to 9 and y 5 to 8. Building from a size avoids QRect's corner form, which would
    // include the last column and row. Equal edges give an empty region that still has a handle.
    const QRect rect(QPoint(std::min(left, right), std::min(top, bottom)), QSize(std::abs(right - left), std::abs(bottom - top)));
    return add<HRGN>(std::make_unique<RegionObject>(QRegion(rect)));
}

HPALETTE CreateHalftonePalette(HDC)
{
    return add<HPALETTE>(std::make_unique<PaletteObject>(256));
}

// Contexts, icons and vector pictures are refused, as are objects still selected somewhere, which
// would otherwise leave a context with a dead handle. The stock test comes before the selection
// test, so a stock object reports success even while selected.
BOOL DeleteObject(HGDIOBJ handle)
{
    const GdiObject* object = table().find(handle);
    if (!object || object->kind() == ObjectKind::DeviceContext || object->kind() == ObjectKind::Icon
        || object->kind() == ObjectKind::VectorPicture)
        return 0;
    if (table().isStock(handle))
        return 1;
    if (object->selections > 0)
        return 0;
    table().remove(handle);
    return 1;
}

HBITMAP createBitmapFromImage(const QImage& image)
{
    if (image.isNull())
        return {};
    std::unique_ptr<BitmapObject> bitmap = BitmapObject::colour(image.width(), image.height(), 32);
    if (!bitmap)
        return {};
    bitmap->pixels = image.convertToFormat(QImage::Format_RGB32);
    // Alpha is not part of a GDI bitmap.
    for (int y = 0; y < bitmap->height(); ++y) {
        // The non-const scanLine detaches the pixels first, so the caller's image stays unchanged
        // even if the conversion shared its data.
        QRgb* row = reinterpret_cast<QRgb*>(bitmap->pixels.scanLine(y));
        for (int x = 0; x < bitmap->width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return add<HBITMAP>(std::move(bitmap));
}

// A separate RGB32 image, in which one-bit pixels have become the colours of their table; null
// when the handle is not a bitmap.
QImage imageFromBitmap(HBITMAP handle)
{
    const BitmapObject* bitmap = table().find<BitmapObject>(handle, ObjectKind::Bitmap);
    if (!bitmap)
        return {};
    return bitmap->pixels.convertToFormat(QImage::Format_RGB32);
}

QString LiveObjectCounts::toString() const
{
    // Indexed by ObjectKind, like the counts, so a new kind needs its name at the same position
    // here.
    static const char* const names[] = {"contexts", "bitmaps", "brushes", "pens", "fonts",
                                        "regions", "palettes", "icons", "vector pictures"};
    QStringList parts;
    for (size_t i = 0; i < counts.size(); ++i)
        parts << QStringLiteral("%1 %2").arg(counts[i]).arg(QLatin1String(names[i]));
    return parts.join(QStringLiteral(", "));
}

// Stock objects are left out, because the table does not count them when they are added; menu
// fonts are therefore missing from the font count too.
LiveObjectCounts liveObjectCounts()
{
    LiveObjectCounts result;
    for (size_t i = 0; i < result.counts.size(); ++i)
        result.counts[i] = table().liveCount(static_cast<ObjectKind>(i));
    return result;
}

} // namespace velmora::gdi
