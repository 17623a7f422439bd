/*
 * Draws by reading and writing QImage pixels: a colour surface holds 32-bit values, a one-bit
 * surface one byte per pixel. A caller gets the target from surfaceOf, describes what to draw as a
 * Source (sourceOf, stretched) or a Pattern (patternOf), and passes both to a blit or fill. Most
 * of those go through forEachRow, which hands a row of 32-bit values to a lambda and packs one-bit
 * results back into bytes. Pattern values are already in the form of the surface they were built
 * for, while source pixels are converted row by row. The row buffers are shared by all operations,
 * so one operation must not be started from inside another's row lambda.
 */
#include "platform/gdi/Raster.h"

#include "platform/core/Rounding.h"
#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/BrushObject.h"
#include "platform/gdi/GlyphCoverage.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/Objects.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace velmora::gdi::raster {

namespace {

// Row buffers reused by every operation (drawing happens on the UI thread only).
std::vector<uint32_t>& rowBuffer(int which, int size)
{
    // Buffer 0 holds converted source rows, 1 pattern rows and 2 unpacked one-bit destination
    // rows; one blit can use all three at once. Growing a buffer may move it, so a pointer into it
    // is good only until the next request for the same number. Old contents remain and must be
    // overwritten before they are read.
    static std::vector<uint32_t> buffers[3];
    std::vector<uint32_t>& buffer = buffers[which];
    if (buffer.size() < static_cast<size_t>(size))
        buffer.resize(static_cast<size_t>(size));
    return buffer;
}

// The remainder in C++ takes the sign of the value, so -3 % 8 is -3; adding the period gives 5,
// which lets patterns tile left of and above the origin. The period must be greater than 0.
int wrap(int value, int period)
{
    const int r = value % period;
    return r < 0 ? r + period : r;
}

// Eight pixels handled at once by the compiler's vector operations.
using Pixels8 = uint32_t __attribute__((vector_size(32)));

// One row of a colour-onto-colour transparent copy: every pixel but those of the key colour
// (keyRgb, opaque) is copied. Built twice, the processor picking the wider form when it has it:
// this loop is all a large transparent copy does.
[[gnu::target_clones("avx2", "default")]] void copyUnlessKey(uint32_t* d, const uint32_t* line, int n, uint32_t keyRgb)
{
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Pixels8 dv, sv;
        std::memcpy(&dv, d + i, sizeof dv);
        std::memcpy(&sv, line + i, sizeof sv);
        // keyRgb has a full alpha byte, so the unused top byte of each source pixel is filled
        // before comparing; otherwise a key-coloured pixel with another top byte would be copied.
        sv |= 0xFF000000u;
        const Pixels8 keyed = reinterpret_cast<Pixels8>(sv == keyRgb); // all ones on the key colour
        // Keyed lanes take the old destination pixel and the others the source, so the eight
        // pixels are stored back whole without a branch.
        dv = (dv & keyed) | (sv & ~keyed);
        std::memcpy(d + i, &dv, sizeof dv);
    }
    // The up to seven pixels left over follow the same rule one by one.
    for (; i < n; ++i) {
        const uint32_t pixel = line[i] | 0xFF000000u;
        if (pixel != keyRgb)
            d[i] = pixel;
    }
}

// Restores the alpha byte after an operation, since inverting or XORing opaque pixels clears it:
// code 0x55 on white 0xFFFFFFFF gives 0, stored as opaque black 0xFF000000.
struct ColourFix {
    uint32_t operator()(uint32_t v) const { return v | 0xFF000000u; }
};
// Keeps the one meaningful bit of a one-bit value: inverting 1 gives 0xFFFFFFFE, which must be
// stored as 0.
struct BitFix {
    uint32_t operator()(uint32_t v) const { return v & 1u; }
};

// Applies a ternary raster operation to n destination values in place, with Fix bringing each
// result into the surface's form. s or p may be null when the code does not depend on it; blit
// decides that with ropUsesSource and ropUsesPattern. A non-null opaque marks the pixels to write
// and requires p; the rest keep their old value.
template <class Fix>
void applyRop3(uint8_t code, int n, uint32_t* d, const uint32_t* s, const uint32_t* p, const uint8_t* opaque)
{
    const Fix fix;
    if (opaque) {
        for (int i = 0; i < n; ++i)
            if (opaque[i])
                d[i] = fix(rop3(code, p[i], s ? s[i] : 0, d[i]));
        return;
    }
    // These codes have a one-expression equivalent of rop3's loop. For example, 0x22 has bits 1
    // and 5 set, the two rows where the source is 0 and the destination 1, whatever the pattern,
    // which is d & ~s.
    switch (code) {
    case 0xCC: for (int i = 0; i < n; ++i) d[i] = fix(s[i]); break;
    case 0x88: for (int i = 0; i < n; ++i) d[i] = fix(d[i] & s[i]); break;
    case 0xEE: for (int i = 0; i < n; ++i) d[i] = fix(d[i] | s[i]); break;
    case 0x66: for (int i = 0; i < n; ++i) d[i] = fix(d[i] ^ s[i]); break;
    case 0x22: for (int i = 0; i < n; ++i) d[i] = fix(d[i] & ~s[i]); break;
    case 0x33: for (int i = 0; i < n; ++i) d[i] = fix(~s[i]); break;
    case 0xF0: for (int i = 0; i < n; ++i) d[i] = fix(p[i]); break;
    case 0x5A: for (int i = 0; i < n; ++i) d[i] = fix(d[i] ^ p[i]); break;
    case 0x55: for (int i = 0; i < n; ++i) d[i] = fix(~d[i]); break;
    case 0x00: for (int i = 0; i < n; ++i) d[i] = fix(0); break;
    case 0xFF: for (int i = 0; i < n; ++i) d[i] = fix(~0u); break;
    default:
        for (int i = 0; i < n; ++i)
            d[i] = fix(rop3(code, p ? p[i] : 0, s ? s[i] : 0, d[i]));
    }
}

