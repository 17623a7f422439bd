/*
 * Checks that picture objects take over gdi handles or images, report their kind and give their
 * size in himetric, 2540 to the inch. Pictures come straight from a handle or through load, which
 * has to tell the kind from the file. Sizes depend on a dpi set outside the objects, so the
 * fixture fixes it at 96 before a test body and passes 0 afterwards. It also compares the counts
 * of live gdi objects around the body, so that a leaked handle fails the test that leaked it.
 */
#include "platform/controls/PictureObject.h"
#include "platform/core/Twips.h"
#include "platform/gdi/Gdi.h"

#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

class PictureObjectTest : public ::testing::Test {
protected:
    void SetUp() override { setLogicalDpiForTests(96); }
    void TearDown() override
    {
        setLogicalDpiForTests(0);
        EXPECT_TRUE(gdi::liveObjectCounts() == m_before) << gdi::liveObjectCounts().toString().toStdString();
    }

private:
    // Taken while the fixture is built, before the test body. TearDown runs after the body's
    // locals are gone, so pictures held there have already given back their handles.
    gdi::LiveObjectCounts m_before = gdi::liveObjectCounts();
};

QImage redImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(255, 0, 0));
    return image;
}

TEST_F(PictureObjectTest, HimetricConvertsAtTheScreensTwipsPerPixel)
{
    // 16 * 2540 / 96 = 423.3, kept as 423. Going back, 423 * 96 / 2540 = 15.99, so it takes
    // rounding, not truncation, to restore 16.
    EXPECT_EQ(pixelsToHimetric(16), 423);
    EXPECT_EQ(himetricToPixels(423), 16);
    EXPECT_EQ(himetricToPixels(2540), 96);
    setLogicalDpiForTests(120);
    EXPECT_EQ(himetricToPixels(2540), 120);
    EXPECT_EQ(pixelsToHimetric(120), 2540);
}

TEST_F(PictureObjectTest, APictureOwnsItsBitmap)
{
    const int bitmaps = gdi::liveObjectCounts()[gdi::ObjectKind::Bitmap];
    auto picture = PictureObject::fromBitmap(gdi::CreateCompatibleBitmap({}, 16, 8));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->type(), PictureObject::Bitmap);
    EXPECT_EQ(picture->width(), 423);
    EXPECT_EQ(picture->height(), pixelsToHimetric(8));
    EXPECT_EQ(gdi::liveObjectCounts()[gdi::ObjectKind::Bitmap], bitmaps + 1);
    picture.reset();
    EXPECT_EQ(gdi::liveObjectCounts()[gdi::ObjectKind::Bitmap], bitmaps);
}

TEST_F(PictureObjectTest, IconAndVectorPicturesKnowTheirKindAndSize)
{
    const auto icon = PictureObject::fromIcon(gdi::createIconFromImage(redImage(19, 19)));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->type(), PictureObject::Icon);
    EXPECT_EQ(himetricToPixels(icon->width()), 19);
    const auto vector = PictureObject::fromVectorPicture(
        gdi::createVectorPicture("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='20'/>"));
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector->type(), PictureObject::EnhancedMetafile);
    // At 96 dpi 10 pixels are 264.6 and 20 pixels 529.2 himetric, each rounded to the nearest.
    EXPECT_EQ(vector->width(), 265);
    EXPECT_EQ(vector->height(), 529);
}

TEST_F(PictureObjectTest, NoHandleGivesNoPicture)
{
    EXPECT_FALSE(PictureObject::fromBitmap({}));
    EXPECT_FALSE(PictureObject::fromIcon({}));
    EXPECT_FALSE(PictureObject::fromVectorPicture({}));
    EXPECT_FALSE(PictureObject::fromImage(QImage()));
}

TEST_F(PictureObjectTest, LoadTellsPictureFilesApartByKind)
{
    QTemporaryDir folder;
    ASSERT_TRUE(redImage(5, 4).save(folder.filePath(QStringLiteral("red.bmp"))));
    QFile svg(folder.filePath(QStringLiteral("shape.svg")));
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' height='8'/></svg>");
    // Closing flushes the text to disk; load opens the file by its path and could otherwise find
    // it incomplete.
    svg.close();
    const auto bitmap = PictureObject::load(folder.filePath(QStringLiteral("red.bmp")));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->type(), PictureObject::Bitmap);
    EXPECT_EQ(himetricToPixels(bitmap->width()), 5);
    const auto vector = PictureObject::load(folder.filePath(QStringLiteral("shape.svg")));
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector->type(), PictureObject::EnhancedMetafile);
    EXPECT_FALSE(PictureObject::load(folder.filePath(QStringLiteral("missing.png"))));
    EXPECT_FALSE(PictureObject::load(folder.filePath(QStringLiteral("missing.svg"))));
    // Writing an .ico needs Qt's plugin, so its absence is reported here and not as a failed save
    // below.
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("ico")) << "Qt's icon image plugin is missing";
    ASSERT_TRUE(redImage(16, 16).save(folder.filePath(QStringLiteral("red.ico"))));
    const auto icon = PictureObject::load(folder.filePath(QStringLiteral("red.ico")));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->type(), PictureObject::Icon);
}

} // namespace
} // namespace velmora
