/*
 * Takes a bag of named values through writing, its text form and reading back. WriteProperty adds
 * an entry unless the value equals the default given; save and load carry the entries through a
 * file, while setContents takes the text directly, which lets a test feed in malformed lines.
 * ReadProperty gives the caller's default for a missing name, but an invalid variant for a value
 * that is there and cannot be read.
 */
#include "platform/controls/FontObject.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/PropertyBag.h"
#include "platform/gdi/Objects.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

using Picture = std::shared_ptr<PictureObject>;

// Converts to the format of the source image, because QImage compares unequal when the formats
// differ.
QImage pixelsOf(const Picture& picture)
{
    return gdi::imageFromBitmap(gdi::HBITMAP(picture->handle())).convertToFormat(QImage::Format_RGB32);
}

TEST(PropertyBag, EveryKindOfValueComesBackFromTheFile)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0x00, 0xFF));
    // One odd pixel in the upper row shows a vertical flip, which would move it to (1, 1), and its
    // unequal components show red and blue swapped.
    image.setPixel(1, 0, qRgb(10, 20, 30));
    StoredFont font;
    font.name = QStringLiteral("Tahoma");
    font.size = 8.25;
    font.weight = 700;
    font.italic = true;
    font.charset = 238;

    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Flag"), true);
    bag.WriteProperty(QStringLiteral("Count"), 19);
    bag.WriteProperty(QStringLiteral("Colour"), static_cast<qint64>(0xFF00FF));
    bag.WriteProperty(QStringLiteral("Size"), 8.25);
    bag.WriteProperty(QStringLiteral("Text"), QStringLiteral("Edición \"uno\"\tdos\\"));
    bag.WriteProperty(QStringLiteral("Bytes"), QByteArray("\x00\x01\xFFabc", 6));
    bag.WriteProperty(QStringLiteral("Picture"), QVariant::fromValue(PictureObject::fromImage(image)));
    bag.WriteProperty(QStringLiteral("Font"), QVariant::fromValue(font));

    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("control.props"));
    ASSERT_TRUE(bag.save(path));
    PropertyBag read;
    ASSERT_TRUE(read.load(path));
    EXPECT_EQ(read.names(), (QStringList{QStringLiteral("Flag"), QStringLiteral("Count"), QStringLiteral("Colour"),
                                         QStringLiteral("Size"), QStringLiteral("Text"), QStringLiteral("Bytes"),
                                         QStringLiteral("Picture"), QStringLiteral("Font")}));
    // A true flag comes back as the number -1, not 1, so code that reads it as a number should
    // test for nonzero.
    EXPECT_EQ(read.ReadProperty(QStringLiteral("Flag")).toLongLong(), -1);
    EXPECT_EQ(read.ReadProperty(QStringLiteral("Count")).toLongLong(), 19);
    EXPECT_EQ(read.ReadProperty(QStringLiteral("Colour")).toUInt(), 0xFF00FFu);
    EXPECT_EQ(read.ReadProperty(QStringLiteral("Size")).toDouble(), 8.25);
    EXPECT_EQ(read.ReadProperty(QStringLiteral("Text")).toString(), QStringLiteral("Edición \"uno\"\tdos\\"));
    EXPECT_EQ(read.ReadProperty(QStringLiteral("Bytes")).toByteArray(), QByteArray("\x00\x01\xFFabc", 6));
    const Picture picture = read.ReadProperty(QStringLiteral("Picture")).value<Picture>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->type(), PictureObject::Bitmap);
    EXPECT_EQ(pixelsOf(picture), image);
    EXPECT_TRUE(read.ReadProperty(QStringLiteral("Font")).value<StoredFont>() == font);
    EXPECT_EQ(read.Contents(), bag.Contents()) << "written again, the same text";
}

TEST(PropertyBag, ValuesEqualToTheirDefaultsAreLeftOut)
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("SelectDisabled"), true, true);
    bag.WriteProperty(QStringLiteral("BitmapSize"), 16, 16);
    // A 64-bit zero equals an int zero here: the comparison goes by value, not by type.
    bag.WriteProperty(QStringLiteral("Mask"), static_cast<qint64>(0), 0);
    bag.WriteProperty(QStringLiteral("Key"), QStringLiteral("#2"), QStringLiteral("#2"));
    // An empty picture is left out even with no default given, whereas Count below is written as
    // 0: giving no default is not the same as a default of 0.
    bag.WriteProperty(QStringLiteral("Bmp"), QVariant::fromValue(Picture()));
    bag.WriteProperty(QStringLiteral("Look"), 1, 0);
    bag.WriteProperty(QStringLiteral("Count"), 0);
    EXPECT_EQ(bag.names(), (QStringList{QStringLiteral("Look"), QStringLiteral("Count")}));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("BitmapSize"), 16).toInt(), 16) << "a missing value reads as its default";
}

TEST(PropertyBag, AValueThatCannotBeReadFailsAloneAndTheFirstOfTwoNamesCounts)
{
    PropertyBag bag;
    // Four entries are broken in different ways: characters trailing a number, a missing closing
    // quote, an unknown kind, and data that gives no picture. The line without an equals sign is
    // passed over, and Last shows that parsing goes on to the end.
    bag.setContents("# a comment\n"
                    "Good = int 5\n"
                    "Number = int 12x\n"
                    "Text = str \"unterminated\n"
                    "Odd = kind 3\n"
                    "Picture = picture\n"
                    "    bm90IGEgcGljdHVyZQ==\n"
                    "Twice = str \"first\"\n"
                    "Twice = str \"second\"\n"
                    "not a property line\n"
                    "Last = num 2.5\n");
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Good")).toLongLong(), 5);
    // The default 7 is passed to show that it does not stand in for a value that is present but
    // broken.
    for (const char* broken : {"Number", "Text", "Odd", "Picture"})
        EXPECT_FALSE(bag.ReadProperty(QString::fromLatin1(broken), 7).isValid()) << broken;
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Twice")).toString(), QStringLiteral("first"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Last")).toDouble(), 2.5);
}

TEST(PropertyBag, AFileThatCannotBeReadChangesNothing)
{
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("Kept"), 1);
    EXPECT_FALSE(bag.load(QStringLiteral("/nonexistent/control.props")));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Kept")).toInt(), 1);
}

TEST(PropertyBag, AStoredFontIsAppliedWhole)
{
    StoredFont stored{QStringLiteral("MS Sans Serif"), 9.75, 700, true, true, true, 2};
    FontObject font;
    // Reading the font back into a StoredFont shows a field that was not carried over; weight 700
    // also has to make bold() true.
    stored.applyTo(font);
    EXPECT_TRUE(StoredFont::of(font) == stored);
    EXPECT_TRUE(font.bold());
}

} // namespace
