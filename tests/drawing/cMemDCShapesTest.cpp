/*
 * Checks the drawing calls of cMemDC pixel by pixel on tiny surfaces. A test usually makes a
 * WhiteSurface, draws on it, and compares either single pixels or the text that picture() returns,
 * one letter per pixel and one line per row. An edge of -1 stands for the end of the surface in
 * the calls that fill or outline areas, while in DrawLine a first x of -1 means going on from the
 * last point. Counts of live brushes, pens and regions show who owns what a call made.
 */
#include "tests/drawing/DrawingTestSupport.h"

#include "platform/core/Rounding.h"

#include <vector>

namespace velmora {
namespace {

using gdi::ObjectKind;
using ShapesTest = MemDCTest;

constexpr ColorValue kWhite = 0xFFFFFF, kRed = 0x0000FF, kBlack = 0x000000;

std::string drawn(const cMemDC& surface)
{
    return picture(surface.hdc(), surface.Width(), surface.Height(), {{kWhite, '.'}, {kRed, '#'}, {kBlack, 'k'}});
}

// A white surface of the given size.
struct WhiteSurface : cMemDC {
    WhiteSurface(int width, int height)
    {
        // Init has to come first, as Cls needs a context to paint on.
        Init(width, height);
        Cls(kWhite);
    }
};

TEST_F(ShapesTest, ClsWithNeitherColourNorBrushDrawsNothing)
{
    WhiteSurface surface(3, 2);
    // With no colour passed and no brush handed over there is nothing to paint with, so the white
    // stays.
    surface.Cls();
    EXPECT_EQ(drawn(surface), "...\n...\n");
    surface.Cls(kRed);
    EXPECT_EQ(drawn(surface), "###\n###\n");
}

TEST_F(ShapesTest, FillRectRunsToTheOpenEdgesAndDeletesTheBrushItMade)
{
    WhiteSurface surface(4, 3);
    const int brushes = live(ObjectKind::Brush);
    // On a 4 by 3 surface the open edges become 4 and 3, which fills columns 2 to 3 and rows 1 to
    // 2.
    surface.FillRect(2, 1, -1, -1, kRed);
    EXPECT_EQ(drawn(surface), "....\n..##\n..##\n");
    EXPECT_EQ(live(ObjectKind::Brush), brushes);
    // A handle passed in stays the caller's.
    const gdi::HBRUSH black = gdi::CreateSolidBrush(kBlack);
    surface.FillRect(0, 0, 1, 1, kNoColor, black);
    EXPECT_EQ(surface.GetPixel(0, 0), kBlack);
    EXPECT_TRUE(gdi::DeleteObject(black));
}

TEST_F(ShapesTest, FrameRectTakesTheRectangleExactlyAsPassed)
{
    WhiteSurface surface(5, 3);
    // Right and bottom are exclusive, so the frame lies on columns 1 and 3 and rows 0 and 2, one
    // pixel thick.
    surface.FrameRect(1, 0, 4, 3, kRed);
    EXPECT_EQ(drawn(surface), ".###.\n.#.#.\n.###.\n");
    // A right edge left of the left edge is not the open edge: the rectangle is empty.
    WhiteSurface reversed(5, 3);
    reversed.FrameRect(3, 0, 1, 3, kRed);
    EXPECT_EQ(drawn(reversed), ".....\n.....\n.....\n");
}

TEST_F(ShapesTest, DrawLineContinuesFromTheEndOfThePreviousLine)
{
    WhiteSurface surface(4, 3);
    // The end point (3, 0) is not drawn, but it becomes the current position for the next line.
    surface.DrawLine(0, 0, 3, 0, kRed);
    EXPECT_EQ(drawn(surface), "###.\n....\n....\n");
    // The first point of each line is the end point that the line before left out.
    surface.DrawLine(-1, 0, 3, 2, kRed);
    EXPECT_EQ(drawn(surface), "####\n...#\n....\n");
    // The 9 is ignored because the -1 before it asks for the current position, (3, 2). The line
    // runs left over columns 3, 2 and 1 and stops short of its end at column 0.
    surface.DrawLine(-1, 9, 0, 2, kRed);
    EXPECT_EQ(drawn(surface), "####\n...#\n.###\n");
}

TEST_F(ShapesTest, DrawLineWithoutColourOrPenUsesTheContextsOwnPen)
{
    WhiteSurface surface(3, 2);
    const int pens = live(ObjectKind::Pen);
    surface.DrawLine(0, 0, 3, 0, kRed);
    EXPECT_EQ(live(ObjectKind::Pen), pens + 1) << "the surface owns the pen it made";
    // With neither colour nor pen the surface drops the red pen it owned and draws with the
    // context's black one, so the pen count returns to its start.
    surface.DrawLine(0, 1, 3, 1);
    EXPECT_EQ(drawn(surface), "###\nkkk\n");
    EXPECT_EQ(live(ObjectKind::Pen), pens);
}

TEST_F(ShapesTest, RectangleFillsAndOutlinesAndKeepsOnlyTheLastBrush)
{
    WhiteSurface surface(5, 4);
    const int brushes = live(ObjectKind::Brush);
    surface.Rectangle(0, 0, 4, 4, 0x00FF00, {}, kBlack);
    // Covers columns 1 to 4 and rows 1 to 3, which hides the whole green inside of the first
    // rectangle. Its red brush replaces the green one, so just one extra brush is alive.
    surface.Rectangle(1, 1, -1, -1, kRed);
    EXPECT_EQ(live(ObjectKind::Brush), brushes + 1);
    EXPECT_EQ(picture(surface.hdc(), 5, 4, {{kWhite, '.'}, {kRed, '#'}, {kBlack, 'k'}, {0x00FF00, 'g'}}),
              "kkkk.\nkkkkk\nkk##k\nkkkkk\n");
}

TEST_F(ShapesTest, DrawEllipseDrawsTheOutlineOnly)
{
    WhiteSurface surface(9, 9);
    surface.DrawEllipse(0, 0, -1, -1, kRed);
    // The curve touches the middle of each side of the 9 by 9 surface. The centre and the corner
    // must stay white, since nothing is filled.
    EXPECT_EQ(surface.GetPixel(4, 0), kRed);
    EXPECT_EQ(surface.GetPixel(0, 4), kRed);
    EXPECT_EQ(surface.GetPixel(8, 4), kRed);
    EXPECT_EQ(surface.GetPixel(4, 8), kRed);
    EXPECT_EQ(surface.GetPixel(4, 4), kWhite);
    EXPECT_EQ(surface.GetPixel(0, 0), kWhite);
}

TEST_F(ShapesTest, PixelsOutsideTheSurfaceAreInvalid)
{
    WhiteSurface surface(2, 2);
    // A system colour code is accepted here and resolved before the pixel is set.
    surface.SetPixel(1, 1, 0x80000010);
    EXPECT_EQ(surface.GetPixel(1, 1), kShadow);
    // Without a colour the call leaves the pixel as it was.
    surface.SetPixel(0, 0);
    EXPECT_EQ(surface.GetPixel(0, 0), kWhite);
    EXPECT_EQ(surface.GetPixel(2, 0), gdi::CLR_INVALID);
    EXPECT_EQ(surface.GetPixel(0, -1), gdi::CLR_INVALID);
}

TEST_F(ShapesTest, NormalizeRectSwapsReversedEdges)
{
    int left = 5, top = 9, right = 1, bottom = 2;
    // The arguments are changed in place. Each pair is put in order by itself: 5 and 1 become 1
    // and 5, 9 and 2 become 2 and 9.
    cMemDC::NormalizeRect(left, top, right, bottom);
    EXPECT_EQ(std::vector<int>({left, top, right, bottom}), std::vector<int>({1, 2, 5, 9}));
}

TEST_F(ShapesTest, SetClipRectLimitsDrawingAndMinusOneRemovesIt)
{
    WhiteSurface surface(4, 2);
    const int regions = live(ObjectKind::Region);
    surface.SetClipRect(3, 2, 1, 0); // reversed: normalised to (1, 0) - (3, 2)
    // The region built for the clip must be gone once the call returns, because GDI clips with its
    // own copy.
    EXPECT_EQ(live(ObjectKind::Region), regions);
    surface.Cls(kRed);
    surface.SetClipRect(-1);
    EXPECT_EQ(drawn(surface), ".##.\n.##.\n");
    // Painting the whole surface shows that the clip was really lifted.
    surface.Cls(kBlack);
    EXPECT_EQ(drawn(surface), "kkkk\nkkkk\n");
}

TEST_F(ShapesTest, EqualColoursFillFlatAndTwoColoursRunFromTheFirstEdge)
{
    WhiteSurface flat(3, 3);
    // The last argument chooses the direction: true runs from top to bottom, and leaving it out,
    // as further down, runs from left to right.
    flat.FillGradient(0, 0, 3, 3, 0x336699, 0x336699, true);
    EXPECT_EQ(picture(flat.hdc(), 3, 3, {{0x336699, '='}}), "===\n===\n===\n");

    WhiteSurface vertical(2, 5);
    vertical.FillGradient(0, 0, 2, 5, 0x000000, 0x0000FF, true);
    EXPECT_EQ(vertical.GetPixel(0, 0), 0x000000u);
    EXPECT_EQ(vertical.GetPixel(1, 0), 0x000000u);
    // The second colour sits on the bottom edge: the last row is 4/5 of the way.
    EXPECT_EQ(vertical.GetPixel(0, 4), rgbValue(204, 0, 0));
    // Row 2 of 5 is two fifths of the way: 255 * 2 / 5 = 102.
    EXPECT_EQ(vertical.GetPixel(0, 2), rgbValue(roundHalfEven(255 * 2 / 5.0), 0, 0));

    WhiteSurface horizontal(4, 1);
    horizontal.FillGradient(0, 0, 4, 1, 0x80000010, 0xFFFFFF);
    EXPECT_EQ(horizontal.GetPixel(0, 0), kShadow);
    // Column 3 of 4 is three quarters of the way from (100, 110, 120) to white. Red is 100 + 155 *
    // 0.75 = 216.25, so 216; green is 218.75, so 219; blue is 221.25, so 221.
    EXPECT_EQ(horizontal.GetPixel(3, 0), rgbValue(roundHalfEven(0x64 + (255 - 0x64) * 0.75),
                                                  roundHalfEven(0x6E + (255 - 0x6E) * 0.75),
                                                  roundHalfEven(0x78 + (255 - 0x78) * 0.75)));
}

TEST_F(ShapesTest, SetDIBitsPlacesBottomUpRows)
{
    WhiteSurface surface(2, 2);
    // Rows of 6 bytes padded to 8, the bottom row first, blue green red.
    const BYTE bits[] = {0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0};
    // The first 8 bytes are the bottom row, red then black, and the next 8 the top row, blue then
    // white.
    surface.SetDIBits(0, 0, 2, 2, bits);
    EXPECT_EQ(picture(surface.hdc(), 2, 2, {{kWhite, '.'}, {kRed, '#'}, {kBlack, 'k'}, {0xFF0000, 'b'}}), "b.\n#k\n");
    // Without bits the call must leave the pixels alone.
    surface.SetDIBits(0, 0, 2, 2, {});
    EXPECT_EQ(surface.GetPixel(0, 1), kRed);
}

TEST_F(ShapesTest, BrushesAndPensMadeOnRequestBelongToTheCaller)
{
    // Init is not called, so making brushes and pens must work without a context.
    const cMemDC surface;
    const int brushes = live(ObjectKind::Brush);
    const gdi::HBRUSH hatch = surface.CreateBrush(0x80000010, gdi::BS_HATCHED, gdi::HS_CROSS);
    const gdi::HPEN pen = surface.CreatePen(kRed, gdi::PS_SOLID, 1);
    EXPECT_EQ(live(ObjectKind::Brush), brushes + 1);
    // This style yields an empty handle, so there is no third object to delete.
    EXPECT_FALSE(surface.CreatePen(kRed, 2));
    EXPECT_TRUE(gdi::DeleteObject(hatch));
    EXPECT_TRUE(gdi::DeleteObject(pen));
}

TEST_F(ShapesTest, EdgesAndButtonsRunToTheOpenEdges)
{
    WhiteSurface surface(4, 3);
    surface.DrawEdge();
    // The defaults give a sunken edge: shadow on the top and left, highlight on the right and
    // bottom. Highlight also takes the two corners where both meet, and the inside is not filled.
    EXPECT_EQ(picture(surface.hdc(), 4, 3, {{kShadow, 's'}, {kHighlight, 'h'}, {kWhite, '.'}}), "sssh\ns..h\nhhhh\n");
    WhiteSurface button(5, 5);
    button.DrawFrameControl();
    EXPECT_EQ(button.GetPixel(0, 0), kHighlight);
    EXPECT_EQ(button.GetPixel(2, 2), gdi::GetSysColor(kColorButtonFace));
    // The shadow line of the raised button lies one pixel in from its right and bottom edges.
    EXPECT_EQ(button.GetPixel(3, 3), kShadow);
}

} // namespace
} // namespace velmora