// Which entry of a two-colour table lies nearer a colour (the first on a tie). Comparing the
// squared distances reduces to one weighted sum: entry 1 is nearer when
// 2 * sum(c * (e1 - e0)) > sum(e1^2 - e0^2) over the three channels.
class NearerEntry {
public:
    // For a black and white table each difference is 255 and the threshold 3 * 255 * 255 = 195075.
    // Grey 128 weighs 2 * 3 * 128 * 255 = 195840 and goes to entry 1; grey 127 weighs 194310 and
    // goes to entry 0.
    explicit NearerEntry(const std::array<QRgb, 2>& table)
        : m_red(qRed(table[1]) - qRed(table[0]))
        , m_green(qGreen(table[1]) - qGreen(table[0]))
        , m_blue(qBlue(table[1]) - qBlue(table[0]))
        , m_threshold(square(qRed(table[1])) - square(qRed(table[0])) + square(qGreen(table[1])) - square(qGreen(table[0]))
                      + square(qBlue(table[1])) - square(qBlue(table[0])))
    {
    }
    uint32_t operator()(QRgb colour) const
    {
        // The comparison is strict, so a tie falls to entry 0, as do all colours when both entries
        // are equal. The largest sum, 390150, is far within an int.
        return 2 * (qRed(colour) * m_red + qGreen(colour) * m_green + qBlue(colour) * m_blue) > m_threshold ? 1u : 0u;
    }

private:
    static int square(int value) { return value * value; }
    int m_red, m_green, m_blue, m_threshold;
};

// How source pixels become destination values.
class Converter {
public:
    // Picks the conversion once for a whole blit, so that the loops in row have no formats to
    // test. It keeps bare pointers into source.image, so the source must outlive the converter.
    Converter(const Source& source, const DeviceContextObject& dest, const Surface& surface)
    {
        if (source.oneBit) {
            m_mode = Mode::Lut;
            for (int i = 0; i < 2; ++i) {
                if (source.colourTable) {
                    const COLORREF c = fromRgb32(source.image.color(i));
                    // A plain one-bit surface has no colours to match: the table entry equal to
                    // the source context's background becomes 1 and the other 0, the rule
                    // MatchBackground follows for colour sources. Other surfaces get the entry's
                    // colour in their own form.
                    m_lut[i] = surface.oneBit && !surface.colourTable ? (c == source.background ? 1u : 0u)
                                                                       : deviceValue(surface, c);
                } else if (surface.oneBit && !surface.colourTable) {
                    // Between plain one-bit bitmaps the bits are copied as they are, and neither
                    // context's colours matter.
                    m_lut[i] = static_cast<uint32_t>(i);
                } else {
                    // A plain one-bit source is coloured by the destination context: 0 shows as
                    // its text colour and 1 as its background colour.
                    m_lut[i] = deviceValue(surface, i ? dest.backgroundColour : dest.textColour);
                }
            }
        } else if (!surface.oneBit) {
            m_mode = Mode::Identity;
        } else if (!surface.colourTable) {
            // The background compared with here is the source context's, as sourceOf recorded it,
            // not the destination's.
            m_mode = Mode::MatchBackground;
            m_background = rgb32(source.background);
        } else {
            m_mode = Mode::Nearest;
            m_nearer.emplace(std::array<QRgb, 2>{surface.image->color(0), surface.image->color(1)});
        }
        m_bits = source.image.constBits();
        m_stride = source.image.bytesPerLine();
    }

    // The converted values of n source pixels from (x, y) of the source image.
    const uint32_t* row(int x, int y, int n, uint32_t* buffer) const
    {
        const uchar* line = m_bits + m_stride * y;
        switch (m_mode) {
        case Mode::Identity:
            // No copy is made: the result points into the source image and the buffer stays
            // untouched, so callers must read through the returned pointer and must not write to
            // it.
            return reinterpret_cast<const uint32_t*>(line) + x;
        case Mode::Lut: {
            const uchar* bits = line + x;
            const uint32_t zero = m_lut[0], one = m_lut[1];
            for (int i = 0; i < n; ++i)
                buffer[i] = (bits[i] & 1) ? one : zero;
            break;
        }
        case Mode::MatchBackground: {
            const uint32_t* pixels = reinterpret_cast<const uint32_t*>(line) + x;
            const uint32_t background = m_background;
            for (int i = 0; i < n; ++i)
                buffer[i] = (pixels[i] | 0xFF000000u) == background ? 1u : 0u;
            break;
        }
        case Mode::Nearest: {
            const uint32_t* pixels = reinterpret_cast<const uint32_t*>(line) + x;
            for (int i = 0; i < n; ++i)
                buffer[i] = (*m_nearer)(pixels[i]);
            break;
        }
        }
        return buffer;
    }

private:
    enum class Mode { Identity, Lut, MatchBackground, Nearest };
    Mode m_mode = Mode::Identity;
    const uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    std::optional<NearerEntry> m_nearer;
    uint32_t m_lut[2] = {0, 0};
    uint32_t m_background = 0;
};

// Fills n values from the pattern tiled from device point (0, 0), not from the rectangle being
// filled, so neighbouring fills join without a seam: with a height of 8, device row 10 uses
// pattern row 2. opaque is null when the caller has no gaps to honour.
void patternRow(const Pattern& pattern, int x, int y, int n, uint32_t* values, uint8_t* opaque)
{
    // A solid brush, the common case, is the same value everywhere.
    if (pattern.values.size() == 1 && !opaque) {
        std::fill(values, values + n, pattern.values.front());
        return;
    }
    const int row = wrap(y, pattern.height) * pattern.width;
    for (int i = 0; i < n; ++i) {
        const int at = row + wrap(x + i, pattern.width);
        values[i] = pattern.values[static_cast<size_t>(at)];
        if (opaque)
            opaque[i] = pattern.opaque[static_cast<size_t>(at)];
    }
}

