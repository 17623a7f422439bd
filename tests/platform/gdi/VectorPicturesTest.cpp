/*
 * Checks that SVG data becomes a picture handle that reports its size, plays scaled into a
 * rectangle and can be deleted. Data that is not SVG gives a null handle.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

namespace velmora::gdi {
namespace {

using VectorPicturesTest = GdiTest;

const QByteArray kRedSquare = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                              "<rect width='10' height='10' fill='#ff0000'/></svg>";

TEST_F(VectorPicturesTest, APictureIsScaledIntoTheRectangle)
{
    const HENHMETAFILE picture = createVectorPicture(kRedSquare);
    ASSERT_TRUE(picture);
    EXPECT_EQ(vectorPictureSize(picture), QSizeF(10, 10));
    Canvas canvas(8, 8, 0xFFFFFF);
    ASSERT_TRUE(PlayEnhMetaFile(canvas.dc(), picture, RECT{2, 2, 6, 6}));
    // The 10 by 10 picture shrinks to columns and rows 2 to 5, which makes 4 * 4 = 16 red pixels.
    EXPECT_EQ(canvas.count(0x0000FF), 16);
    EXPECT_EQ(canvas.at(2, 2), 0x0000FFu);
    EXPECT_EQ(canvas.at(5, 5), 0x0000FFu);
    EXPECT_EQ(canvas.at(6, 6), 0xFFFFFFu);
    EXPECT_TRUE(DeleteEnhMetaFile(picture));
    // The handle is dead after deletion, and playing it fails instead of drawing.
    EXPECT_FALSE(PlayEnhMetaFile(canvas.dc(), picture, RECT{0, 0, 8, 8}));
}

TEST_F(VectorPicturesTest, DataThatIsNotSvgGivesNoPicture)
{
    EXPECT_FALSE(createVectorPicture("not a picture"));
    EXPECT_TRUE(vectorPictureSize({}).isEmpty());
}

} // namespace
} // namespace velmora::gdi
