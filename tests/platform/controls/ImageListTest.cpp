// Image lists: pictures of one size under text keys, drawn with their transparency.
#include "platform/controls/ImageList.h"

#include <QPainter>
#include <gtest/gtest.h>

using velmora::ImageList;

namespace {

QImage filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

TEST(ImageListTest, TheFirstPictureSetsTheSizeAndOthersAreScaledToIt)
{
    ImageList list;
    // Until a picture arrives, a list built without a size reports the invalid default QSize.
    EXPECT_EQ(list.imageSize(), QSize());
    EXPECT_EQ(list.add(QStringLiteral("k1"), filled(16, 16, Qt::red)), 0);
    // The 32 by 8 picture is brought to 16 by 16, so the stored size does not keep its
    // proportions.
    EXPECT_EQ(list.add(QStringLiteral("k2"), filled(32, 8, Qt::blue)), 1);
    EXPECT_EQ(list.ImageWidth(), 16);
    EXPECT_EQ(list.ImageHeight(), 16);
    EXPECT_EQ(list.image(1).size(), QSize(16, 16));
    EXPECT_EQ(list.image(1).pixelColor(8, 8), QColor(Qt::blue));

    // A size given to the constructor wins over the first picture: 40 by 40 becomes 19 by 19.
    ImageList fixed(QSize(19, 19));
    fixed.add(QStringLiteral("a"), filled(40, 40, Qt::green));
    EXPECT_EQ(fixed.image(0).size(), QSize(19, 19));
}

TEST(ImageListTest, KeysAreUniqueAndLookedUpExactly)
{
    ImageList list;
    list.add(QStringLiteral("/ruta/a.png"), filled(4, 4, Qt::red));
    // A picture without a key is accepted and counted, but looking up the empty key still gives
    // -1.
    list.add(QString(), filled(4, 4, Qt::red));
    EXPECT_EQ(list.add(QStringLiteral("/ruta/a.png"), filled(4, 4, Qt::blue)), -1) << "a key is used once";
    EXPECT_EQ(list.add(QStringLiteral("nulo"), QImage()), -1) << "nothing to add";
    // Both refused calls leave the list as it was: one keyed and one keyless picture.
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.indexOf(QStringLiteral("/ruta/a.png")), 0);
    EXPECT_EQ(list.indexOf(QStringLiteral("/RUTA/A.PNG")), -1);
    EXPECT_EQ(list.indexOf(QString()), -1);
    EXPECT_EQ(list.key(0), QStringLiteral("/ruta/a.png"));
    // An index outside the list yields an empty key or a null image instead of failing.
    EXPECT_TRUE(list.key(7).isEmpty());
    EXPECT_TRUE(list.image(-1).isNull());
}

TEST(ImageListTest, DrawsTransparentPartsAsNothing)
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it is cleared before the single opaque pixel is
    // set.
    picture.fill(Qt::transparent);
    picture.setPixelColor(1, 1, QColor(0, 0, 255));
    ImageList list;
    list.add(QStringLiteral("p"), picture);

    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(QColor(255, 0, 0));
    QPainter painter(&canvas);
    list.draw(painter, 0, 3, 3);
    list.draw(painter, 5, 0, 0); // out of range: nothing
    painter.end();
    // Drawn at (3, 3), the picture's blue pixel (1, 1) lands on (4, 4), while its transparent
    // corner leaves the canvas red at (3, 3).
    EXPECT_EQ(canvas.pixelColor(4, 4), QColor(0, 0, 255));
    EXPECT_EQ(canvas.pixelColor(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(canvas.pixelColor(0, 0), QColor(255, 0, 0));
}

} // namespace