// Runs `change` on the destination values of each drawable row of `rect`. When the caller
// allows it and the rows follow each other in memory without gaps, the whole part goes as one
// long row: small bitmaps copied whole are the common case, and one call beats sixteen.
template <class Change>
void forEachRow(const DeviceContextObject& dc, const Surface& surface, const QRect& rect, Change change,
                bool rowsMayJoin = false)
{
    forEachDrawable(dc, surface, rect, [&](const QRect& part) {
        // bits() detaches the image when its pixels are shared, so a Source that holds a shallow
        // copy of this surface keeps the pixels from before the drawing.
        uchar* bits = surface.image->bits();
        const qsizetype stride = surface.image->bytesPerLine();
        // Joining needs a part as wide as the surface and rows without padding. QImage pads rows
        // to four bytes, so one-bit rows 16 wide can join while rows 10 wide, with a stride of 12,
        // cannot.
        const bool joined = rowsMayJoin && part.width() == surface.image->width()
            && stride == qsizetype(part.width()) * (surface.oneBit ? 1 : 4);
        // A joined 32 x 16 part becomes one run of 512 pixels and `change` is called once, with
        // the top row's y. A caller that allows this must be able to supply that many values in a
        // run.
        const int n = joined ? part.width() * part.height() : part.width();
        const int lastRow = joined ? part.top() : part.bottom();
        // One-bit rows are widened to 32-bit values so that the same lambdas serve both kinds of
        // surface. Afterwards the low bits are stored back, and pixels the lambda skipped return
        // unchanged.
        uint32_t* values = surface.oneBit ? rowBuffer(2, n).data() : nullptr;
        for (int y = part.top(); y <= lastRow; ++y) {
            uchar* line = bits + stride * y;
            if (!surface.oneBit) {
                change(part.left(), y, n, reinterpret_cast<uint32_t*>(line) + part.left());
                continue;
            }
            line += part.left();
            for (int i = 0; i < n; ++i)
                values[i] = line[i];
            change(part.left(), y, n, values);
            for (int i = 0; i < n; ++i)
                line[i] = static_cast<uchar>(values[i] & 1u);
        }
    });
}

// Each byte is a row, top row first, with its highest bit as the leftmost pixel.
const uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, // horizontal
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal
    {0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0xFF}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

} // namespace

DeviceContextObject* contextOf(HDC hdc)
{
    return ObjectTable::instance().find<DeviceContextObject>(hdc, ObjectKind::DeviceContext);
}

// An empty Surface means there is nothing to write to: no bitmap found, an external image of
// another format, or the screen, which can be read through sourceOf but not drawn on here. The
// image is pointed to, not copied, so the result must not outlive it. colourTable is set only for
// one-bit DIB sections; plain one-bit bitmaps exchange raw bits instead.
Surface surfaceOf(const DeviceContextObject& dc)
{
    switch (dc.type) {
    case DeviceContextObject::Type::Memory: {
        BitmapObject* bitmap = ObjectTable::instance().find<BitmapObject>(dc.bitmap, ObjectKind::Bitmap);
        if (!bitmap)
            return {};
        return Surface{&bitmap->pixels, bitmap->isOneBit(), bitmap->isOneBit() && bitmap->dibSection};
    }
    case DeviceContextObject::Type::Image:
        // The routines write 32-bit pixels straight into the image, so another pixel layout cannot
        // be accepted.
        if (dc.external && dc.external->format() == QImage::Format_RGB32)
            return Surface{dc.external, false, false};
        return {};
    case DeviceContextObject::Type::Screen:
        break;
    }
    return {};
}

QPoint toDevice(const DeviceContextObject& dc, int x, int y)
{
    return QPoint(x, y) + dc.viewportOrigin;
}

// right and bottom are exclusive, as in GDI, while QRect counts its last pixel: left 2 and right 5
// give a width of 3 and a QRect::right() of 4. Swapped edges give an empty rectangle.
QRect deviceRect(const DeviceContextObject& dc, int left, int top, int right, int bottom)
{
    return QRect(toDevice(dc, left, top), QSize(right - left, bottom - top));
}

// A COLORREF has red in its lowest byte and a Qt pixel has it in bits 16 to 23, so pure red
// 0x000000FF becomes 0xFFFF0000. The full alpha byte lets results be compared directly with stored
// pixels.
uint32_t rgb32(COLORREF colour)
{
    return 0xFF000000u | (static_cast<uint32_t>(redOf(colour)) << 16) | (static_cast<uint32_t>(greenOf(colour)) << 8)
        | static_cast<uint32_t>(blueOf(colour));
}

COLORREF fromRgb32(uint32_t value)
{
    return rgbValue(qRed(value), qGreen(value), qBlue(value));
}

int nearestIndex(const QImage& indexed, COLORREF colour)
{
    return static_cast<int>(NearerEntry({indexed.color(0), indexed.color(1)})(rgb32(colour)));
}

// Gives the value to store for a colour: the index of the nearer table entry on a one-bit surface,
// an opaque RGB32 pixel on a colour one. colourOf goes the other way, so a colour that passed
// through a one-bit surface comes back as its table entry.
uint32_t deviceValue(const Surface& surface, COLORREF colour)
{
    return surface.oneBit ? static_cast<uint32_t>(nearestIndex(*surface.image, colour)) : rgb32(colour);
}

COLORREF colourOf(const Surface& surface, uint32_t value)
{
    return fromRgb32(surface.oneBit ? surface.image->color(static_cast<int>(value & 1u)) : value);
}

// A context without a clip can be drawn on over the whole surface.
bool isDrawable(const DeviceContextObject& dc, const Surface& surface, const QPoint& point)
{
    return surface.bounds().contains(point) && (!dc.clip || dc.clip->contains(point));
}

// The 1 x 1 opaque form is what the shortcuts in patternRow, patternBlit and rop2Fill look for.
Pattern Pattern::solid(uint32_t value)
{
    Pattern pattern;
    pattern.width = 1;
    pattern.height = 1;
    pattern.values = {value};
    pattern.opaque = {1};
    return pattern;
}

