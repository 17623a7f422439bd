// File icons from the icon theme, by the type of each file.
#include "platform/shell/FileIcons.h"
#include "tests/support/Prerequisites.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using velmora::fileTypeIcon;

namespace {

class FileIconsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A non-empty answer skips each test of this fixture and is shown as the reason.
        const std::string missing = missingIconTheme(QStringLiteral("Adwaita"), "adwaita-icon-theme");
        if (!missing.empty())
            GTEST_SKIP() << missing;
    }

    // The local QFile closes on return, which flushes the bytes, so the path can go straight to
    // fileTypeIcon.
    QString write(const QString& name, const QByteArray& contents)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed open is
        // recorded and the test goes on.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }

    QString writePng(const QString& name)
    {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // One pixel with alpha above 0 is enough. A null image has width and height 0, so it gives
    // false.
    static bool hasVisiblePixels(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y).alpha() > 0)
                    return true;
            }
        }
        return false;
    }

    QTemporaryDir folder;
};

TEST_F(FileIconsTest, EachTypeHasItsOwnSixteenPixelIcon)
{
    const QImage text = fileTypeIcon(write(QStringLiteral("nota.txt"), "hola\n"));
    const QImage picture = fileTypeIcon(writePng(QStringLiteral("foto.png")));
    const QImage archive = fileTypeIcon(write(QStringLiteral("datos.zip"), QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0')));
    for (const QImage& icon : {text, picture, archive}) {
        EXPECT_EQ(icon.size(), QSize(16, 16));
        EXPECT_TRUE(hasVisiblePixels(icon));
    }
    // QImage compares by content, so these fail if two types end up with the same generic picture.
    EXPECT_NE(text, picture);
    EXPECT_NE(text, archive);
    EXPECT_NE(picture, archive);
}

TEST_F(FileIconsTest, FilesOfOneTypeShareTheIcon)
{
    EXPECT_EQ(fileTypeIcon(write(QStringLiteral("uno.txt"), "uno")), fileTypeIcon(write(QStringLiteral("dos.txt"), "dos")));
}

TEST_F(FileIconsTest, UnknownTypesAndMissingFilesStillGetAnIcon)
{
    // The length is given because the contents hold a zero byte: read as a C string they would end
    // after four of the six bytes.
    const QImage unknown = fileTypeIcon(write(QStringLiteral("sin-tipo"), QByteArray("\x01\x02\xff\xfe\x00\x07", 6)));
    const QImage missing = fileTypeIcon(folder.filePath(QStringLiteral("no-existe.dat")));
    EXPECT_TRUE(hasVisiblePixels(unknown));
    EXPECT_TRUE(hasVisiblePixels(missing));
}

TEST_F(FileIconsTest, LargerSizesAreDrawnAtThatSize)
{
    // Without the second argument the icons above are 16 pixels wide and high.
    const QImage large = fileTypeIcon(write(QStringLiteral("nota.txt"), "hola\n"), 32);
    EXPECT_EQ(large.size(), QSize(32, 32));
    EXPECT_TRUE(hasVisiblePixels(large));
}

} // namespace
