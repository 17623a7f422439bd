#include "platform/gdi/LogicalFont.h"

#include "platform/core/Rounding.h"
#include "platform/gdi/ScreenInfo.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QFontMetricsF>
#include <algorithm>
#include <cstring>

namespace velmora::gdi {

namespace {

QFont baseFont(const LOGFONTA& logFont, const QString& face)
{
    QFont font(face);
    // Weight 0 means no preference and becomes FW_NORMAL; the clamp keeps other values within the
    // 1 to 1000 that Qt accepts.
    font.setWeight(QFont::Weight(std::clamp(logFont.lfWeight == 0 ? FW_NORMAL : logFont.lfWeight, 1, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    // GDI places characters by their advances alone.
    font.setKerning(false);
    // Text is blended from grey coverage masks, so the painter is kept from subpixel glyphs too.
    font.setStyleStrategy(logFont.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias
                                                                       : QFont::NoSubpixelAntialias);
    return font;
}

// The em height in pixels, at least 1 when worked out from a cell height. For a positive lfHeight
// the face is measured at 100 pixels and scaled: a height of 24 with a cell of 120 gives 24 * 100
// / 120 = 20. Height 0 takes the default font's size. The font comes by value, so the trial size
// never reaches the caller's copy.
int emPixels(const LOGFONTA& logFont, QFont font)
{
    if (logFont.lfHeight < 0)
        return -logFont.lfHeight;
    if (logFont.lfHeight > 0) {
        font.setPixelSize(100);
        const QFontMetricsF reference(font);
        const double cell = reference.ascent() + reference.descent();
        return std::max(1, roundHalfEven(logFont.lfHeight * 100.0 / cell));
    }
    return LogicalFont::pixelSizeOf(LogicalFont::defaultFont());
}

QFont fontFor(const LOGFONTA& logFont, const QString& face)
{
    QFont font = baseFont(logFont, face);
    font.setPixelSize(emPixels(logFont, font));
    return font;
}

// The rendering of each font description drawn lately.
std::shared_ptr<const LogicalFont::Rendering> renderingOf(const LOGFONTA& logFont)
{
    // Past this many descriptions the table starts over, so odd fonts cannot grow it without end.
    constexpr qsizetype kLimit = 64;
    static QHash<QByteArray, std::shared_ptr<const LogicalFont::Rendering>> table;
    // Fonts added or removed may render a description another way from then on.
    static const bool watching = qGuiApp
        && QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, [] { table.clear(); });
    Q_UNUSED(watching);
    // The description's bytes and the resolution, in one allocation: this runs for every font made.
    const int dpi = logicalDpi();
    // The resolution is part of the key because the metrics report it and a height of 0 may be
    // converted from points with it.
    QByteArray key(qsizetype(sizeof logFont + sizeof dpi), Qt::Uninitialized);
    std::memcpy(key.data(), &logFont, sizeof logFont);
    std::memcpy(key.data() + sizeof logFont, &dpi, sizeof dpi);
    const auto known = table.constFind(key);
    if (known != table.constEnd())
        return known.value();
    // Clearing drops just the table's references; fonts already made keep their Rendering through
    // their own shared pointer.
    if (table.size() >= kLimit)
        table.clear();
    auto rendering = std::make_shared<const LogicalFont::Rendering>(logFont);
    table.insert(key, rendering);
    return rendering;
}

} // namespace

LogicalFont::LogicalFont(const LOGFONTA& logFont)
    : GdiObject(ObjectKind::Font)
    , m_logFont(logFont)
    , m_rendering(renderingOf(logFont))
{
}

// The members are initialised in the order they are declared: the font needs faceName and the
// metrics need the font, so that order must stay.
LogicalFont::Rendering::Rendering(const LOGFONTA& logFont)
    : faceName(faceNameOf(logFont).isEmpty() ? defaultFont().family() : faceNameOf(logFont))
    , font(fontFor(logFont, faceName))
    , metrics(font)
{
    const int em = font.pixelSize();
    const int dpi = logicalDpi();
    textMetrics.tmAscent = metrics.ascent();
    textMetrics.tmDescent = metrics.descent();
    // The height is never less than the em, which keeps the internal leading from going negative:
    // 15 + 4 with an em of 16 gives height 19 and leading 3, while 11 + 3 gives 16 and 0.
    textMetrics.tmHeight = std::max(metrics.ascent() + metrics.descent(), em);
    textMetrics.tmInternalLeading = textMetrics.tmHeight - em;
    textMetrics.tmExternalLeading = std::max(0, metrics.leading());
    textMetrics.tmAveCharWidth = metrics.averageCharWidth();
    textMetrics.tmMaxCharWidth = metrics.maxWidth();
    textMetrics.tmWeight = logFont.lfWeight == 0 ? FW_NORMAL : logFont.lfWeight;
    textMetrics.tmDigitizedAspectX = dpi;
    textMetrics.tmDigitizedAspectY = dpi;
    textMetrics.tmItalic = logFont.lfItalic ? 1 : 0;
    textMetrics.tmUnderlined = logFont.lfUnderline ? 1 : 0;
    textMetrics.tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
    textMetrics.tmCharSet = logFont.lfCharSet;
}

QString LogicalFont::faceNameOf(const LOGFONTA& logFont)
{
    // The length is bounded by the field, so a name that fills it without a NUL is still read
    // correctly.
    return QString::fromLatin1(logFont.lfFaceName, static_cast<qsizetype>(strnlen(logFont.lfFaceName, LF_FACESIZE)));
}

void LogicalFont::setFaceName(LOGFONTA& logFont, const QString& name)
{
    // The field holds 31 characters and the terminating NUL; longer names are cut.
    const QByteArray bytes = name.toLatin1().left(LF_FACESIZE - 1);
    // Clearing the whole field also keeps descriptions with equal names equal byte for byte, as
    // the key in renderingOf needs.
    std::memset(logFont.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(logFont.lfFaceName, bytes.constData(), static_cast<size_t>(bytes.size()));
}

QFont LogicalFont::defaultFont()
{
    // The font windows start with (MS Sans Serif 8 once the design faces are registered), as
    // Windows' default GUI font is a dialog's.
    return QGuiApplication::font();
}

int LogicalFont::pixelSizeOf(const QFont& font)
{
    // Qt reports -1 here for a font sized in points, which is then converted: 9 points at 96 dpi
    // are 12 pixels.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return std::max(1, roundHalfEven(font.pointSizeF() * logicalDpi() / 72.0));
}

LOGFONTA LogicalFont::logFontOf(const QFont& font)
{
    LOGFONTA logFont;
    setFaceName(logFont, font.family());
    // Negative, so that emPixels takes it as the em itself and returns the same size.
    logFont.lfHeight = -pixelSizeOf(font);
    logFont.lfWeight = std::clamp(static_cast<int>(font.weight()), 1, 1000);
    logFont.lfItalic = font.italic() ? 1 : 0;
    logFont.lfUnderline = font.underline() ? 1 : 0;
    logFont.lfStrikeOut = font.strikeOut() ? 1 : 0;
    return logFont;
}

} // namespace velmora::gdi