// Expands a brush into values for this one surface and this context's present colours, so the
// result is not to be reused after either changes. An unknown handle, a missing surface or a style
// without a case, such as BS_NULL, gives an empty pattern, for which the fills draw nothing.
Pattern patternOf(HBRUSH brush, const DeviceContextObject& dc, const Surface& surface)
{
    const BrushObject* object = ObjectTable::instance().find<BrushObject>(brush, ObjectKind::Brush);
    if (!object || !surface)
        return {};
    // The stock DC brush takes its colour from the context, so it must be recognised before the
    // object's own style and colour are used.
    if (brush == HBRUSH(GetStockObject(DC_BRUSH)))
        return Pattern::solid(deviceValue(surface, dc.dcBrushColour));
    switch (object->style) {
    case BS_SOLID:
        return Pattern::solid(deviceValue(surface, object->colour));
    case BS_HATCHED: {
        Pattern pattern;
        pattern.width = 8;
        pattern.height = 8;
        const uint8_t* bits = kHatches[std::clamp(object->hatch, 0, 5)];
        const uint32_t line = deviceValue(surface, object->colour);
        const uint32_t gap = deviceValue(surface, dc.backgroundColour);
        // In transparent mode the gaps are marked as not opaque, and the fills leave the
        // destination showing there. In opaque mode they are painted in the background colour.
        const bool gapsShow = dc.backgroundMode == OPAQUE;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool set = (bits[y] >> (7 - x)) & 1;
                pattern.values.push_back(set ? line : gap);
                pattern.opaque.push_back(set || gapsShow ? 1 : 0);
            }
        }
        return pattern;
    }
    case BS_PATTERN: {
        Pattern pattern;
        pattern.width = object->pattern.width();
        pattern.height = object->pattern.height();
        for (int y = 0; y < pattern.height; ++y) {
            for (int x = 0; x < pattern.width; ++x) {
                uint32_t value;
                if (object->patternColourTable) {
                    value = deviceValue(surface, fromRgb32(object->pattern.pixel(x, y)));
                } else if (object->patternOneBit) {
                    const int index = object->pattern.pixelIndex(x, y);
                    // A plain one-bit pattern keeps its raw bits on a plain one-bit surface.
                    // Elsewhere 1 becomes the context's background colour and 0 its text colour,
                    // the same choice Converter makes for one-bit sources.
                    value = surface.oneBit && !surface.colourTable
                        ? static_cast<uint32_t>(index)
                        : deviceValue(surface, index ? dc.backgroundColour : dc.textColour);
                } else {
                    value = deviceValue(surface, fromRgb32(object->pattern.pixel(x, y)));
                }
                pattern.values.push_back(value);
                pattern.opaque.push_back(1);
            }
        }
        return pattern;
    }
    default:
        return {};
    }
}

// Makes the pixels of a context readable. The image may cover only part of the device, and offset
// is the device point of its pixel (0, 0), so readers subtract it from device coordinates. When
// there is nothing to read the image stays null, and the blits that need it draw nothing.
Source sourceOf(const DeviceContextObject& dc, const QRect& deviceArea, const Surface& writtenTo)
{
    Source source;
    source.background = dc.backgroundColour;
    if (dc.type == DeviceContextObject::Type::Screen) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && !deviceArea.isEmpty()) {
            // Only the wanted area is grabbed, so the offset must carry its top left corner: for
            // an area starting at (10, 20), image pixel (0, 0) is device point (10, 20).
            source.image = screen->grabWindow(0, deviceArea.x(), deviceArea.y(), deviceArea.width(), deviceArea.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
            source.offset = deviceArea.topLeft();
        }
        return source;
    }
    const Surface surface = surfaceOf(dc);
    if (!surface)
        return source;
    const QImage& image = *surface.image;
    if (image.paintingActive()) {
        // An image that a painter is drawing on would be copied whole by a shallow copy. Another
        // surface is written: read this one in place. This one is written: copy the part read.
        if (!writtenTo || writtenTo.image->constBits() != image.constBits()) {
            // This image borrows the surface's memory without owning it, so the bitmap must stay
            // alive and unresized while the source is in use.
            source.image = QImage(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
        } else {
            const QRect part = deviceArea.intersected(image.rect());
            source.image = image.copy(part);
            source.offset = part.topLeft();
        }
    } else {
        // The pixels are shared until the destination is written. If both are the same bitmap,
        // writing detaches the destination and this copy keeps the old pixels, so a bitmap can be
        // scrolled onto itself without reading rows already overwritten.
        source.image = *surface.image;
    }
    source.oneBit = surface.oneBit;
    source.colourTable = surface.colourTable;
    return source;
}

// The code is a truth table: bit k holds the result for pattern, source and destination bits that
// spell k in binary, the pattern highest. For 0x88, bits 3 and 7 are set, the rows where source
// and destination are both 1, so the result is source AND destination. The top byte is computed
// like the others, and callers must fix it.
uint32_t rop3(uint8_t code, uint32_t pattern, uint32_t source, uint32_t destination)
{
    uint32_t result = 0;
    for (int k = 0; k < 8; ++k) {
        if (!((code >> k) & 1))
            continue;
        const uint32_t p = (k & 4) ? pattern : ~pattern;
        const uint32_t s = (k & 2) ? source : ~source;
        const uint32_t d = (k & 1) ? destination : ~destination;
        result |= p & s & d;
    }
    return result;
}

// The modes run from 1 to 16, and mode - 1 is a four-row truth table with the pen as the high bit.
// R2_XORPEN is 7, so the table is 6, binary 0110: the rows where pen and destination differ. A
// mode out of range leaves the destination as it was.
uint32_t rop2(int mode, uint32_t pen, uint32_t destination)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return destination;
    const int table = mode - 1;
    uint32_t result = 0;
    for (int k = 0; k < 4; ++k) {
        if (!((table >> k) & 1))
            continue;
        result |= ((k & 2) ? pen : ~pen) & ((k & 1) ? destination : ~destination);
    }
    return result;
}

