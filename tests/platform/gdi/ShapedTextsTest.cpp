/*
 * Checks that text drawn from the glyph runs kept by ShapedTexts has the same pixels as text
 * QPainter draws from the string itself, and that its advances equal those of QFontMetrics. The
 * drawing test renders each text on both paths into small images and compares them whole. The
 * width test puts thousands of different strings through one object.
 */
#include "platform/gdi/ShapedTexts.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace velmora::gdi;

namespace {

QFont fontWith(bool italic, bool underline)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

// The text drawn on white at a baseline, through the kept glyphs when there are any.
QImage drawn(const QFont& font, const QString& text, bool kept, const ShapedTexts& shaped)
{
    QImage image(160, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x40, 0x80));
    const QPointF baseline(3, 20);
    // An empty list stands for both "not asked for" and "no glyphs kept for this text"; either way
    // the string itself is drawn, so a text without runs still appears.
    const QList<QGlyphRun> runs = kept ? shaped.glyphRuns(font, text) : QList<QGlyphRun>();
    if (runs.isEmpty())
        painter.drawText(baseline, text);
    for (const QGlyphRun& run : runs)
        painter.drawGlyphRun(baseline, run);
    return image;
}

struct Case {
    const char* text;
    bool italic;
    bool underline;
    bool keepsGlyphs;
};

} // namespace

TEST(ShapedTextsTest, KeptGlyphsDrawTheSamePixelsAsThePainter)
{
    // Accented and italic texts keep their glyphs; an underlined font, a tab or an empty text
    // gives no runs.
    const Case cases[] = {
        {"2 por 3 Tabla", false, false, true},
        {"M\xc3\xa1s Colores...", false, false, true},
        {"Autom\xc3\xa1tico", true, false, true},
        {"Tahoma", false, true, false},
        {"a\tb", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QFont font = fontWith(c.italic, c.underline);
        const ShapedTexts shaped;
        EXPECT_EQ(!shaped.glyphRuns(font, text).isEmpty(), c.keepsGlyphs) << c.text;
        // Twice: the second draw comes from what the first one kept.
        for (int round = 0; round < 2; ++round)
            EXPECT_EQ(drawn(font, text, true, shaped), drawn(font, text, false, shaped)) << c.text;
    }
}

TEST(ShapedTextsTest, WidthsMatchTheMetricsAlsoPastTheLimit)
{
    const QFont font = fontWith(false, false);
    const QFontMetrics metrics(font);
    const ShapedTexts shaped;
    // The 3000 texts differ from each other, and the second call repeats a text just measured, so
    // both a first and a repeated answer are compared.
    for (int i = 0; i < 3000; ++i) {
        const QString text = QString::number(i) + QStringLiteral(" pt");
        ASSERT_EQ(shaped.advance(metrics, text), metrics.horizontalAdvance(text)) << i;
        ASSERT_EQ(shaped.advance(metrics, text), metrics.horizontalAdvance(text)) << i;
    }
}
