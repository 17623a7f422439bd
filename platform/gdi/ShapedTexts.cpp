/*
 * Measures, shapes and rasterises strings in stages, each run at most once for an entry while it
 * stays cached. Entries are keyed by text alone, so one instance must be used with a single font
 * and its matching metrics. Coverage builds on the glyph runs, while the width is filled
 * independently.
 */
#include "platform/gdi/ShapedTexts.h"

#include <QTextLayout>
#include <algorithm>

namespace velmora::gdi {

namespace {

bool needsPainterLayout(const QFont& font, const QString& text)
{
    return font.underline() || font.strikeOut() || font.overline()
        || std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

} // namespace

ShapedTexts::Shaped& ShapedTexts::entry(const QString& text) const
{
    // The lookup comes before the size check, so a hit in a full cache clears nothing. A new text
    // may clear or rehash the table, which ends references handed out earlier.
    const auto found = m_texts.find(text);
    if (found != m_texts.end())
        return *found;
    if (m_texts.size() >= kLimit)
        m_texts.clear();
    return m_texts[text];
}

int ShapedTexts::advance(const QFontMetrics& metrics, const QString& text) const
{
    Shaped& shaped = entry(text);
    if (shaped.width < 0)
        shaped.width = metrics.horizontalAdvance(text);
    return shaped.width;
}

const QList<QGlyphRun>& ShapedTexts::glyphRuns(const QFont& font, const QString& text) const
{
    return laidOut(font, text).runs;
}

ShapedTexts::Shaped& ShapedTexts::laidOut(const QFont& font, const QString& text) const
{
    Shaped& shaped = entry(text);
    if (shaped.laidOut)
        return shaped;
    // Set before the early returns, so a text that yields no runs is not tried again.
    shaped.laidOut = true;
    if (text.isEmpty() || needsPainterLayout(font, text))
        return shaped;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return shaped;
    // The layout puts the baseline at the line's ascent; the runs are wanted on y 0.
    const qreal ascent = line.ascent();
    shaped.runs = layout.glyphRuns();
    for (QGlyphRun& run : shaped.runs) {
        // With an ascent of 12, a glyph at y 12 moves to y 0.
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions)
            position.ry() -= ascent;
        run.setPositions(positions);
    }
    return shaped;
}

const std::vector<GlyphCoverage>& ShapedTexts::coverage(const QFont& font, const QString& text) const
{
    Shaped& shaped = laidOut(font, text);
    if (!shaped.rasterised) {
        shaped.rasterised = true;
        shaped.glyphs = coverageOf(shaped.runs);
    }
    return shaped.glyphs;
}

} // namespace velmora::gdi