// Rows that differ only in the source bit lie two apart, and 0x33 selects the rows where that bit
// is 0. For 0xF0 the shift gives 0x3C and the XOR 0xCC, which has no bit in 0x33, so the source
// does not matter.
bool ropUsesSource(uint8_t code)
{
    return ((code ^ (code >> 2)) & 0x33) != 0;
}

// The pattern bit separates rows four apart, so the two halves of the code are compared: they are
// equal in 0xCC, which ignores the pattern, and differ in 0x5A, which needs it.
bool ropUsesPattern(uint8_t code)
{
    return ((code ^ (code >> 4)) & 0x0F) != 0;
}

// Combines source, pattern and destination under a ternary code. sourceOrigin is the source device
// point that lands on destRect's top left corner. Nothing is drawn when the code depends on a
// source or pattern that is missing, but one the code ignores may be empty.
void blit(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect, const Source& source,
          const QPoint& sourceOrigin, const Pattern& pattern, uint8_t code)
{
    const bool usesSource = ropUsesSource(code);
    const bool usesPattern = ropUsesPattern(code);
    if (!surface || (usesSource && source.image.isNull()) || (usesPattern && pattern.isNull()))
        return;
    // Clipped to the surface first: whether rows can run together depends on what is drawn.
    QRect target = destRect.intersected(surface.bounds());
    // Added to a destination point, shift gives the pixel of the source image. With destRect at
    // (100, 50), sourceOrigin (10, 20) and no offset it is (-90, -30). It is taken from destRect,
    // not from the clipped target, or clipping the left or top edge would move the picture.
    const QPoint shift = sourceOrigin - source.offset - destRect.topLeft();
    // Destination pixels with no source pixel behind them are left alone, which also keeps the row
    // reads inside the source image.
    if (usesSource)
        target = target.intersected(source.image.rect().translated(-shift));
    if (target.isEmpty())
        return;
    if (code == 0xCC && !surface.oneBit && !source.oneBit && source.image.format() == QImage::Format_RGB32) {
        // A plain copy between colour pixels that are opaque already: whole rows at memory speed.
        const uchar* bits = source.image.constBits();
        const qsizetype stride = source.image.bytesPerLine();
        forEachRow(dest, surface, target, [&](int x, int y, int n, uint32_t* d) {
            std::memcpy(d, bits + stride * (y + shift.y()) + 4 * qsizetype(x + shift.x()), 4 * size_t(n));
        });
        return;
    }
    std::optional<Converter> converter;
    if (usesSource)
        converter.emplace(source, dest, surface);
    // Gaps come from hatches in transparent mode. Without any, opaque stays null and applyRop3 can
    // use its quick cases.
    const bool patternHasGaps = usesPattern
        && std::find(pattern.opaque.begin(), pattern.opaque.end(), 0) != pattern.opaque.end();
    const bool oneBit = surface.oneBit;
    // Rows can run together when the source rows do too and the pattern is one colour.
    const bool rowsMayJoin = (!usesPattern || pattern.values.size() == 1)
        && (!usesSource
            || (target.left() + shift.x() == 0 && target.width() == source.image.width()
                && source.image.bytesPerLine() == qsizetype(source.image.width()) * (source.oneBit ? 1 : 4)));
    // When rows may join, a single call can ask for the whole target, so the buffers are sized for
    // all of its pixels and not for one row.
    const int width = rowsMayJoin ? target.width() * target.height() : target.width();
    uint32_t* sourceRow = rowBuffer(0, width).data();
    uint32_t* patternValues = usesPattern ? rowBuffer(1, width).data() : nullptr;
    std::vector<uint8_t> gaps(patternHasGaps ? static_cast<size_t>(width) : 0);
    uint8_t* opaque = patternHasGaps ? gaps.data() : nullptr;
    // A plain copy between opaque colour images, what composing off-screen does most, moves the
    // rows as they are: both formats already hold every pixel with a full alpha byte.
    const bool plainCopy = code == 0xCC && !oneBit && !source.oneBit
        && source.image.format() == QImage::Format_RGB32 && surface.image->format() == QImage::Format_RGB32;
    forEachRow(
        dest, surface, target,
        [&](int x, int y, int n, uint32_t* d) {
            const uint32_t* s = usesSource ? converter->row(x + shift.x(), y + shift.y(), n, sourceRow) : nullptr;
            if (plainCopy) {
                std::memcpy(d, s, sizeof(uint32_t) * static_cast<size_t>(n));
                return;
            }
            if (usesPattern)
                patternRow(pattern, x, y, n, patternValues, opaque);
            if (oneBit)
                applyRop3<BitFix>(code, n, d, s, patternValues, opaque);
            else
                applyRop3<ColourFix>(code, n, d, s, patternValues, opaque);
        },
        rowsMayJoin);
}

void patternBlit(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect, const Pattern& pattern,
                 uint8_t code)
{
    // Asking for exactly one value also keeps an empty pattern from reaching opaque.front().
    if (code == 0xF0 && surface && !surface.oneBit && pattern.values.size() == 1 && pattern.opaque.front() != 0) {
        // One colour copied onto a colour surface: its value written along the drawable rows.
        const uint32_t value = ColourFix()(pattern.values.front());
        forEachDrawable(dest, surface, destRect, [&](const QRect& part) {
            // The image is detached once, not once per row.
            uchar* bits = surface.image->bits();
            const qsizetype stride = surface.image->bytesPerLine();
            for (int y = part.top(); y <= part.bottom(); ++y)
                std::fill_n(reinterpret_cast<uint32_t*>(bits + stride * y) + part.left(), part.width(), value);
        });
        return;
    }
    // The empty Source makes blit draw nothing for a code that depends on the source.
    blit(dest, surface, destRect, Source{}, QPoint(), pattern, code);
}

