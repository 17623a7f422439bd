// Emoticons come from the picture files of one folder, keyed by full path.
#include "composer/Emoticons.h"
#include "platform/controls/ImageList.h"
#include "tests/platform/editing/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using velmora::ImageList;
using velmora::emoticonText;
using velmora::loadEmoticons;

namespace {

// The tests fill temporary folders, load them into an image list and compare the keys in index
// order, so both the choice of files and their order are checked.
QStringList keysOf(const ImageList& list)
{
    QStringList keys;
    for (int i = 0; i < list.count(); ++i)
        keys.append(list.key(i));
    return keys;
}

TEST(EmoticonsTest, OnePicturePerPictureFileKeyedByFullPath)
{
    QTemporaryDir dir;
    QImage picture(19, 19, QImage::Format_ARGB32);
    picture.fill(Qt::yellow);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("risa.png"))));
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("beso.bmp"))));
    // This and the next two are decoys: a hidden picture, a text file and a directory with a
    // picture's suffix. None may become an emoticon.
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral(".oculto.png"))));
    QFile text(dir.filePath(QStringLiteral("leeme.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no es una imagen");
    text.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.png")));

    const QString folder = dir.path() + QStringLiteral("/");
    ImageList first;
    loadEmoticons(first, folder);
    // The files were saved as risa, then beso; the keys come out sorted by name, which keeps an
    // index on the same picture from run to run.
    const QStringList expected = {folder + QStringLiteral("beso.bmp"), folder + QStringLiteral("risa.png")};
    EXPECT_EQ(keysOf(first), expected);
    EXPECT_EQ(first.imageSize(), QSize(19, 19));

    ImageList second;
    loadEmoticons(second, folder);
    EXPECT_EQ(keysOf(second), keysOf(first)) << "the same keys on every run";
}

TEST(EmoticonsTest, AMissingFolderGivesNoEmoticons)
{
    QTemporaryDir dir;
    ImageList list;
    // The parent exists but this folder was not created, so loading must leave the list empty.
    loadEmoticons(list, dir.filePath(QStringLiteral("Smyles/")));
    EXPECT_EQ(list.count(), 0);
}

} // namespace

TEST(EmoticonsTest, AnEmoticonStandsForItsFaceInText)
{
    const struct {
        const char* path;
        const char* text;
    } cases[] = {
        {"/programa/Smyles/sonrisa.png", ":-)"},
        {"/programa/Smyles/Guino.PNG", ";-)"},
        {"/programa/Smyles/gato feliz.gif", "(gato feliz)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(emoticonText(QString::fromUtf8(c.path)), QString::fromUtf8(c.text)) << c.path;
}
