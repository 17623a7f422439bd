/*
 * Measures, lays out and draws text in the font and colours of a device context. The DrawText path
 * takes out the "&" prefixes, cuts the text into ranges, places each range as a line and then
 * either reports the size or draws. ExtTextOutA skips that layout and hands its text over as one
 * line. Both end in the same two steps, background first and glyphs after, since the fill would
 * cover text already drawn. Positions stay logical until they are drawn, while clip limits are in
 * device coordinates throughout.
 */
#include "platform/gdi/Text.h"

#include "platform/core/Rounding.h"
#include "platform/gdi/LogicalFont.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Raster.h"

#include <QPainter>
#include <QVarLengthArray>
#include <algorithm>
#include <optional>
#include <vector>

namespace velmora::gdi {

namespace {

// Falls back to the stock system font when the context's handle finds no font. Callers dereference
// the result unchecked, so that stock font has to exist.
const LogicalFont* fontOf(const DeviceContextObject& dc)
{
    const LogicalFont* font = ObjectTable::instance().find<LogicalFont>(dc.font, ObjectKind::Font);
    return font ? font : ObjectTable::instance().find<LogicalFont>(GetStockObject(SYSTEM_FONT), ObjectKind::Font);
}

// Text with its "&" prefixes taken out; `underlined` are the positions they marked.
struct PlainText {
    QString text;
    std::vector<int> underlined;
};

// "&File && x" becomes "File & x" with position 0 underlined: the first "&" marks the F, the
// doubled one leaves a plain "&".
PlainText withoutPrefixes(const QString& text, bool prefixes)
{
    PlainText plain;
    if (!prefixes || !text.contains(QLatin1Char('&'))) {
        plain.text = text;
        return plain;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) {
            plain.text += text[i];
            continue;
        }
        // A lone "&" at the very end has nothing to mark and is dropped.
        if (++i >= text.size())
            break;
        // The size before appending is the index the character is about to get, so positions refer
        // to the stripped text.
        if (text[i] != QLatin1Char('&'))
            plain.underlined.push_back(static_cast<int>(plain.text.size()));
        plain.text += text[i];
    }
    return plain;
}

struct Range {
    int start = 0;
    int length = 0;
};

// Most texts drawn are one line: its range and its placing need no allocation.
using Ranges = QVarLengthArray<Range, 1>;

// Greedy word wrap of [start, end): words stay whole, a word wider than the width gets a line
// of its own, the spaces at a break are dropped.
void wrapParagraph(const QString& text, int start, int end, const LogicalFont& font, int width,
                   Ranges& lines)
{
    int position = start;
    while (true) {
        int best = -1;
        // Extends the line word by word, measuring from its start each time. With a width that
        // holds "one two" but not "one two three", best goes 3, then 7, and the try at 13 stops
        // the scan: the line is {0, 7} and the next one {8, 5}. The "<=" lets an empty paragraph
        // through once, so a blank line still yields a range.
        for (int scan = position; scan <= end;) {
            int wordEnd = scan;
            while (wordEnd < end && text[wordEnd] != QLatin1Char(' '))
                ++wordEnd;
            // While best is -1 no word has been taken yet, so the first one is accepted however
            // wide it is. Without that test the range would get a negative length.
            if (font.advance(text.mid(position, wordEnd - position)) > width && best >= 0)
                break;
            best = wordEnd;
            if (wordEnd >= end)
                break;
            scan = wordEnd + 1;
        }
        lines.push_back({position, best - position});
        position = best;
        while (position < end && text[position] == QLatin1Char(' '))
            ++position;
        if (position >= end)
            return;
    }
}

Ranges layoutLines(const QString& text, UINT format, const LogicalFont& font, int width)
{
    Ranges lines;
    const int size = static_cast<int>(text.size());
    if (format & DT_SINGLELINE) {
        lines.push_back({0, size});
        return lines;
    }
    int start = 0;
    // Runs one step past the last character so that the final line is closed like the others.
    // "a\r\nb" gives {0, 1} and {3, 1}; an empty text gives one empty line.
    for (int i = 0; i <= size; ++i) {
        const bool end = i == size;
        if (!end && text[i] != QLatin1Char('\n') && text[i] != QLatin1Char('\r'))
            continue;
        if (format & DT_WORDBREAK)
            wrapParagraph(text, start, i, font, width, lines);
        else
            lines.push_back({start, i - start});
        // CR LF counts as one break; a CR or LF alone is a break too.
        if (!end && text[i] == QLatin1Char('\r') && i + 1 < size && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return lines;
}

// One line ready to draw. The underlined positions count from the start of this line's text, and
// width is the text's advance in the font.
struct PlacedLine {
    QString text;
    QPoint topLeft; // logical
    int width = 0;
    std::vector<int> underlined;
};
using PlacedLines = QVarLengthArray<PlacedLine, 1>;

void fillBackground(const DeviceContextObject& dc, const raster::Surface& surface, const QRect& logical,
                    const std::optional<QRect>& limit)
{
    QRect area = logical.translated(dc.viewportOrigin);
    if (limit)
        area = area.intersected(*limit);
    raster::patternBlit(dc, surface, area, raster::Pattern::solid(raster::deviceValue(surface, dc.backgroundColour)), 0xF0);
}

// Draws the lines in the text colour; `limit` (device) clips the text. On a colour surface the
// glyphs are blended from their kept coverage; text that needs the painter's own layout, and
// every line on a one-bit surface, goes through the painter.
void drawLines(const DeviceContextObject& dc, const raster::Surface& surface, const LogicalFont& font,
               const PlacedLines& lines, const std::optional<QRect>& limit)
{
    const QFontMetrics& metrics = font.metrics();
    // The ascent as the metrics give it, read once: the text metrics keep it.
    const int ascent = font.textMetrics().tmAscent;
    const int lineHeight = font.textMetrics().tmHeight;
    QRect block;
    for (const PlacedLine& line : lines)
        block |= QRect(line.topLeft, QSize(line.width, lineHeight));
    // Room for glyphs that reach outside their cells (italics, accents).
    const int spill = lineHeight;
    // Glyphs and underlines are both confined to this area. For a block of 100 x 16 with a line
    // height of 16 it is 132 x 48, before the limit narrows it.
    QRect area = block.adjusted(-spill, -spill, spill, spill).translated(dc.viewportOrigin);
    if (limit)
        area = area.intersected(*limit);
    // Lines for the painter are collected so that one paintBlended call serves them all.
    std::vector<const PlacedLine*> painted;
    for (const PlacedLine& line : lines) {
        if (line.text.isEmpty())
            continue;
        if (surface.oneBit || font.glyphRuns(line.text).isEmpty()) {
            painted.push_back(&line);
            continue;
        }
        const QPoint origin = raster::toDevice(dc, line.topLeft.x(), line.topLeft.y() + ascent);
        for (const GlyphCoverage& glyph : font.glyphCoverage(line.text))
            raster::coverageBlit(dc, surface, area, origin + glyph.topLeft, glyph.mask, dc.textColour);
    }
    if (!painted.empty()) {
        raster::paintBlended(dc, surface, area, [&](QPainter& painter) {
            painter.setFont(font.font());
            painter.setPen(toQColor(dc.textColour));
            for (const PlacedLine* line : painted) {
                // The baseline stays logical here, unlike the coverage path above, which converts
                // with toDevice.
                const QPoint baseline(line->topLeft.x(), line->topLeft.y() + ascent);
                // Runs can be present here on a one-bit surface; they are then drawn as they are,
                // and drawText serves the lines that have none.
                const QList<QGlyphRun>& runs = font.glyphRuns(line->text);
                if (runs.isEmpty())
                    painter.drawText(baseline, line->text);
                for (const QGlyphRun& run : runs)
                    painter.drawGlyphRun(baseline, run);
            }
        });
    }
    const raster::Pattern ink = raster::Pattern::solid(raster::deviceValue(surface, dc.textColour));
    for (const PlacedLine& line : lines) {
        const int baseline = line.topLeft.y() + ascent;
        for (int at : line.underlined) {
            // The underline starts where the text before the marked character ends, and is as wide
            // as that character alone. Its thickness is at least one pixel, even if the font
            // reports zero.
            const int left = line.topLeft.x() + font.advance(line.text.left(at));
            const int width = font.advance(line.text.mid(at, 1));
            const QRect underline(left, baseline + metrics.underlinePos(), width, std::max(1, metrics.lineWidth()));
            raster::patternBlit(dc, surface, underline.translated(dc.viewportOrigin).intersected(area), ink, 0xF0);
        }
    }
}

} // namespace

int DrawTextA(HDC hdc, const QString& text, RECT& rect, UINT format)
{
    return DrawTextExA(hdc, text, rect, format, nullptr);
}

int DrawTextExA(HDC hdc, const QString& text, RECT& rect, UINT format, DRAWTEXTPARAMS* params)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    const LogicalFont& font = *fontOf(*dc);
    const int leftMargin = params ? params->iLeftMargin : 0;
    const int rightMargin = params ? params->iRightMargin : 0;
    const PlainText plain = withoutPrefixes(text, !(format & DT_NOPREFIX));
    // The width between the margins, used both for wrapping and for centring.
    const int available = rect.right - rect.left - leftMargin - rightMargin;
    const Ranges ranges = layoutLines(plain.text, format, font, available);
    const int lineHeight = font.textMetrics().tmHeight;
    const int height = static_cast<int>(ranges.size()) * lineHeight;
    // Counts the text as passed in, with its "&" prefixes.
    if (params)
        params->uiLengthDrawn = static_cast<UINT>(text.size());

    PlacedLines lines;
    int widest = 0;
    int y = rect.top;
    // In a rectangle 20 high with lines of 16 the text starts 2 below the top, and the returned
    // value is 2 + 16 = 18. A rectangle lower than the line gives a start above its top.
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y = rect.top + roundHalfEven((rect.bottom - rect.top - lineHeight) / 2.0);
    for (const Range& range : ranges) {
        PlacedLine line;
        line.text = plain.text.mid(range.start, range.length);
        // Turns positions in the whole text into positions in this line; a mark on a character
        // dropped at a break disappears with it.
        for (int at : plain.underlined)
            if (at >= range.start && at < range.start + range.length)
                line.underlined.push_back(at - range.start);
        const int width = font.advance(line.text);
        line.width = width;
        widest = std::max(widest, width);
        int x = rect.left + leftMargin;
        // Centring wins when both flags are set. With a rectangle from 0 to 100, a left margin of
        // 10 and a text 40 wide, the centred x is 10 + 25 = 35 and the right-aligned x is 60.
        if (format & DT_CENTER)
            x += roundHalfEven((available - width) / 2.0);
        else if (format & DT_RIGHT)
            x = rect.right - rightMargin - width;
        line.topLeft = QPoint(x, y);
        lines.push_back(std::move(line));
        y += lineHeight;
    }
    // By now y has moved past the last line, so the difference includes the centring offset.
    const int result = ((format & DT_SINGLELINE) && (format & DT_VCENTER)) ? y - rect.top : height;
    // Measuring returns before the surface is looked up, so it needs none. The left and top edges
    // stay as given.
    if (format & DT_CALCRECT) {
        rect.right = rect.left + leftMargin + widest + rightMargin;
        rect.bottom = rect.top + height;
        return height;
    }
    const raster::Surface surface = raster::surfaceOf(*dc);
    if (!surface)
        return result;
    // Without a limit only the drawing area and the context itself bound the output.
    std::optional<QRect> limit;
    if (!(format & DT_NOCLIP))
        limit = raster::deviceRect(*dc, rect.left, rect.top, rect.right, rect.bottom);
    // All backgrounds are filled before any text, or the fill of one line would cut off glyphs
    // reaching down from the line above.
    if (dc->backgroundMode == OPAQUE)
        for (const PlacedLine& line : lines)
            fillBackground(*dc, surface, QRect(line.topLeft, QSize(line.width, lineHeight)), limit);
    drawLines(*dc, surface, font, lines, limit);
    return result;
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, const QString& text)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    const raster::Surface surface = raster::surfaceOf(*dc);
    if (!surface)
        return 0;
    const LogicalFont& font = *fontOf(*dc);
    std::optional<QRect> limit;
    if (rect && (options & ETO_CLIPPED))
        limit = raster::deviceRect(*dc, rect->left, rect->top, rect->right, rect->bottom);
    // The right and bottom edges of a RECT are exclusive, while QRect built from two points
    // includes both, hence the - 1. This fill does not depend on the background mode.
    if (rect && (options & ETO_OPAQUE))
        fillBackground(*dc, surface, QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)), {});
    const int width = font.advance(text);
    const QRect cell(QPoint(x, y), QSize(width, font.textMetrics().tmHeight));
    if (dc->backgroundMode == OPAQUE)
        fillBackground(*dc, surface, cell, limit);
    // The text goes out as a single line without underlines: "&" and line breaks get no special
    // treatment here.
    drawLines(*dc, surface, font, {PlacedLine{text, QPoint(x, y), width, {}}}, limit);
    return 1;
}

BOOL GetTextExtentPoint32A(HDC hdc, const QString& text, SIZE& size)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    // The text is measured as one line, whatever breaks it contains. When there is no context,
    // size is left untouched.
    const LogicalFont& font = *fontOf(*dc);
    size.cx = font.advance(text);
    size.cy = font.textMetrics().tmHeight;
    return 1;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA& metrics)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    metrics = fontOf(*dc)->textMetrics();
    return 1;
}

QString GetTextFaceA(HDC hdc)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    return dc ? fontOf(*dc)->faceName() : QString();
}

} // namespace velmora::gdi
