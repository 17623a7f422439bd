/*
 * Draws on tiny surfaces through the GDI-style calls and compares the result pixel by pixel. A
 * typical test prepares one or more Canvas objects, copies or fills through their dc(), and reads
 * back with at, row or count; contexts made by createImageDC draw into a QImage, which can be read
 * directly. Colours are COLORREF values with red in the lowest byte, so 0x0000FF is red, while
 * QImage pixels are built with qRgb. Brushes and regions are deleted by the test that made them,
 * and contexts from createImageDC or GetDC go back through ReleaseDC.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <QPainter>
#include <functional>

namespace velmora::gdi {
namespace {

using BlitsTest = GdiTest;

// Right and bottom are exclusive: 1, 0, 2, 1 paints the single pixel (1, 0). The coordinates are
// logical, so the context's viewport origin and clipping region apply, which the clipping tests
// rely on.
void fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour)
{
    const HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, RECT{left, top, right, bottom}, brush);
    DeleteObject(brush);
}

// Pixel colours of row y, left to right.
std::vector<COLORREF> row(const Canvas& canvas, int y, int width)
{
    std::vector<COLORREF> colours;
    for (int x = 0; x < width; ++x)
        colours.push_back(canvas.at(x, y));
    return colours;
}

TEST_F(BlitsTest, EveryRasterCodeCombinesPatternSourceAndDestinationByItsTruthTable)
{
    // The lowest bytes CC, F0 and 55 contain all eight combinations of a pattern, source and
    // destination bit, so one pixel exercises a code's whole truth table.
    constexpr COLORREF p = 0x6699CC, s = 0x0F5AF0, d = 0x33AA55;
    struct Case {
        const char* name;
        DWORD rop;
        std::function<uint32_t(uint32_t, uint32_t, uint32_t)> expected;
    };
    // Bits 16 to 23 of a raster code are its truth table: the result for P = F0, S = CC, D = AA.
    // For PSDPxax, ((AA ^ F0) & CC) ^ F0 gives B8, the byte in 0x00B8074A. A new row can be
    // checked the same way.
    const Case cases[] = {
        {"SRCCOPY", SRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return s; }},
        {"SRCPAINT", SRCPAINT, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }},
        {"SRCAND", SRCAND, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }},
        {"SRCINVERT", SRCINVERT, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }},
        {"D and not S", DEST_AND_NOT_SOURCE, [](uint32_t, uint32_t s, uint32_t d) { return d & ~s; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](uint32_t, uint32_t s, uint32_t) { return ~s; }},
        {"PATCOPY", PATCOPY, [](uint32_t p, uint32_t, uint32_t) { return p; }},
        {"PATINVERT", PATINVERT, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }},
        {"DSTINVERT", DSTINVERT, [](uint32_t, uint32_t, uint32_t d) { return ~d; }},
        {"BLACKNESS", BLACKNESS, [](uint32_t, uint32_t, uint32_t) { return 0u; }},
        {"WHITENESS", WHITENESS, [](uint32_t, uint32_t, uint32_t) { return ~0u; }},
        {"MERGECOPY", 0x00C000CA, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }},
        {"PSDPxax", 0x00B8074A, [](uint32_t p, uint32_t s, uint32_t d) { return ((d ^ p) & s) ^ p; }},
        {"DSPDxax", 0x00E20746, [](uint32_t p, uint32_t s, uint32_t d) { return ((p ^ d) & s) ^ d; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas dest(3, 1, d);
        Canvas source(3, 1, s);
        const HBRUSH brush = CreateSolidBrush(p);
        const HBRUSH initial = SelectObject(dest.dc(), brush);
        ASSERT_TRUE(BitBlt(dest.dc(), 1, 0, 1, 1, source.dc(), 0, 0, c.rop));
        // The complements set the top byte as well, which is no part of a colour: ~0x0F5AF0 is
        // 0xFFF0A50F and is compared as 0xF0A50F.
        EXPECT_EQ(dest.at(1, 0), c.expected(p, s, d) & 0xFFFFFFu);
        // The copy is one pixel wide, so both neighbours must keep the old colour.
        EXPECT_EQ(dest.at(0, 0), d);
        EXPECT_EQ(dest.at(2, 0), d);
        // A brush has to be out of the context before it is deleted, so the initial one goes back
        // first.
        SelectObject(dest.dc(), initial);
        DeleteObject(brush);
    }
}

TEST_F(BlitsTest, ColourTurnsIntoOneBitByTheSourceBackgroundColour)
{
    Canvas source(3, 1, 0x112233);
    fill(source.dc(), 1, 0, 2, 1, 0x00FF00);
    Canvas mono(CreateBitmap(3, 1, 1, 1));
    // Source pixels of exactly this colour become 1, which reads as white, and others become 0.
    // Only the middle pixel matches.
    SetBkColor(source.dc(), 0x00FF00);
    BitBlt(mono.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(row(mono, 0, 3), (std::vector<COLORREF>{0x000000, 0xFFFFFF, 0x000000}));
}

TEST_F(BlitsTest, OneBitTurnsIntoColourByTheDestinationTextAndBackgroundColours)
{
    // The leftmost pixel is the highest bit, and rows are padded to two bytes. 0 takes the
    // destination's text colour, 1 its background colour, so 0 1 0 gives red, blue, red.
    const BYTE bits[] = {0x40, 0x00}; // 0 1 0
    Canvas mono(CreateBitmap(3, 1, 1, 1, bits));
    Canvas dest(3, 1);
    SetTextColor(dest.dc(), 0x0000FF);
    SetBkColor(dest.dc(), 0xFF0000);
    // The source context's colours play no part.
    SetTextColor(mono.dc(), 0x00FF00);
    SetBkColor(mono.dc(), 0x00FF00);
    BitBlt(dest.dc(), 0, 0, 3, 1, mono.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(row(dest, 0, 3), (std::vector<COLORREF>{0x0000FF, 0xFF0000, 0x0000FF}));
}

BITMAPINFO oneBitInfo(int width, int height, RGBQUAD zero, RGBQUAD one)
{
    BITMAPINFO info;
    info.bmiHeader.biWidth = width;
    // A negative height means that the rows run from the top down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biBitCount = 1;
    info.bmiColors = {zero, one};
    return info;
}

TEST_F(BlitsTest, AOneBitDibSectionConvertsThroughItsColourTable)
{
    const RGBQUAD green{0, 255, 0, 0}, magenta{255, 0, 255, 0};
    Canvas dib(CreateDIBSection({}, oneBitInfo(3, 1, green, magenta), DIB_RGB_COLORS));
    // Colours go to the nearest entry.
    Canvas source(3, 1, 0x10E010);
    // 0x10E010 is closest to green, entry 0, and 0xE000E0 to magenta, entry 1, so the stored
    // pixels are 0 0 1.
    fill(source.dc(), 2, 0, 3, 1, 0xE000E0);
    BitBlt(dib.dc(), 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(row(dib, 0, 3), (std::vector<COLORREF>{0x00FF00, 0x00FF00, 0xFF00FF}));
    // And come out in the table's colours whatever the destination's text and background.
    Canvas dest(3, 1);
    SetTextColor(dest.dc(), 0x0000FF);
    SetBkColor(dest.dc(), 0x0000FF);
    BitBlt(dest.dc(), 0, 0, 3, 1, dib.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(row(dest, 0, 3), (std::vector<COLORREF>{0x00FF00, 0x00FF00, 0xFF00FF}));
}

TEST_F(BlitsTest, SwappingADibSectionsTableChangesWhatItGivesAOneBitCopy)
{
    const RGBQUAD black{0, 0, 0, 0}, white{255, 255, 255, 0};
    Canvas shape(CreateDIBSection({}, oneBitInfo(2, 1, black, white), DIB_RGB_COLORS));
    SetPixel(shape.dc(), 0, 0, 0x000000);
    SetPixel(shape.dc(), 1, 0, 0xFFFFFF);
    const RGBQUAD swapped[] = {white, black};
    // Returns the number of entries set. The stored pixels stay 0 and 1; only the colours they
    // stand for change places.
    EXPECT_EQ(SetDIBColorTable(shape.dc(), 0, swapped), 2u);
    Canvas mono(CreateBitmap(2, 1, 1, 1));
    BitBlt(mono.dc(), 0, 0, 2, 1, shape.dc(), 0, 0, SRCCOPY);
    // The former black pixel now reads white, the source background: it becomes 1.
    EXPECT_EQ(row(mono, 0, 2), (std::vector<COLORREF>{0xFFFFFF, 0x000000}));
}

TEST_F(BlitsTest, SourcePixelsOutsideTheSourceLeaveTheDestinationAlone)
{
    Canvas source(2, 1, 0x0000FF);
    Canvas dest(4, 1, 0xFFFFFF);
    // Reading starts at source column 1, the last one. Columns 2 to 4 do not exist, so just the
    // first destination pixel is written and the rest stay white, not black.
    BitBlt(dest.dc(), 0, 0, 4, 1, source.dc(), 1, 0, SRCCOPY);
    EXPECT_EQ(row(dest, 0, 4), (std::vector<COLORREF>{0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));
}

TEST_F(BlitsTest, OverlappingCopiesWithinOneBitmapReadTheOriginalPixels)
{
    Canvas canvas(4, 1);
    for (int x = 0; x < 4; ++x)
        SetPixel(canvas.dc(), x, 0, static_cast<COLORREF>(0x10 * (x + 1)));
    // Copying in place from left to right would reread pixels just written and spread 0x10 over
    // the whole row.
    BitBlt(canvas.dc(), 1, 0, 3, 1, canvas.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(row(canvas, 0, 4), (std::vector<COLORREF>{0x10, 0x10, 0x20, 0x30}));
}

// An image that a painter is drawing on (a window's paint buffer during its paint) is read in
// place: copies out of it and within it give what they give on any other image.
TEST_F(BlitsTest, AnImageBeingPaintedIsReadAsItStandsAndWithinItselfAsItWas)
{
    QImage image(1, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        image.setPixel(0, y, qRgb(0x10 * (y + 1), 0, 0));
    // Kept active throughout, because the test is about an image in the middle of being painted;
    // the check at the end makes sure that the copies did not end the painter.
    QPainter painter(&image);
    const HDC dc = createImageDC(&image);
    Canvas copied(1, 4, 0xFFFFFF);
    // Source rows 0 to 2 land on rows 1 to 3, so row 0 stays white. Red is the lowest byte of a
    // COLORREF, hence the plain 0x10 * y below.
    BitBlt(copied.dc(), 0, 1, 1, 3, dc, 0, 0, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(GetPixel(copied.dc(), 0, y), y == 0 ? 0xFFFFFFu : static_cast<COLORREF>(0x10 * y)) << y;
    // One row down within the image, each row from the row above as it was.
    BitBlt(dc, 0, 1, 1, 3, dc, 0, 0, SRCCOPY);
    for (int y = 1; y < 4; ++y)
        EXPECT_EQ(image.pixel(0, y), qRgb(0x10 * y, 0, 0)) << y;
    EXPECT_TRUE(painter.isActive());
    ReleaseDC(dc);
}

TEST_F(BlitsTest, StretchModesDecideWhatShrinkingKeeps)
{
    // Four pixels shrunk to two: each destination pixel takes a pair.
    const COLORREF colours[] = {0x0000F0, 0x00F000, 0x0F0F0F, 0xF0F0F0};
    struct Case {
        const char* name;
        int mode;
        COLORREF first, second;
    };
    // BLACKONWHITE joins each pair with AND, WHITEONBLACK with OR, COLORONCOLOR keeps the second
    // pixel, and HALFTONE takes the mean per channel: F0 and 00 give 78, while 0F and F0 give
    // 127.5, rounded up to 80.
    const Case cases[] = {
        {"BLACKONWHITE", BLACKONWHITE, 0x0000F0 & 0x00F000, 0x0F0F0F & 0xF0F0F0},
        {"WHITEONBLACK", WHITEONBLACK, 0x0000F0 | 0x00F000, 0x0F0F0F | 0xF0F0F0},
        {"COLORONCOLOR", COLORONCOLOR, 0x00F000, 0xF0F0F0},
        {"HALFTONE", HALFTONE, 0x007878, 0x808080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas source(4, 1);
        for (int x = 0; x < 4; ++x)
            SetPixel(source.dc(), x, 0, colours[x]);
        Canvas dest(2, 1);
        SetStretchBltMode(dest.dc(), c.mode);
        ASSERT_TRUE(StretchBlt(dest.dc(), 0, 0, 2, 1, source.dc(), 0, 0, 4, 1, SRCCOPY));
        EXPECT_EQ(row(dest, 0, 2), (std::vector<COLORREF>{c.first, c.second}));
    }
}

TEST_F(BlitsTest, GrowingRepeatsPixelsAndHalftoneAveragesTheAreaUnderEachPixel)
{
    Canvas source(2, 1);
    SetPixel(source.dc(), 0, 0, 0x000000);
    SetPixel(source.dc(), 1, 0, 0x0000FF);
    Canvas grown(4, 1);
    // No stretch mode is set here: each source pixel simply fills two destination pixels.
    StretchBlt(grown.dc(), 0, 0, 4, 1, source.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(row(grown, 0, 4), (std::vector<COLORREF>{0, 0, 0xFF, 0xFF}));
    // Three destination pixels over two: the middle one straddles both, 127.5 going to 128.
    Canvas halftone(3, 1);
    SetStretchBltMode(halftone.dc(), HALFTONE);
    StretchBlt(halftone.dc(), 0, 0, 3, 1, source.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(row(halftone, 0, 3), (std::vector<COLORREF>{0, 0x80, 0xFF}));
    // A negative width, which would ask for a mirrored copy, is refused.
    EXPECT_FALSE(StretchBlt(halftone.dc(), 0, 0, -3, 1, source.dc(), 0, 0, 2, 1, SRCCOPY));
}

TEST_F(BlitsTest, TransparentBltKeepsEveryPixelButTheKeyAcrossAWideRow)
{
    // Wide enough for whole blocks of pixels and a remainder, with key pixels scattered over
    // both, copied at an offset into a wider row.
    constexpr int width = 29;
    Canvas source(width, 1, 0x0000FF);
    for (int x = 0; x < width; ++x) {
        // Every third pixel keeps the key colour. The others are all different and fit their
        // bytes: the largest factor, 29, gives 0x1D3A57. None equals the key, since their blue
        // byte is never 0.
        if (x % 3 != 0)
            SetPixel(source.dc(), x, 0, 0x010203 * static_cast<COLORREF>(x + 1));
    }
    // One spare pixel at each end shows whether the copy writes outside its 29 columns.
    Canvas dest(width + 2, 1, 0x00FF00);
    ASSERT_TRUE(TransparentBlt(dest.dc(), 1, 0, width, 1, source.dc(), 0, 0, width, 1, 0x0000FF));
    for (int x = 0; x < width + 2; ++x) {
        SCOPED_TRACE(x);
        const int from = x - 1;
        const bool copied = from >= 0 && from < width && from % 3 != 0;
        EXPECT_EQ(dest.at(x, 0), copied ? 0x010203u * static_cast<COLORREF>(from + 1) : 0x00FF00u);
    }
}

TEST_F(BlitsTest, TransparentBltLeavesTheKeyColourOut)
{
    Canvas source(2, 2, 0xFF00FF);
    SetPixel(source.dc(), 1, 1, 0x123456);
    Canvas dest(4, 4, 0x00FF00);
    ASSERT_TRUE(TransparentBlt(dest.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, 0xFF00FF));
    // Each source pixel covers a block of 2 x 2. The three key pixels leave 12 destination pixels
    // green, and the one at (1, 1) fills the 4 in the bottom right corner.
    EXPECT_EQ(dest.count(0x00FF00), 12);
    EXPECT_EQ(dest.count(0x123456), 4);
    EXPECT_EQ(dest.at(3, 3), 0x123456u);
}

TEST_F(BlitsTest, ClippingRegionsAreInDeviceCoordinates)
{
    Canvas dest(6, 1, 0xFFFFFF);
    const HRGN region = CreateRectRgn(1, 0, 4, 1);
    EXPECT_EQ(SelectClipRgn(dest.dc(), region), SIMPLEREGION);
    DeleteObject(region); // the context keeps its own copy
    // Pixels 1 to 3 without pixel 2 leave two separate rectangles, hence COMPLEXREGION.
    EXPECT_EQ(ExcludeClipRect(dest.dc(), 2, 0, 3, 1), COMPLEXREGION);
    // The viewport moves drawing, not the clipping region.
    SetViewportOrgEx(dest.dc(), 1, 0);
    // With the origin at 1, logical -1 to 5 is device 0 to 6, the full width. Only device pixels 1
    // and 3 pass the clipping.
    fill(dest.dc(), -1, 0, 5, 1, 0x000000);
    // Pixels are read in logical coordinates and only inside the clipping region.
    EXPECT_EQ(GetPixel(dest.dc(), 1, 0), CLR_INVALID);
    // An empty region handle removes the clipping, as the final fill of all six pixels confirms.
    SelectClipRgn(dest.dc(), {});
    SetViewportOrgEx(dest.dc(), 0, 0);
    EXPECT_EQ(row(dest, 0, 6), (std::vector<COLORREF>{0xFFFFFF, 0, 0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF}));
    fill(dest.dc(), 0, 0, 6, 1, 0x0000FF);
    EXPECT_EQ(dest.count(0x0000FF), 6);
}

// A context on a window's part of a shared paint buffer: no clipping region takes it outside.
TEST_F(BlitsTest, AnImageContextsBoundsOutlastEveryClippingRegion)
{
    QImage image(6, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The region given here bounds the context for its whole life: pixels 1 to 3 of the six.
    const HDC dc = createImageDC(&image, QRegion(1, 0, 3, 1));
    const auto red = [&image] {
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, 0) == qRgb(255, 0, 0) ? 1 : 0;
        return n;
    };
    fill(dc, 0, 0, 6, 1, 0x0000FF);
    EXPECT_EQ(red(), 3);
    // Two attempts to get past the bounds: removing the clipping region, then selecting one as
    // wide as the image. Neither may let the fill reach pixels 0 and 4.
    SelectClipRgn(dc, {});
    const HRGN wide = CreateRectRgn(0, 0, 6, 1);
    SelectClipRgn(dc, wide);
    DeleteObject(wide);
    // Clears the first fill, so that the second count stands on its own.
    image.fill(Qt::white);
    fill(dc, 0, 0, 6, 1, 0x0000FF);
    EXPECT_EQ(red(), 3);
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(4, 0), qRgb(255, 255, 255));
    ReleaseDC(dc);
}

TEST_F(BlitsTest, ExcludingWithoutAClippingRegionExcludesFromEverything)
{
    Canvas dest(3, 1, 0xFFFFFF);
    // Nothing has been selected before, so the exclusion starts from the whole surface and not
    // from an empty region.
    ExcludeClipRect(dest.dc(), 1, 0, 2, 1);
    fill(dest.dc(), 0, 0, 3, 1, 0x000000);
    SelectClipRgn(dest.dc(), {});
    EXPECT_EQ(row(dest, 0, 3), (std::vector<COLORREF>{0, 0xFFFFFF, 0}));
}

TEST_F(BlitsTest, OneBitPatternBrushesFollowTheTextAndBackgroundColoursOfTheContextTheyFill)
{
    // 0xAA is 10101010 and 0x55 the opposite, each followed by a padding byte. A 1 takes the
    // background colour and a 0 the text colour, so row 0 starts blue, red and row 1 red, blue.
    const BYTE checker[] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    const HBITMAP pattern = CreateBitmap(8, 8, 1, 1, checker);
    const HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern); // the brush holds a copy
    Canvas canvas(2, 2);
    SetTextColor(canvas.dc(), 0x0000FF);
    SetBkColor(canvas.dc(), 0xFF0000);
    FillRect(canvas.dc(), RECT{0, 0, 2, 2}, brush);
    EXPECT_EQ(row(canvas, 0, 2), (std::vector<COLORREF>{0xFF0000, 0x0000FF}));
    EXPECT_EQ(row(canvas, 1, 2), (std::vector<COLORREF>{0x0000FF, 0xFF0000}));
    // The pattern stays aligned to the surface when the viewport moves.
    SetViewportOrgEx(canvas.dc(), 1, 0);
    SetTextColor(canvas.dc(), 0x00FF00);
    // Logical -1 to 1 is device 0 to 2. Pixel 0 keeps the background colour; a pattern that moved
    // with the origin would swap the two. The new text colour shows that colours are taken at each
    // fill, not stored in the brush.
    FillRect(canvas.dc(), RECT{-1, 0, 1, 1}, brush);
    SetViewportOrgEx(canvas.dc(), 0, 0);
    EXPECT_EQ(row(canvas, 0, 2), (std::vector<COLORREF>{0xFF0000, 0x00FF00}));
    DeleteObject(brush);
}

TEST_F(BlitsTest, HatchGapsShowTheBackgroundOnlyInOpaqueMode)
{
    const HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, 0x0000FF);
    for (int mode : {OPAQUE, TRANSPARENT}) {
        SCOPED_TRACE(mode);
        Canvas canvas(8, 1, 0x00FF00);
        SetBkColor(canvas.dc(), 0xFF0000);
        SetBkMode(canvas.dc(), mode);
        FillRect(canvas.dc(), RECT{0, 0, 8, 1}, hatch);
        // The vertical hatch repeats every 8 pixels, so a row of 8 has one line pixel and 7 gap
        // pixels. The gaps turn blue in opaque mode and keep the canvas green in transparent mode.
        EXPECT_EQ(canvas.count(0x0000FF), 1);
        EXPECT_EQ(canvas.count(mode == OPAQUE ? 0xFF0000 : 0x00FF00), 7);
    }
    DeleteObject(hatch);
}

TEST_F(BlitsTest, TheScreenContextCannotBeDrawnOn)
{
    const HDC screen = GetDC();
    Canvas source(2, 2);
    // The context exists, but copying to it fails and reading from it gives no colour.
    EXPECT_FALSE(BitBlt(screen, 0, 0, 2, 2, source.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(screen)); // given back with ReleaseDC
    EXPECT_TRUE(ReleaseDC(screen));
}

TEST_F(BlitsTest, ImageContextsDrawIntoTheCallersImage)
{
    QImage target(3, 2, QImage::Format_RGB32);
    target.fill(Qt::white);
    const HDC dc = createImageDC(&target);
    fill(dc, 1, 0, 3, 2, 0x0000FF);
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
    // The same red in two notations: 0x0000FF as a COLORREF is qRgb(255, 0, 0) in the image.
    EXPECT_EQ(target.pixel(2, 1), qRgb(255, 0, 0));
    // Only memory contexts take bitmaps.
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    EXPECT_FALSE(SelectObject(dc, bitmap));
    DeleteObject(bitmap);
    EXPECT_TRUE(ReleaseDC(dc));
}

TEST_F(BlitsTest, StretchDibitsReadsBottomUpRowsAndRefusesShortData)
{
    // 2 x 2 at 24 bits, rows padded to 8 bytes; the bottom row comes first.
    const BYTE bits[] = {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    BITMAPINFO info;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    Canvas dest(2, 2);
    // The result is the number of rows read, 2, and 0 means failure.
    EXPECT_EQ(StretchDIBits(dest.dc(), 0, 0, 2, 2, 0, 0, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(row(dest, 0, 2), (std::vector<COLORREF>{0xFF0000, 0xFFFFFF}));
    EXPECT_EQ(row(dest, 1, 2), (std::vector<COLORREF>{0x0000FF, 0x00FF00}));
    // Two rows of 8 bytes need 16, so 15 are refused even though the missing one is mere padding.
    EXPECT_EQ(StretchDIBits(dest.dc(), 0, 0, 2, 2, 0, 0, 2, 2, std::span(bits, 15), info, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST_F(BlitsTest, ACopyFromAWiderSourceCutAtTheDestinationsLeftEdgeKeepsItsRows)
{
    // Every pixel of the source tells its place; the copy starts one column left of the
    // destination and two rows above it, and the destination is narrower than the source.
    Canvas source(12, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x)
            SetPixel(source.dc(), x, y, static_cast<COLORREF>(10 * x | (20 * y) << 8));
    Canvas destination(9, 4);
    // Destination (x, y) must show source (x + 1, y + 2): at (0, 0) that is 10 | 40 << 8, or
    // 0x280A. Stepping through the source by the destination's width of 9 instead of 12 would skew
    // each further row.
    BitBlt(destination.dc(), -1, -2, 12, 6, source.dc(), 0, 0, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(destination.at(x, y), static_cast<COLORREF>(10 * (x + 1) | (20 * (y + 2)) << 8)) << x << ", " << y;
}

} // namespace
} // namespace velmora::gdi
