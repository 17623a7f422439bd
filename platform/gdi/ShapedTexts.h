#pragma once

#include "platform/gdi/GlyphCoverage.h"

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

namespace velmora::gdi {

// Strings of one font, kept once shaped: the same short labels are measured and drawn again on
// every redraw, and each measure or draw would shape the whole string anew.
class ShapedTexts {
public:
    // The advance width of `text`, as `metrics` gives it.
    int advance(const QFontMetrics& metrics, const QString& text) const;
    // The glyphs of `text` in `font` placed on a baseline at y 0 from x 0; empty when the text
    // needs the painter's own layout (control characters, or decorations drawn with the text).
    const QList<QGlyphRun>& glyphRuns(const QFont& font, const QString& text) const;
    // The coverage of those glyphs, rasterised once; empty with them.
    const std::vector<GlyphCoverage>& coverage(const QFont& font, const QString& text) const;

private:
    struct Shaped {
        int width = -1;
        bool laidOut = false;
        QList<QGlyphRun> runs;
        bool rasterised = false;
        std::vector<GlyphCoverage> glyphs;
    };
    Shaped& entry(const QString& text) const;
    // The text's entry with its glyphs shaped.
    Shaped& laidOut(const QFont& font, const QString& text) const;

    // Past this many strings the cache starts over, so odd texts cannot grow it without end.
    static constexpr qsizetype kLimit = 1024;
    mutable QHash<QString, Shaped> m_texts;
};

} // namespace velmora::gdi
