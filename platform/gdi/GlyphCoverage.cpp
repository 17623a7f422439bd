#include "platform/gdi/GlyphCoverage.h"

#include <QPainter>
#include <QRawFont>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velmora::gdi {

namespace {

// The smallest rectangle holding every non-zero pixel of an Alpha8 mask; empty when none.
QRect inkedRect(const QImage& mask)
{
    // The bounds start inside out, so the first inked pixel sets all four, and `right` stays -1
    // when there is none.
    int left = mask.width();
    int right = -1;
    int top = mask.height();
    int bottom = -1;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        for (int x = 0; x < mask.width(); ++x) {
            if (row[x] == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// x·a/255 for each of the four bytes of x, rounded as the painter rounds it.
inline uint32_t byteMultiply(uint32_t x, uint32_t a)
{
    // Two channels are multiplied at once, each with 16 bits of room. For 255 at coverage 128:
    // 32640 + 127 + 128 = 32895, whose high byte is 128.
    uint32_t t = (x & 0xFF00FFu) * a;
    t = ((t + ((t >> 8) & 0xFF00FFu) + 0x800080u) >> 8) & 0xFF00FFu;
    x = ((x >> 8) & 0xFF00FFu) * a;
    x = (x + ((x >> 8) & 0xFF00FFu) + 0x800080u) & 0xFF00FF00u;
    return x | t;
}

// The two weights add up to 255, so no channel exceeds 255 and none carries into its neighbour.
inline uint32_t blendPixel(uint32_t pixel, uint32_t colour, uint32_t coverage)
{
    return byteMultiply(colour, coverage) + byteMultiply(pixel, 255 - coverage);
}

#if defined(__SSE2__)
// The same rounding on eight 16-bit lanes: (t + t/256 + 128) / 256.
inline __m128i divideBy255(__m128i t)
{
    // The largest sum is 65025 + 254 + 128 = 65407, which fits an unsigned 16-bit lane; hence the
    // logical shift.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)), 8);
}
#endif

// True when some pixel is inked in both masks.
bool inksMeet(const GlyphCoverage& a, const GlyphCoverage& b)
{
    const QRect common = QRect(a.topLeft, a.mask.size()).intersected(QRect(b.topLeft, b.mask.size()));
    for (int y = common.top(); y <= common.bottom(); ++y) {
        const uchar* rowA = a.mask.constScanLine(y - a.topLeft.y()) - a.topLeft.x();
        const uchar* rowB = b.mask.constScanLine(y - b.topLeft.y()) - b.topLeft.x();
        for (int x = common.left(); x <= common.right(); ++x)
            if (rowA[x] != 0 && rowB[x] != 0)
                return true;
    }
    return false;
}

// One mask holding the glyphs, whose inked pixels do not meet.
GlyphCoverage joined(const std::vector<GlyphCoverage>& glyphs, size_t from, size_t to)
{
    QRect box;
    for (size_t i = from; i < to; ++i)
        box |= QRect(glyphs[i].topLeft, glyphs[i].mask.size());
    QImage mask(box.size(), QImage::Format_Alpha8);
    mask.fill(0);
    for (size_t i = from; i < to; ++i) {
        const GlyphCoverage& glyph = glyphs[i];
        const QPoint offset = glyph.topLeft - box.topLeft();
        for (int y = 0; y < glyph.mask.height(); ++y) {
            const uchar* source = glyph.mask.constScanLine(y);
            uchar* target = mask.scanLine(y + offset.y()) + offset.x();
            for (int x = 0; x < glyph.mask.width(); ++x)
                if (source[x] != 0)
                    target[x] = source[x];
        }
    }
    return {box.topLeft(), mask};
}

// Neighbouring glyphs whose inked pixels do not meet, laid into one mask: a blend leaves the
// pixels of zero coverage as they are, so the text comes out the same, and one blend per row of
// the text costs far less than one per glyph. A glyph that inks a pixel of one before it starts
// a mask of its own, so that pixel is still blended twice, in drawing order.
std::vector<GlyphCoverage> joinedWhereApart(const std::vector<GlyphCoverage>& glyphs)
{
    std::vector<GlyphCoverage> masks;
    if (glyphs.empty())
        return masks;
    size_t from = 0;
    QRect group; // the box of glyphs[from, i): a glyph outside it meets none of them
    for (size_t i = 0; i <= glyphs.size(); ++i) {
        const QRect box = i < glyphs.size() ? QRect(glyphs[i].topLeft, glyphs[i].mask.size()) : QRect();
        bool meets = i == glyphs.size();
        for (size_t before = from; before < i && !meets && group.intersects(box); ++before)
            meets = inksMeet(glyphs[before], glyphs[i]);
        if (meets) {
            masks.push_back(i - from == 1 ? glyphs[from] : joined(glyphs, from, i));
            from = i;
            group = QRect();
        }
        group |= box;
    }
    return masks;
}

} // namespace

std::vector<GlyphCoverage> coverageOf(const QList<QGlyphRun>& runs)
{
    std::vector<GlyphCoverage> glyphs;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            QGlyphRun glyph(run);
            glyph.setGlyphIndexes({indexes[i]});
            glyph.setPositions({positions[i]});
            // Room around the outline's box for hinting and the antialiased edge.
            const QRect box =
                font.boundingRect(indexes[i]).translated(positions[i]).toAlignedRect().adjusted(-2, -2, 2, 2);
            if (box.isEmpty())
                continue;
            QImage mask(box.size(), QImage::Format_Alpha8);
            mask.fill(0);
            QPainter painter(&mask);
            painter.setPen(Qt::black);
            painter.drawGlyphRun(QPointF(-box.topLeft()), glyph);
            painter.end();
            const QRect inked = inkedRect(mask);
            if (!inked.isEmpty())
                glyphs.push_back({box.topLeft() + inked.topLeft(), mask.copy(inked)});
        }
    }
    return joinedWhereApart(glyphs);
}

void blendCoverage(uint32_t* pixels, const uint8_t* coverage, int count, uint32_t colour)
{
    // Shared by both loops: with SSE2 and a count of 10, the first handles 8 pixels and the last
    // one the other 2.
    int i = 0;
#if defined(__SSE2__)
    // Four pixels at a time; blank and fully inked groups, the most common, take a shortcut.
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i solid = _mm_set1_epi32(static_cast<int>(colour));
    const __m128i colourLanes = _mm_unpacklo_epi8(solid, zero);
    for (; i + 4 <= count; i += 4) {
        uint32_t four;
        std::memcpy(&four, coverage + i, sizeof four);
        if (four == 0)
            continue;
        __m128i* at = reinterpret_cast<__m128i*>(pixels + i);
        // The general formula also gives exactly `colour` at full coverage, so the old pixels need
        // not be read.
        if (four == 0xFFFFFFFFu) {
            _mm_storeu_si128(at, solid);
            continue;
        }
        // Each coverage byte spread over its pixel's four channels, as 16-bit lanes.
        __m128i spread = _mm_cvtsi32_si128(static_cast<int>(four));
        // Coverage bytes a b c d become aabbccdd, then aaaabbbbccccdddd; `low` then serves pixels
        // 0 and 1, `high` pixels 2 and 3.
        spread = _mm_unpacklo_epi8(spread, spread);
        spread = _mm_unpacklo_epi16(spread, spread);
        const __m128i low = _mm_unpacklo_epi8(spread, zero);
        const __m128i high = _mm_unpackhi_epi8(spread, zero);
        const __m128i under = _mm_loadu_si128(at);
        const __m128i lowResult =
            _mm_add_epi16(divideBy255(_mm_mullo_epi16(colourLanes, low)),
                          divideBy255(_mm_mullo_epi16(_mm_unpacklo_epi8(under, zero), _mm_sub_epi16(full, low))));
        const __m128i highResult =
            _mm_add_epi16(divideBy255(_mm_mullo_epi16(colourLanes, high)),
                          divideBy255(_mm_mullo_epi16(_mm_unpackhi_epi8(under, zero), _mm_sub_epi16(full, high))));
        _mm_storeu_si128(at, _mm_packus_epi16(lowResult, highResult));
    }
#endif
    for (; i < count; ++i)
        pixels[i] = blendPixel(pixels[i], colour, coverage[i]);
}

} // namespace velmora::gdi