void rop2Fill(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect, const Pattern& pattern,
              int mode)
{
    if (!surface || pattern.isNull())
        return;
    const bool oneBit = surface.oneBit;
    // A solid pen or brush copied, what nearly every outline and fill does, is a plain fill.
    if (mode == R2_COPYPEN && pattern.width == 1 && pattern.height == 1 && pattern.opaque[0]) {
        // The value is brought into the surface's form once, as every pixel gets the same one.
        const uint32_t value = oneBit ? (pattern.values[0] & 1u) : (pattern.values[0] | 0xFF000000u);
        forEachRow(dest, surface, destRect, [&](int, int, int n, uint32_t* d) { std::fill_n(d, n, value); });
        return;
    }
    forEachRow(dest, surface, destRect, [&](int x, int y, int n, uint32_t* d) {
        for (int i = 0; i < n; ++i) {
            // Pattern coordinates count from the device origin, as in patternRow, so outlines and
            // fills made with the same brush line up.
            const int at = wrap(y, pattern.height) * pattern.width + wrap(x + i, pattern.width);
            if (!pattern.opaque[static_cast<size_t>(at)])
                continue;
            const uint32_t r = rop2(mode, pattern.values[static_cast<size_t>(at)], d[i]);
            d[i] = oneBit ? (r & 1u) : (r | 0xFF000000u);
        }
    });
}

// Draws a one-pixel frame of `edge` along the border of rect and, when `inside` is given, fills
// the rest with it. Both are values in the surface's form. Clipping may pass a row in pieces, so
// borders are judged against rect itself and a cut piece gets no border of its own.
void outlinedCopy(const DeviceContextObject& dest, const Surface& surface, const QRect& rect, uint32_t edge,
                  const std::optional<uint32_t>& inside)
{
    if (!surface)
        return;
    auto fixed = [&](uint32_t value) { return surface.oneBit ? (value & 1u) : (value | 0xFF000000u); };
    const uint32_t line = fixed(edge);
    const std::optional<uint32_t> fill = inside ? std::optional<uint32_t>(fixed(*inside)) : std::nullopt;
    forEachRow(dest, surface, rect, [&](int x, int y, int n, uint32_t* d) {
        if (y == rect.top() || y == rect.bottom()) {
            std::fill_n(d, n, line);
            return;
        }
        const int end = x + n;
        if (fill) {
            // rect.right() is the last column and belongs to the frame, so it serves as the
            // exclusive end. For a left edge of 10 and a width of 5 the fill covers columns 11 to
            // 13; a piece starting at column 12 fills from 12.
            const int from = std::max(x, rect.left() + 1);
            const int to = std::min(end, rect.right());
            if (from < to)
                std::fill_n(d + (from - x), to - from, *fill);
        }
        // Each side is drawn only if it lies in this piece of the row. In a rectangle one pixel
        // wide both sides are the same column, written twice with the same value.
        for (const int side : {rect.left(), rect.right()})
            if (side >= x && side < end)
                d[side - x] = line;
    });
}

// Blends a colour through a mask of one byte per pixel whose top left corner lies at device point
// `at`; `area` limits it further. One-bit surfaces cannot hold blended colours, so nothing is
// drawn on them here.
void coverageBlit(const DeviceContextObject& dest, const Surface& surface, const QRect& area, const QPoint& at,
                  const QImage& coverage, COLORREF colour)
{
    if (!surface || surface.oneBit)
        return;
    const uchar* mask = coverage.constBits();
    const qsizetype stride = coverage.bytesPerLine();
    const uint32_t value = rgb32(colour);
    forEachRow(dest, surface, QRect(at, coverage.size()).intersected(area), [&](int x, int y, int n, uint32_t* d) {
        blendCoverage(d, mask + stride * (y - at.y()) + (x - at.x()), n, value);
    });
}

void rop2Point(const DeviceContextObject& dest, const Surface& surface, const QPoint& point, uint32_t pen, int mode)
{
    // A single point is tested directly against the bounds and the clip, with no walk over the
    // clip's rectangles.
    if (!surface || !isDrawable(dest, surface, point))
        return;
    if (surface.oneBit) {
        uchar* pixel = surface.image->scanLine(point.y()) + point.x();
        *pixel = static_cast<uchar>(rop2(mode, pen, *pixel) & 1u);
    } else {
        uint32_t* pixel = reinterpret_cast<uint32_t*>(surface.image->scanLine(point.y())) + point.x();
        *pixel = rop2(mode, pen, *pixel) | 0xFF000000u;
    }
}

// Draws an icon at its own size: the destination is ANDed with the mask, then XORed with the
// colour. Both images are read at the same coordinates, so the mask must be at least as large as
// the colour image, which must have 32-bit pixels.
void iconBlit(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect, const QImage& colour,
              const QImage& mask)
{
    const QRect target = destRect.intersected(QRect(destRect.topLeft(), colour.size()));
    // Row addresses worked out here, not asked of the images for every row of every icon.
    const uchar* colourBits = colour.constBits();
    const qsizetype colourStride = colour.bytesPerLine();
    const uchar* maskBits = mask.constBits();
    const qsizetype maskStride = mask.bytesPerLine();
    forEachRow(dest, surface, target, [&](int x, int y, int n, uint32_t* d) {
        // Icon coordinates are measured from destRect, so a clipped row starts at the matching
        // icon column.
        const int sx = x - destRect.left();
        const int sy = y - destRect.top();
        const uint32_t* c = reinterpret_cast<const uint32_t*>(colourBits + colourStride * sy) + sx;
        const uchar* m = maskBits + maskStride * sy + sx;
        int i = 0;
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        const __m128i one = _mm_set1_epi32(1);
        const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
        for (; i + 4 <= n; i += 4) {
            int maskWord;
            std::memcpy(&maskWord, m + i, sizeof maskWord);
            // Each of the four mask bytes widened to its pixel's lane, then made all ones or zero.
            const __m128i widened = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(maskWord), zero), zero);
            // Subtracting 1 from 0 sets a whole lane, subtracting 0 clears it. Where the mask is 1
            // a black icon pixel leaves the background as it is and a white one inverts it; where
            // it is 0 the icon's colour replaces it.
            const __m128i keep = _mm_sub_epi32(zero, _mm_and_si128(widened, one));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i cv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_or_si128(_mm_xor_si128(_mm_and_si128(dv, keep), cv), opaque));
        }
