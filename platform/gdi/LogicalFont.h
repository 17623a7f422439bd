#pragma once

#include "platform/gdi/GdiObject.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace velmora::gdi {

// A font made from a LOGFONTA: the Qt font that renders it and the text metrics that GDI
// reports for it. The character height (em) is lfHeight's pixels when negative; a positive
// lfHeight is the cell height (ascent + descent).
class LogicalFont : public GdiObject {
public:
    explicit LogicalFont(const LOGFONTA& logFont);

    const LOGFONTA& logFont() const { return m_logFont; }
    const QFont& font() const { return m_font; }
    const QFontMetrics& metrics() const { return m_metrics; }
    const TEXTMETRICA& textMetrics() const { return m_textMetrics; }
    // The face asked for, or the default face when none was named.
    const QString& faceName() const { return m_faceName; }

    static QString faceNameOf(const LOGFONTA& logFont);
    static void setFaceName(LOGFONTA& logFont, const QString& name);
    static QFont defaultFont();
    // A Qt font's character height in pixels at the screen's resolution.
    static int pixelSizeOf(const QFont& font);
    static LOGFONTA logFontOf(const QFont& font);

private:
    LOGFONTA m_logFont;
    QString m_faceName;
    QFont m_font;
    QFontMetrics m_metrics;
    TEXTMETRICA m_textMetrics;
};

} // namespace velmora::gdi
