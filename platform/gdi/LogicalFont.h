#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ShapedTexts.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <memory>

namespace velmora::gdi {

// A font made from a LOGFONTA: the Qt font that renders it and the text metrics that GDI
// reports for it. The character height (em) is lfHeight's pixels when negative; a positive
// lfHeight is the cell height (ascent + descent).
class LogicalFont : public GdiObject {
public:
    explicit LogicalFont(const LOGFONTA& logFont);

    const LOGFONTA& logFont() const { return m_logFont; }
    const QFont& font() const { return m_rendering->font; }
    const QFontMetrics& metrics() const { return m_rendering->metrics; }
    const TEXTMETRICA& textMetrics() const { return m_rendering->textMetrics; }
    // The advance width of `text`, as metrics() gives it, remembered for the next time.
    int advance(const QString& text) const { return m_rendering->shaped.advance(metrics(), text); }
    // The glyphs of `text` on a baseline at y 0, remembered; empty when drawText must lay it out.
    const QList<QGlyphRun>& glyphRuns(const QString& text) const { return m_rendering->shaped.glyphRuns(font(), text); }
    // Those glyphs' coverage masks, rasterised once.
    const std::vector<GlyphCoverage>& glyphCoverage(const QString& text) const
    {
        return m_rendering->shaped.coverage(font(), text);
    }
    // The face asked for, or the default face when none was named.
    const QString& faceName() const { return m_rendering->faceName; }

    static QString faceNameOf(const LOGFONTA& logFont);
    static void setFaceName(LOGFONTA& logFont, const QString& name);
    static QFont defaultFont();
    // A Qt font's character height in pixels at the screen's resolution.
    static int pixelSizeOf(const QFont& font);
    static LOGFONTA logFontOf(const QFont& font);

    // How a description renders: its Qt font, metrics and shaped texts. Shared by every font
    // made from the same LOGFONTA, so that a font made anew for each drawing (a menu item's, a
    // surface's) is made at once and finds its texts shaped.
    struct Rendering {
        explicit Rendering(const LOGFONTA& logFont);
        QString faceName;
        QFont font;
        QFontMetrics metrics;
        TEXTMETRICA textMetrics;
        ShapedTexts shaped;
    };

private:
    LOGFONTA m_logFont;
    std::shared_ptr<const Rendering> m_rendering;
};

} // namespace velmora::gdi
