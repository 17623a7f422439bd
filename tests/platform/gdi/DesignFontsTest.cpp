/*
 * Checks that Tahoma and MS Sans Serif are found under their own names, have the expected cell
 * sizes and are drawn crisp at small sizes. The first tests ask Qt what a font request resolved to
 * and what it measures. The last one draws a caption twice, through the GDI layer into an image
 * and through a QLabel grabbed to an image, and reduces each picture to its set of colours: black
 * and white alone mean no smoothing, further shades mean smoothed edges. The faces must be
 * registered before the tests run, since nothing here loads them.
 */
#include "platform/gdi/Gdi.h"
#include "platform/gdi/LogicalFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QRawFont>
#include <QSet>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::gdi;

namespace {

// The test executables register the faces at start as the program does.
struct Asked {
    const char* family;
    bool bold;
    const char* styleName;
};

TEST(DesignFonts, TheNamesTheFormsAskForResolveToFacesOfThoseNames)
{
    const Asked cases[] = {
        {"Tahoma", false, "Regular"},
        {"Tahoma", true, "Bold"},
        {"MS Sans Serif", false, "Medium"},
    };
    for (const Asked& c : cases) {
        QFont font(QString::fromLatin1(c.family));
        // 11 pixels stand for 8 points at 96 DPI: 8 * 96 / 72 = 10.67, rounded.
        font.setPixelSize(11);
        font.setBold(c.bold);
        const QString what = QStringLiteral("%1%2").arg(c.family, c.bold ? " bold" : "");
        // QFontInfo tells the family the request was matched to, not the one asked for, so a
        // substitute face shows up here.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family))
            << what.toStdString() << ": install the Debian package fonts-wine";
        // The raw font gives the names of the matched face itself, so the style name tells a real
        // bold face from a regular one thickened to look bold.
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_EQ(raw.familyName(), QString::fromLatin1(c.family)) << what.toStdString();
        EXPECT_EQ(raw.styleName(), QString::fromLatin1(c.styleName)) << what.toStdString();
    }
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        << "the font-name picker can offer it";
}

TEST(DesignFonts, WindowsStartWithTheFormsFontMsSansSerif8)
{
    const QFont font = QApplication::font();
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("MS Sans Serif"));
    // pointSizeF() gives -1 for a font sized in pixels, so this also requires the default to be
    // set in points.
    EXPECT_EQ(font.pointSizeF(), 8.0);
    QLabel label(QStringLiteral("Para:"));
    EXPECT_EQ(QFontInfo(label.font()).family(), QStringLiteral("MS Sans Serif"));
}

TEST(DesignFonts, MsSansSerifComesInTheCellsWindowsGaveItsPointSizes)
{
    // 8, 10 and 12 points at 96 DPI: characters 11, 13 and 16 pixels high, in cells of 13, 16
    // and 20 with the leading above them.
    const struct {
        // height() is ascent plus descent, so these rows leave 2, 3 and 4 pixels below the
        // baseline.
        int points, ascent, height;
    } cases[] = {{8, 11, 13}, {10, 13, 16}, {12, 16, 20}};
    for (const auto& c : cases) {
        const QFontMetrics metrics(QFont(QStringLiteral("MS Sans Serif"), c.points));
        EXPECT_EQ(metrics.ascent(), c.ascent) << c.points << " pt";
        EXPECT_EQ(metrics.height(), c.height) << c.points << " pt";
    }
}

// The colours of black text drawn on white: only those two where nothing is smoothed.
QSet<QRgb> coloursOf(const QImage& image)
{
    QSet<QRgb> colours;
    // The top byte is forced to 0xFF so that entries compare equal to the opaque values qRgb()
    // makes.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) | 0xFF000000u);
    return colours;
}

// A caption as the menus draw it (DrawText on a device context) and as a label or a toolbar
// draws it (Qt's painter on a widget).
QImage drawnThroughGdi(const char* family, bool bold, int points)
{
    QImage image(240, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    const gdi::HDC dc = gdi::createImageDC(&image);
    LOGFONTA logFont;
    // A negative height asks for the height of the characters, not of the cell. Adding 36, half of
    // 72, rounds to the nearest pixel: 8 points give 804 / 72 = 11, 12 give 1188 / 72 = 16 and 16
    // give 1572 / 72 = 21.
    logFont.lfHeight = -(points * 96 + 36) / 72;
    logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    gdi::LogicalFont::setFaceName(logFont, QString::fromLatin1(family));
    const gdi::HFONT font = gdi::CreateFontIndirectA(logFont);
    const gdi::HFONT previous = gdi::SelectObject(dc, font);
    gdi::SetBkMode(dc, TRANSPARENT);
    gdi::SetTextColor(dc, 0);
    RECT area{4, 4, 236, 56};
    gdi::DrawTextA(dc, QStringLiteral("Configurar Impresora"), area, DT_SINGLELINE);
    // The font must leave the context before it is deleted, as GDI does not allow deleting an
    // object that is still selected.
    gdi::SelectObject(dc, previous);
    gdi::DeleteObject(font);
    gdi::ReleaseDC(dc);
    return image;
}

QImage drawnByALabel(const char* family, bool bold, int points)
{
    QLabel label(QStringLiteral("Configurar Impresora"));
    QFont font(QString::fromLatin1(family), points);
    font.setBold(bold);
    label.setFont(font);
    label.setStyleSheet(QStringLiteral("background: white; color: black"));
    label.resize(240, 60);
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(DesignFonts, CaptionsInTheDesignFacesAreDrawnWithoutSmoothingAtTheSizesOfTheirTime)
{
    const struct {
        const char* family;
        bool bold;
        int points;
        bool smoothed;
    } cases[] = {
        {"Tahoma", false, 8, false},         {"Tahoma", true, 8, false},
        {"MS Sans Serif", false, 8, false},  {"MS Sans Serif", true, 8, false},
        {"Tahoma", false, 12, false},        // 16 pixels: the largest its table keeps crisp
        {"Tahoma", false, 16, true},         // the font-name picker's size: smoothed, as then
        {"DejaVu Sans", false, 8, true},     // any other face as the desktop draws it
    };
    for (const auto& c : cases) {
        for (const auto& [way, image] : {std::pair{"DrawText", drawnThroughGdi(c.family, c.bold, c.points)},
                                         std::pair{"a label", drawnByALabel(c.family, c.bold, c.points)}}) {
            const QSet<QRgb> colours = coloursOf(image);
            const std::string what = std::string(c.family) + (c.bold ? " bold " : " ") + std::to_string(c.points)
                                     + " pt through " + way;
            // Full black is required of smoothed text too, so a picture with nothing but grey
            // edges fails.
            EXPECT_TRUE(colours.contains(qRgb(0, 0, 0))) << what << ": the caption is drawn";
            if (c.smoothed)
                EXPECT_GT(colours.size(), 2) << what;
            else
                EXPECT_EQ(colours, (QSet<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)})) << what;
        }
    }
}

} // namespace