#endif
        // Finishes the last pixels of a row, or does all of it without SSE2. It must give the same
        // result as the vector loop, or icons would differ along their right edge.
        for (; i < n; ++i) {
            const uint32_t keep = 0u - (m[i] & 1u); // all ones where the mask keeps the background
            d[i] = ((d[i] & keep) ^ c[i]) | 0xFF000000u;
        }
    });
}

// Copies every source pixel except those of the key colour. The key is compared with the colour a
// pixel shows, before it is reduced to the surface's values, so on a one-bit surface a colour
// close to the key is still drawn even if both fall to the same table entry.
void transparentBlit(const DeviceContextObject& dest, const Surface& surface, const QRect& destRect, const Source& source,
                     const QPoint& sourceOrigin, COLORREF key)
{
    if (!surface || source.image.isNull())
        return;
    const QPoint shift = sourceOrigin - source.offset - destRect.topLeft();
    const QRect target = destRect.intersected(source.image.rect().translated(-shift));
    // A one-bit source shows in the destination's text and background colours, or its table's.
    COLORREF indexColours[2] = {dest.textColour, dest.backgroundColour};
    if (source.oneBit && source.colourTable)
        for (int i = 0; i < 2; ++i)
            indexColours[i] = fromRgb32(source.image.color(i));
    const uint32_t keyRgb = rgb32(key);
    const bool oneBit = surface.oneBit;
    if (!source.oneBit && !oneBit) {
        // Colour onto colour, the usual case: no conversion left inside the loop.
        forEachRow(dest, surface, target, [&](int x, int y, int n, uint32_t* d) {
            const uint32_t* line = reinterpret_cast<const uint32_t*>(source.image.constScanLine(y + shift.y())) + x
                + shift.x();
            copyUnlessKey(d, line, n, keyRgb);
        });
        return;
    }
    forEachRow(dest, surface, target, [&](int x, int y, int n, uint32_t* d) {
        const uchar* line = source.image.constScanLine(y + shift.y());
        for (int i = 0; i < n; ++i) {
            const int sx = x + i + shift.x();
            if (source.oneBit) {
                const COLORREF colour = indexColours[line[sx] & 1];
                // A one-bit pixel is compared by the colour its bit stands for: with the key equal
                // to the destination's background colour and no colour table, the 1 bits are the
                // transparent ones.
                if (colour != key)
                    d[i] = deviceValue(surface, colour);
                continue;
            }
            const uint32_t pixel = reinterpret_cast<const uint32_t*>(line)[sx] | 0xFF000000u;
            if (pixel == keyRgb)
                continue;
            d[i] = oneBit ? deviceValue(surface, fromRgb32(pixel)) : pixel;
        }
    });
}

// Resizes part of a source to exactly `size` and returns it with offset zero, ready to be copied
// pixel for pixel from origin (0, 0). The one-bit and colour table flags and the background carry
// over, so Converter treats the result as it would the original. An empty rectangle or size gives
// a null image.
Source stretched(const Source& source, const QRect& sourceRect, const QSize& size, int stretchMode)
{
    Source result = source;
    result.offset = QPoint();
    if (source.image.isNull() || sourceRect.isEmpty() || size.isEmpty()) {
        result.image = QImage();
        return result;
    }
    const QImage& in = source.image;
    const int ws = sourceRect.width();
    const int hs = sourceRect.height();
    const int wd = size.width();
    const int hd = size.height();
    const QPoint origin = sourceRect.topLeft() - source.offset;
    // sourceRect may reach past the image; columns and rows outside it repeat the nearest edge
    // pixel.
    auto clampX = [&](int x) { return std::clamp(origin.x() + x, 0, in.width() - 1); };
    auto clampY = [&](int y) { return std::clamp(origin.y() + y, 0, in.height() - 1); };

    QImage out(size, in.format());
    // Converter and transparentBlit look up the table in the image itself, so the resized image
    // needs it too.
    if (source.oneBit)
        out.setColorTable(in.colorTable());

    if (stretchMode == HALFTONE && !source.oneBit) {
        // Each destination pixel is the average of the source area under it. Measured in units
        // of 1/wd of a source column and 1/hd of a source row, every overlap is a whole number.
        auto overlap = [](int64_t from, int64_t to, int64_t cellFrom, int64_t cellTo) {
            return std::max<int64_t>(0, std::min(to, cellTo) - std::max(from, cellFrom));
        };
        for (int j = 0; j < hd; ++j) {
            // Shrinking 3 rows to 2, destination row 0 spans units 0 to 3 and each source row is 2
            // units high, so source row 0 weighs 2 and row 1 weighs 1. Integer overlaps leave no
            // rounding error before the final division.
            const int64_t y0 = int64_t(j) * hs, y1 = y0 + hs;
            uint32_t* line = reinterpret_cast<uint32_t*>(out.scanLine(j));
            for (int i = 0; i < wd; ++i) {
                const int64_t x0 = int64_t(i) * ws, x1 = x0 + ws;
                int64_t sum[3] = {0, 0, 0};
                for (int sy = int(y0 / hd); int64_t(sy) * hd < y1; ++sy) {
                    const int64_t wy = overlap(y0, y1, int64_t(sy) * hd, int64_t(sy + 1) * hd);
                    const uint32_t* srcLine = reinterpret_cast<const uint32_t*>(in.constScanLine(clampY(sy)));
                    for (int sx = int(x0 / wd); int64_t(sx) * wd < x1; ++sx) {
                        const int64_t w = wy * overlap(x0, x1, int64_t(sx) * wd, int64_t(sx + 1) * wd);
                        const uint32_t c = srcLine[clampX(sx)];
                        sum[0] += w * qRed(c);
                        sum[1] += w * qGreen(c);
                        sum[2] += w * qBlue(c);
                    }
                }
                // The overlaps across a destination pixel add up to ws and those down it to hs, so
                // the weights total ws * hs for each pixel.
                const double total = double(ws) * hs;
                line[i] = qRgb(roundHalfEven(double(sum[0]) / total), roundHalfEven(double(sum[1]) / total),
                               roundHalfEven(double(sum[2]) / total));
            }
        }
        result.image = out;
        return result;
    }

    // Nearest pixel, or the AND / OR of the pixels that a shrinking axis drops.
    const bool combine = stretchMode == BLACKONWHITE || stretchMode == WHITEONBLACK;
    const bool useAnd = stretchMode == BLACKONWHITE;
    // Gives the source range behind destination index i. When combining, 10 source columns shrunk
    // to 4 give 0-1, 2-4, 5-6 and 7-9, so each is used exactly once. Otherwise the range is the
    // one column under the destination pixel's centre: 1, 3, 6 and 8.
    auto span = [&](int i, int from, int to, int& first, int& last) {
        if (combine && from > to) {
            first = int(int64_t(i) * from / to);
            last = int(int64_t(i + 1) * from / to) - 1;
        } else {
            first = last = int((int64_t(2 * i + 1) * from) / (2 * int64_t(to)));
        }
    };
    auto read = [&](int x, int y) -> uint32_t {
        return source.oneBit ? in.constScanLine(y)[x] : reinterpret_cast<const uint32_t*>(in.constScanLine(y))[x];
    };
    for (int j = 0; j < hd; ++j) {
        int fy, ly;
        span(j, hs, hd, fy, ly);
        for (int i = 0; i < wd; ++i) {
            int fx, lx;
            span(i, ws, wd, fx, lx);
            // The first pixel seeds the value and is read again in the loop, which changes nothing
            // under AND or OR. For the same reason the OR branch can serve the nearest-pixel
            // modes, whose range is a single pixel.
            uint32_t value = read(clampX(fx), clampY(fy));
            for (int sy = fy; sy <= ly; ++sy)
                for (int sx = fx; sx <= lx; ++sx)
                    value = useAnd ? (value & read(clampX(sx), clampY(sy))) : (value | read(clampX(sx), clampY(sy)));
            if (source.oneBit)
                out.scanLine(j)[i] = static_cast<uchar>(value & 1u);
            else
                reinterpret_cast<uint32_t*>(out.scanLine(j))[i] = value | 0xFF000000u;
        }
    }
    result.image = out;
    return result;
}

