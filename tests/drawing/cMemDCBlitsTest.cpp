/*
 * Checks the pixels that cMemDC's copying and painting methods leave behind. Small images written
 * as rows of characters become surfaces or pictures, are copied onto a context or another surface,
 * and the result is read back as text, so one string comparison covers every pixel of the area,
 * including those that must stay untouched. The fixture pins the resolution and the two 3-D
 * colours the expected pictures rely on. It also compares the live drawing objects before and
 * after each test, so every handle made here has to be deleted or handed to an owner.
 */
#include "tests/drawing/DrawingTestSupport.h"

#include <QImage>
#include <array>

namespace velmora {
namespace {

using gdi::ObjectKind;
using BlitsTest = MemDCTest;

// Red is the lowest byte here, so 0x0000FF is the same colour as qRgb(255, 0, 0) in imageOf.
constexpr ColorValue kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00, kBlack = 0x000000, kMagenta = 0xFF00FF;

// A colour outside this legend is shown as '?', so a blended or wrong pixel fails the comparison.
std::string drawn(gdi::HDC dc, int width, int height)
{
    return picture(dc, width, height,
                   {{kWhite, '.'}, {kRed, '#'}, {kGreen, 'g'}, {kBlack, 'k'}, {kMagenta, 'm'}, {kShadow, 's'}, {kHighlight, 'h'}});
}

// The first row sets the width, and every other row must be as long. A space is fully transparent.
// Characters without a case become white: that is how '.' works, but g, s and h, which drawn()
// prints, would be white here too.
QImage imageOf(std::initializer_list<const char*> rows)
{
    const int height = static_cast<int>(rows.size());
    const int width = static_cast<int>(std::strlen(*rows.begin()));
    QImage image(width, height, QImage::Format_ARGB32);
    int y = 0;
    for (const char* row : rows) {
        for (int x = 0; x < width; ++x) {
            switch (row[x]) {
            case '#': image.setPixel(x, y, qRgb(255, 0, 0)); break;
            case 'k': image.setPixel(x, y, qRgb(0, 0, 0)); break;
            case 'm': image.setPixel(x, y, qRgb(255, 0, 255)); break;
            case ' ': image.setPixel(x, y, qRgba(0, 0, 0, 0)); break;
            default: image.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
        ++y;
    }
    return image;
}

// A surface holding the image.
struct ImageSurface : cMemDC {
    // The sizes are passed in full because PaintBitmap copies nothing at width 0. The pixels are
    // in the surface after the call, so the bitmap can be deleted at once.
    explicit ImageSurface(const QImage& image)
    {
        Init(image.width(), image.height());
        const gdi::HBITMAP bitmap = gdi::createBitmapFromImage(image);
        PaintBitmap(bitmap, 0, 0, image.width(), image.height());
        gdi::DeleteObject(bitmap);
    }
};

TEST_F(BlitsTest, CopiesGoToTheParentByDefaultAtTheSurfacesSize)
{
    Context parent(4, 3, kWhite);
    cMemDC surface;
    surface.Init(2, 2, parent.dc());
    surface.Cls(kRed);
    surface.BitBlt();
    // An empty handle also means the parent. This single pixel lands at column 3, row 2, apart
    // from the 2 x 2 block of the call before.
    surface.BitBlt({}, 3, 2, 1, 1);
    EXPECT_EQ(drawn(parent.dc(), 4, 3), "##..\n##..\n...#\n");
}

TEST_F(BlitsTest, LoadBltReadsFromTheParentByDefault)
{
    Context parent(3, 2, kGreen);
    cMemDC surface;
    surface.Init(2, 2, parent.dc());
    surface.Cls(kWhite);
    // The last pair is the place on the surface: the copy starts at column 1, so column 0 stays
    // white and the part beyond column 1 is lost.
    surface.LoadBlt({}, 0, 0, 1, 0);
    EXPECT_EQ(drawn(surface.hdc(), 2, 2), ".g\n.g\n");
}

TEST_F(BlitsTest, StretchBltTakesTheSurfacesSizeForEveryZero)
{
    Context dest(4, 4, kWhite);
    ImageSurface surface(imageOf({"#k", "k#"}));
    // The source size is left at zero and becomes 2 x 2, so each pixel grows into a 2 x 2 block.
    surface.StretchBlt(dest.dc(), 0, 0, 4, 4);
    EXPECT_EQ(drawn(dest.dc(), 4, 4), "##kk\n##kk\nkk##\nkk##\n");
}

TEST_F(BlitsTest, TransBltLeavesMagentaOut)
{
    Context parent(3, 2, kGreen);
    cMemDC surface;
    surface.Init(3, 2, parent.dc());
    surface.Cls(kMagenta);
    surface.SetPixel(1, 0, kRed);
    surface.SetPixel(2, 1, kWhite);
    surface.TransBlt();
    EXPECT_EQ(drawn(parent.dc(), 3, 2), "g#g\ngg.\n");
    // Another mask colour, given as a system colour.
    surface.Cls(kShadow);
    surface.SetPixel(0, 0, kBlack);
    // The system colour resolves to kShadow through the pinned palette. Only the black pixel is
    // copied; the red and white ones are still there from the first copy.
    surface.TransBlt({}, 0, 0, 0, 0, 0, 0, 0x80000010);
    EXPECT_EQ(drawn(parent.dc(), 3, 2), "k#g\ngg.\n");
}

TEST_F(BlitsTest, DisabledBltEmbossesABlackGlyphInTheButtonColours)
{
    ImageSurface glyph(imageOf({"kk..", "kk..", "....", "...."}));
    Context dest(4, 4, kGreen);
    // The shape is drawn in the highlight one pixel right and down, with the shadow over it at its
    // own place. At (1, 1) both fall together and the shadow wins; white pixels leave the green
    // alone.
    glyph.DisabledBlt(dest.dc());
    EXPECT_EQ(drawn(dest.dc(), 4, 4), "ssgg\nsshg\nghhg\ngggg\n");
}

TEST_F(BlitsTest, DisabledBltWithAnotherMaskColourTakesTheDarkPixelsAsTheShape)
{
    QImage image = imageOf({"mmmm", "m#km", "mmmm"});
    image.setPixel(3, 2, qRgb(0x40, 0x40, 0x40)); // dark enough to count
    image.setPixel(0, 2, qRgb(0xC0, 0xC0, 0xC0)); // too light
    ImageSurface source(image);
    Context dest(5, 4, kGreen);
    // The shadow falls on (1, 1), (2, 1) and (3, 2). Of the highlights one step further, (2, 2)
    // shows, (3, 2) lies under the shadow and (4, 3) is outside the copy.
    source.DisabledBlt(dest.dc(), 0, 0, 0, 0, 0, 0, kMagenta);
    // Red and dark grey count as dark; the copy covers the surface's 4 x 3 only, so the
    // highlight of the bottom row falls outside it.
    EXPECT_EQ(drawn(dest.dc(), 5, 4), "ggggg\ngssgg\ngghsg\nggggg\n");
}

// The masked and embossed copies keep their pixels whatever the contexts they meet: a clipped
// destination, a one-bit destination, a source rectangle reaching past the surface, a one-bit
// source.
TEST_F(BlitsTest, CopiesKeepTheirPixelsOnEveryKindOfContext)
{
    ImageSurface glyph(imageOf({"m#m", "mkm"}));
    {
        Context dest(3, 2, kGreen);
        const gdi::HRGN clip = gdi::CreateRectRgn(0, 0, 3, 1);
        gdi::SelectClipRgn(dest.dc(), clip);
        // The clip stays in force after its region is deleted, as the bottom row shows.
        gdi::DeleteObject(clip);
        glyph.TransBlt(dest.dc());
        gdi::SelectClipRgn(dest.dc(), {}); // pixels outside a clip do not read
        EXPECT_EQ(drawn(dest.dc(), 3, 2), "g#g\nggg\n") << "clipped to the top row";
    }
    {
        // A one-bit destination takes what is not its background colour as 0, black.
        const gdi::HDC monoDc = gdi::CreateCompatibleDC();
        const gdi::HBITMAP bits = gdi::CreateBitmap(3, 2, 1, 1);
        const gdi::HBITMAP initial = gdi::SelectObject(monoDc, bits);
        // Sets every bit to white first, so the columns the mask leaves out read as '.'.
        gdi::BitBlt(monoDc, 0, 0, 3, 2, {}, 0, 0, gdi::WHITENESS);
        glyph.TransBlt(monoDc);
        EXPECT_EQ(drawn(monoDc, 3, 2), ".k.\n.k.\n") << "onto one bit";
        // The first bitmap goes back before the deletions, since a bitmap should not be deleted
        // while it is selected into a context.
        gdi::SelectObject(monoDc, initial);
        gdi::DeleteObject(bits);
        gdi::DeleteDC(monoDc);
    }
    {
        // Past the surface's right edge the copy reads its scratch image's black.
        Context dest(3, 2, kGreen);
        // Starting at source column 1, the columns read are 1, 2 and 3. Column 2 is magenta and is
        // skipped; column 3 does not exist and gives the black at the right.
        glyph.TransBlt(dest.dc(), 0, 0, 3, 2, 1, 0);
        EXPECT_EQ(drawn(dest.dc(), 3, 2), "#gk\nkgk\n") << "from past the edge";
    }
    {
        Context dest(4, 3, kGreen);
        const gdi::HRGN clip = gdi::CreateRectRgn(0, 0, 4, 2);
        gdi::SelectClipRgn(dest.dc(), clip);
        gdi::DeleteObject(clip);
        ImageSurface black(imageOf({"kk.", "kk.", "..."}));
        black.DisabledBlt(dest.dc());
        gdi::SelectClipRgn(dest.dc(), {});
        // The highlight's lower part would lie in row 2, which the clip cuts off.
        EXPECT_EQ(drawn(dest.dc(), 4, 3), "ssgg\nsshg\ngggg\n") << "embossed, clipped to two rows";
    }
    {
        // A one-bit bitmap shows its 0s in the text colour and its 1s in the background colour
        // of the context it is read from: black and white.
        const std::array<BYTE, 4> rows = {0x40, 0, 0x80, 0}; // .k / k.
        // Each row of a one-bit bitmap is padded to 16 bits, hence two bytes for two pixels.
        const gdi::HBITMAP bitmap = gdi::CreateBitmap(2, 2, 1, 1, rows);
        cMemDC surface;
        surface.Init(2, 2);
        surface.Cls(kRed);
        // The first row's bits are 0 and 1, read as black and white. White is the mask colour, so
        // the second pixel keeps the surface's red: "k#".
        surface.PaintBitmap(bitmap, 0, 0, 2, 2, 0, 0, gdi::SRCCOPY, kWhite);
        EXPECT_EQ(drawn(surface.hdc(), 2, 2), "k#\n#k\n") << "from one bit";
        gdi::DeleteObject(bitmap);
    }
}

TEST_F(BlitsTest, PaintBitmapUsesItsSizesAsPassed)
{
    const gdi::HBITMAP bitmap = gdi::createBitmapFromImage(imageOf({"#m", "m#"}));
    cMemDC surface;
    surface.Init(2, 2);
    surface.Cls(kWhite);
    surface.PaintBitmap(bitmap);
    EXPECT_EQ(drawn(surface.hdc(), 2, 2), "..\n..\n") << "width 0 copies nothing";
    surface.PaintBitmap(bitmap, 0, 0, 2, 2, 0, 0, gdi::SRCCOPY, kMagenta);
    EXPECT_EQ(drawn(surface.hdc(), 2, 2), "#.\n.#\n");
    // Copies the single source pixel at (1, 0). No mask is given, so its magenta is painted like
    // any other colour.
    surface.PaintBitmap(bitmap, 0, 0, 1, 1, 1, 0);
    EXPECT_EQ(drawn(surface.hdc(), 2, 2), "m.\n.#\n");
    gdi::DeleteObject(bitmap);
}

TEST_F(BlitsTest, PaintPictureMakesTheSurfaceAtThePicturesSize)
{
    const auto picture = PictureObject::fromImage(imageOf({"#....", "...k.", "....."}));
    cMemDC surface;
    surface.PaintPicture(picture.get());
    ASSERT_TRUE(surface.IsCreated());
    EXPECT_EQ(surface.Width(), 5);
    EXPECT_EQ(surface.Height(), 3);
    EXPECT_EQ(drawn(surface.hdc(), 5, 3), "#....\n...k.\n.....\n");
}

TEST_F(BlitsTest, PaintPictureOfABitmapHonoursTheMaskAndTheSourceOffset)
{
    const auto picture = PictureObject::fromImage(imageOf({"m#", "km"}));
    cMemDC surface;
    surface.Init(3, 2);
    surface.Cls(kGreen);
    // Zero sizes take the picture's own here, unlike in PaintBitmap. Placed at column 1, the red
    // pixel lands at (2, 0) and the black one at (1, 1).
    surface.PaintPicture(picture.get(), 1, 0, 0, 0, 0, 0, gdi::SRCCOPY, kMagenta);
    EXPECT_EQ(drawn(surface.hdc(), 3, 2), "gg#\ngkg\n");
    surface.PaintPicture(picture.get(), 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(drawn(surface.hdc(), 3, 2), "mg#\ngkg\n");
}

TEST_F(BlitsTest, PaintPictureOfAnIconIgnoresMaskAndRasterCode)
{
    const auto icon = PictureObject::fromIcon(gdi::createIconFromImage(imageOf({"# ", " k"})));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->type(), PictureObject::Icon);
    // The second pair would turn a bitmap black or drop its red pixels, so equal results show that
    // neither argument reaches the icon.
    for (const auto& [rop, mask] : {std::pair{gdi::SRCCOPY, kNoColor}, std::pair{gdi::BLACKNESS, kRed}}) {
        cMemDC surface;
        surface.Init(2, 2);
        surface.Cls(kGreen);
        surface.PaintPicture(icon.get(), 0, 0, 0, 0, 0, 0, rop, mask);
        EXPECT_EQ(drawn(surface.hdc(), 2, 2), "#g\ngk\n");
    }
}

TEST_F(BlitsTest, PaintPictureScalesAVectorPictureIntoTheRectangle)
{
    const auto vector = PictureObject::fromVectorPicture(gdi::createVectorPicture(
        "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4' fill='#f00'/></svg>"));
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector->type(), PictureObject::EnhancedMetafile);
    cMemDC surface;
    // Without Init the surface is created at the picture's natural 4 x 4, which the scaled
    // painting below then draws into.
    surface.PaintPicture(vector.get());
    EXPECT_EQ(surface.Width(), 4);
    surface.Cls(kWhite);
    surface.PaintPicture(vector.get(), 1, 1, 2, 2);
    EXPECT_EQ(drawn(surface.hdc(), 4, 4), "....\n.##.\n.##.\n....\n");
}

TEST_F(BlitsTest, PaintDisabledPictureEmbossesThePicture)
{
    const auto glyph = PictureObject::fromImage(imageOf({"k.", ".."}));
    cMemDC surface;
    surface.Init(3, 3);
    surface.Cls(kGreen);
    // The one black pixel gives a shadow at (1, 1) and a highlight at (2, 2).
    surface.PaintDisabledPicture(glyph.get(), 1, 1);
    EXPECT_EQ(drawn(surface.hdc(), 3, 3), "ggg\ngsg\nggh\n");
}

TEST_F(BlitsTest, ExtractIconMakesTheMaskColourTransparent)
{
    ImageSurface surface(imageOf({"m#", "km"}));
    const auto icon = surface.ExtractIcon(kMagenta);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->type(), PictureObject::Icon);
    // Picture sizes are in hundredths of a millimetre: at 96 pixels per inch, 2 pixels are about
    // 53 units, which convert back to 2.
    EXPECT_EQ(himetricToPixels(icon->width()), 2);
    Context dest(2, 2, kGreen);
    gdi::DrawIconEx(dest.dc(), 0, 0, gdi::HICON(icon->handle()), 0, 0, 0, {}, gdi::DI_NORMAL);
    EXPECT_EQ(drawn(dest.dc(), 2, 2), "g#\nkg\n");
}

TEST_F(BlitsTest, PicturesOwnTheirHandles)
{
    // An empty handle gives no picture at all, so callers have to test the result.
    EXPECT_FALSE(cMemDC::IconToPicture({}));
    EXPECT_FALSE(cMemDC::BitmapToPicture({}));
    const int bitmaps = live(ObjectKind::Bitmap);
    // The picture takes over the new bitmap, which nothing else here keeps, and frees it when it
    // is reset.
    auto picture = cMemDC::BitmapToPicture(gdi::CreateCompatibleBitmap({}, 3, 3));
    EXPECT_EQ(live(ObjectKind::Bitmap), bitmaps + 1);
    picture.reset();
    EXPECT_EQ(live(ObjectKind::Bitmap), bitmaps);
}

TEST_F(BlitsTest, CopiesNeedACreatedSurface)
{
    Context dest(2, 2, kGreen);
    cMemDC surface;
    // The sizes are given so that a zero size cannot be the reason why nothing is drawn. Without
    // Init each of these calls returns without touching the destination or creating the surface.
    surface.BitBlt(dest.dc(), 0, 0, 2, 2);
    surface.TransBlt(dest.dc(), 0, 0, 2, 2);
    surface.DisabledBlt(dest.dc(), 0, 0, 2, 2);
    EXPECT_FALSE(surface.ExtractIcon(kMagenta));
    EXPECT_EQ(drawn(dest.dc(), 2, 2), "gg\ngg\n");
    EXPECT_FALSE(surface.IsCreated());
}

} // namespace
} // namespace velmora
