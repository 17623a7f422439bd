/*
 * Asks Qt for each family and weight the forms use and checks that the face it resolves to has
 * that very name and style, and not a substitute's.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <gtest/gtest.h>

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
        font.setPixelSize(11);
        font.setBold(c.bold);
        const QString what = QStringLiteral("%1%2").arg(c.family, c.bold ? " bold" : "");
        // Qt quietly substitutes another family for a missing one, and QFont::family() would only
        // echo the request, so QFontInfo is asked.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family))
            << what.toStdString() << ": install the Debian package fonts-wine";
        // The raw font names the face actually loaded.
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_EQ(raw.familyName(), QString::fromLatin1(c.family)) << what.toStdString();
        EXPECT_EQ(raw.styleName(), QString::fromLatin1(c.styleName)) << what.toStdString();
    }
    EXPECT_TRUE(QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        << "the font-name picker can offer it";
}

} // namespace