// Lays a premultiplied ARGB layer on the surface at a device point. LayerMode::Rop2 uses the layer
// as a shape alone and combines `pen` with the destination where it is at least half opaque;
// otherwise the layer's own colours are blended in.
void compositeLayer(const DeviceContextObject& dest, const Surface& surface, const QImage& layer, const QPoint& origin,
                    LayerMode mode, uint32_t pen, int rop2Mode)
{
    if (!surface || layer.isNull())
        return;
    const bool oneBit = surface.oneBit;
    forEachRow(dest, surface, QRect(origin, layer.size()), [&](int x, int y, int n, uint32_t* d) {
        const QRgb* from = reinterpret_cast<const QRgb*>(layer.constScanLine(y - origin.y())) + (x - origin.x());
        for (int i = 0; i < n; ++i) {
            const int alpha = qAlpha(from[i]);
            if (alpha == 0)
                continue;
            if (mode == LayerMode::Rop2) {
                if (alpha >= 128) {
                    const uint32_t r = rop2(rop2Mode, pen, d[i]);
                    d[i] = oneBit ? (r & 1u) : (r | 0xFF000000u);
                }
            } else if (oneBit) {
                // One bit cannot hold a blend, so pixels from half opacity up are drawn in full.
                // Their colour is unpremultiplied first, or half-opaque white would be matched as
                // mid-grey.
                if (alpha >= 128)
                    d[i] = deviceValue(surface, fromRgb32(qUnpremultiply(from[i])));
            } else if (alpha == 255) {
                d[i] = from[i] | 0xFF000000u;
            } else {
                // The layer's channels are already multiplied by alpha, so only the destination is
                // scaled, and adding 127 rounds to the nearest value. White at alpha 128 over 200
                // gives 128 + (200 * 127 + 127) / 255 = 228. A premultiplied channel does not
                // exceed its alpha, so the sum stays within 255.
                auto mix = [&](int top, int under) { return top + (under * (255 - alpha) + 127) / 255; };
                d[i] = qRgb(mix(qRed(from[i]), qRed(d[i])), mix(qGreen(from[i]), qGreen(d[i])),
                            mix(qBlue(from[i]), qBlue(d[i])));
            }
        }
    });
}

// Lets `draw` use a QPainter in the context's logical coordinates, limited to a device area. A
// colour surface is painted directly; a one-bit one goes through a temporary layer, which
// compositeLayer then reduces to the surface's two values.
void paintBlended(const DeviceContextObject& dest, const Surface& surface, const QRect& area,
                  const std::function<void(QPainter&)>& draw)
{
    const QRect inside = area.intersected(surface.bounds());
    if (!surface || inside.isEmpty())
        return;
    if (!surface.oneBit) {
        QPainter painter(surface.image);
        // The clip is in device coordinates, so it must be set before the painter is translated,
        // or it would move with the viewport origin.
        painter.setClipRegion(dest.clip ? dest.clip->intersected(inside) : QRegion(inside));
        painter.translate(dest.viewportOrigin);
        draw(painter);
        return;
    }
    QImage layer(inside.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and compositeLayer skips those with zero alpha, so
    // whatever `draw` leaves untouched must start transparent.
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        // The layer covers just `inside`, so its corner is subtracted to bring that device point
        // to layer pixel (0, 0). The painter's block ends before the layer is read, so that
        // painting has finished by then.
        painter.translate(dest.viewportOrigin - inside.topLeft());
        draw(painter);
    }
    compositeLayer(dest, surface, layer, inside.topLeft(), LayerMode::Blend);
}

} // namespace velmora::gdi::raster
