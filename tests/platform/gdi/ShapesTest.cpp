/*
 * Checks the GDI drawing calls for rectangles, frames, lines, arcs, single pixels and gradients by
 * reading back what they leave on small canvases. A test typically selects a pen or brush, draws,
 * and compares the canvas either with a text picture or at chosen pixels. Colours are COLORREF
 * values with red in the lowest byte, so 0x0000FF is red. Pens and brushes made for a test are put
 * back and deleted before their canvas goes.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <optional>

namespace velmora::gdi {
namespace {

using ShapesTest = GdiTest;

// Selects a solid pen or brush for the life of the object.
class Selected {
public:
    // Takes over the pen: the destructor deletes it, so the caller passes a freshly created one
    // and keeps no use of it afterwards. Declare the object after its canvas, so that it is
    // destroyed while the context still exists.
    Selected(HDC dc, HPEN pen) : m_dc(dc), m_pen(pen), m_initialPen(SelectObject(dc, pen)) {}
    Selected(HDC dc, HBRUSH brush) : m_dc(dc), m_brush(brush), m_initialBrush(SelectObject(dc, brush)) {}
    // The initial object goes back first, because GDI objects must not be deleted while a context
    // still has them selected.
    ~Selected()
    {
        if (m_pen) {
            SelectObject(m_dc, m_initialPen);
            DeleteObject(m_pen);
        }
        if (m_brush) {
            SelectObject(m_dc, m_initialBrush);
            DeleteObject(m_brush);
        }
    }

private:
    HDC m_dc;
    HPEN m_pen;
    HPEN m_initialPen;
    HBRUSH m_brush;
    HBRUSH m_initialBrush;
};

// The pixels of the canvas as text, one character per pixel, one line per row.
std::string picture(const Canvas& canvas, int width, int height, std::initializer_list<std::pair<COLORREF, char>> legend)
{
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A colour missing from the legend stays '?', so an unexpected colour shows up in the
            // failed comparison instead of passing for background.
            char c = '?';
            for (const auto& [colour, symbol] : legend)
                if (canvas.at(x, y) == colour)
                    c = symbol;
            text += c;
        }
        text += '\n';
    }
    return text;
}

TEST_F(ShapesTest, FillRectLeavesOutTheRightAndBottomEdges)
{
    Canvas canvas(4, 3, 0xFFFFFF);
    const HBRUSH brush = CreateSolidBrush(0);
    // Left 1 and right 3 cover columns 1 and 2, top 0 and bottom 2 cover rows 0 and 1: four
    // pixels.
    EXPECT_TRUE(FillRect(canvas.dc(), RECT{1, 0, 3, 2}, brush));
    EXPECT_EQ(picture(canvas, 4, 3, {{0, '#'}, {0xFFFFFF, '.'}}), ".##.\n.##.\n....\n");
    // An empty rectangle draws nothing.
    FillRect(canvas.dc(), RECT{3, 0, 3, 3}, brush);
    // The four pixels are those of the first fill; the second had equal left and right edges and
    // added none.
    EXPECT_EQ(canvas.count(0), 4);
    DeleteObject(brush);
    EXPECT_FALSE(FillRect(canvas.dc(), RECT{0, 0, 4, 3}, HBRUSH()));
}

TEST_F(ShapesTest, TheStockDcBrushFillsInTheColourOfTheContextItFills)
{
    Canvas first(2, 1, 0x000000);
    Canvas second(2, 1, 0x000000);
    // This brush has no colour of its own. Each fill looks up the brush colour of the context it
    // draws into, which starts out white.
    const HBRUSH brush = HBRUSH(GetStockObject(DC_BRUSH));
    EXPECT_EQ(GetDCBrushColor(first.dc()), 0xFFFFFFu);
    // The call returns the colour it replaces, here the initial white.
    EXPECT_EQ(SetDCBrushColor(first.dc(), 0x0000FF), 0xFFFFFFu);
    FillRect(first.dc(), RECT{0, 0, 1, 1}, brush);
    FillRect(second.dc(), RECT{0, 0, 1, 1}, brush);
    SetDCBrushColor(first.dc(), 0x00FF00);
    FillRect(first.dc(), RECT{1, 0, 2, 1}, brush);
    // Changing the brush colour later leaves pixels already drawn alone, so the first pixel is
    // still red while the second is green.
    EXPECT_EQ(first.at(0, 0), 0x0000FFu);
    EXPECT_EQ(first.at(1, 0), 0x00FF00u);
    // The second context never had its colour set, so it fills white although the first one was
    // already red.
    EXPECT_EQ(second.at(0, 0), 0xFFFFFFu);
    DeleteObject(brush); // a stock object stays
    EXPECT_TRUE(FillRect(second.dc(), RECT{1, 0, 2, 1}, brush));
}

TEST_F(ShapesTest, FrameRectPaintsOnePixelInsideTheRectangle)
{
    Canvas canvas(5, 4, 0xFFFFFF);
    const HBRUSH brush = CreateSolidBrush(0);
    // Right and bottom are left out here too: the frame runs along columns 0 and 3 and rows 0 and
    // 3, and column 4 stays white.
    EXPECT_TRUE(FrameRect(canvas.dc(), RECT{0, 0, 4, 4}, brush));
    EXPECT_EQ(picture(canvas, 5, 4, {{0, '#'}, {0xFFFFFF, '.'}}), "####.\n#..#.\n#..#.\n####.\n");
    // A reversed rectangle is empty: nothing is drawn.
    Canvas other(5, 4, 0xFFFFFF);
    EXPECT_FALSE(FrameRect(other.dc(), RECT{4, 0, 1, 4}, brush));
    EXPECT_EQ(other.count(0), 0);
    DeleteObject(brush);
}

TEST_F(ShapesTest, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    Canvas canvas(5, 4, 0xFFFFFF);
    const Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, 0x000000));
    const Selected brush(canvas.dc(), CreateSolidBrush(0x0000FF));
    // The outline takes columns 0 and 3 and rows 0 and 3, which leaves a 2 by 2 interior for the
    // brush.
    EXPECT_TRUE(Rectangle(canvas.dc(), 0, 0, 4, 4));
    EXPECT_EQ(picture(canvas, 5, 4, {{0, '#'}, {0xFF, 'r'}, {0xFFFFFF, '.'}}), "####.\n#rr#.\n#rr#.\n####.\n");
}

TEST_F(ShapesTest, RectangleOutlineAndInteriorAtTheirEdgeCases)
{
    struct Case {
        const char* name;
        RECT rect;
        bool nullBrush;
        bool clipped; // a hole of columns 2 and 3 cut out of the clip
        const char* expected;
    };
    // A rectangle one or two pixels thick is all outline and shows no red. In the clipped case the
    // interior spans columns 1 to 3, but with 2 and 3 cut out just column 1 is filled, and the
    // outline breaks off in the same two columns.
    const Case cases[] = {
        {"one wide", {1, 0, 2, 4}, false, false, ".#...\n.#...\n.#...\n.#...\n"},
        {"one high", {0, 1, 4, 2}, false, false, ".....\n####.\n.....\n.....\n"},
        {"two high", {0, 1, 5, 3}, false, false, ".....\n#####\n#####\n.....\n"},
        {"hollow", {0, 0, 4, 4}, true, false, "####.\n#..#.\n#..#.\n####.\n"},
        {"clipped", {0, 0, 5, 4}, false, true, "##..#\n#r..#\n#r..#\n##..#\n"},
    };
    for (const Case& c : cases) {
        Canvas canvas(5, 4, 0xFFFFFF);
        const Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, 0x000000));
        // Optional because the hollow case has no brush to own: the stock brush is selected
        // directly and must not go through Selected, which would delete it. When filled, it is
        // destroyed before the pen and the canvas.
        std::optional<Selected> brush;
        if (c.nullBrush)
            SelectObject(canvas.dc(), HBRUSH(GetStockObject(NULL_BRUSH)));
        else
            brush.emplace(canvas.dc(), CreateSolidBrush(0x0000FF));
        if (c.clipped)
            ExcludeClipRect(canvas.dc(), 2, 0, 4, 4);
        Rectangle(canvas.dc(), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        SelectClipRgn(canvas.dc(), HRGN()); // pixels outside a clip do not read back
        EXPECT_EQ(picture(canvas, 5, 4, {{0, '#'}, {0xFF, 'r'}, {0xFFFFFF, '.'}}), c.expected) << c.name;
    }
}

TEST_F(ShapesTest, RectangleWithTheNullPenFillsOnePixelLess)
{
    Canvas canvas(5, 4, 0xFFFFFF);
    // Selected by hand rather than through Selected, because a stock pen is not the test's to
    // delete.
    const HPEN initial = SelectObject(canvas.dc(), HPEN(GetStockObject(NULL_PEN)));
    const Selected brush(canvas.dc(), CreateSolidBrush(0x0000FF));
    // Without an outline the fill covers columns 0 to 2 and rows 0 to 2, where a visible pen would
    // have reached column and row 3.
    Rectangle(canvas.dc(), 0, 0, 4, 4);
    SelectObject(canvas.dc(), initial);
    EXPECT_EQ(picture(canvas, 5, 4, {{0xFF, 'r'}, {0xFFFFFF, '.'}}), "rrr..\nrrr..\nrrr..\n.....\n");
}

TEST_F(ShapesTest, LinesLeaveOutTheirEndPointAndContinueFromIt)
{
    Canvas canvas(5, 3, 0xFFFFFF);
    MoveToEx(canvas.dc(), 0, 0);
    LineTo(canvas.dc(), 3, 0);
    POINT position;
    // The last argument receives the position before the move. It is 3, the end of the line just
    // drawn, although that pixel itself was not painted.
    MoveToEx(canvas.dc(), 0, 0, &position);
    EXPECT_EQ(position.x, 3);
    // Back to the end point, so that the next line paints it. Going down paints (3,0) and (3,1);
    // going left then paints (3,2) and (2,2) and leaves (1,2) white.
    MoveToEx(canvas.dc(), 3, 0);
    LineTo(canvas.dc(), 3, 2);
    LineTo(canvas.dc(), 1, 2);
    EXPECT_EQ(picture(canvas, 5, 3, {{0, '#'}, {0xFFFFFF, '.'}}), "####.\n...#.\n..##.\n");
    // A diagonal steps one pixel per row.
    Canvas diagonal(4, 4, 0xFFFFFF);
    MoveToEx(diagonal.dc(), 0, 0);
    LineTo(diagonal.dc(), 3, 3);
    EXPECT_EQ(picture(diagonal, 4, 4, {{0, '#'}, {0xFFFFFF, '.'}}), "#...\n.#..\n..#.\n....\n");
}

TEST_F(ShapesTest, WidePensAreCentredOnTheLine)
{
    Canvas canvas(9, 7, 0xFFFFFF);
    const Selected pen(canvas.dc(), CreatePen(PS_SOLID, 3, 0x0000FF));
    MoveToEx(canvas.dc(), 2, 3);
    LineTo(canvas.dc(), 6, 3);
    // Three pixels centred on row 3 cover rows 2 to 4; rows 1 and 5 must stay white.
    for (int y : {2, 3, 4})
        EXPECT_EQ(canvas.at(4, y), 0x0000FFu) << "row " << y;
    EXPECT_EQ(canvas.at(4, 1), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(4, 5), 0xFFFFFFu);
    // The line ends at columns 2 and 6. Columns 0 and 8 lie two pixels further out, beyond half
    // the pen's width, so not even a rounded end may touch them.
    EXPECT_EQ(canvas.at(0, 3), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(8, 3), 0xFFFFFFu);
}

TEST_F(ShapesTest, PensDrawThroughTheRop2Mode)
{
    Canvas canvas(3, 1, 0x00FF00);
    const Selected pen(canvas.dc(), CreatePen(PS_SOLID, 1, 0xFFFFFF));
    // The call returns the mode it replaces; a fresh context copies the pen.
    EXPECT_EQ(SetROP2(canvas.dc(), R2_XORPEN), R2_COPYPEN);
    MoveToEx(canvas.dc(), 0, 0);
    LineTo(canvas.dc(), 2, 0);
    // White xor green: 0xFFFFFF ^ 0x00FF00 = 0xFF00FF. Pixel 2 is the end point and keeps its
    // green.
    EXPECT_EQ(canvas.at(0, 0), 0xFF00FFu);
    EXPECT_EQ(canvas.at(2, 0), 0x00FF00u);
    MoveToEx(canvas.dc(), 0, 0);
    // Drawing the same line again applies the xor a second time, which brings back the original
    // green.
    LineTo(canvas.dc(), 2, 0);
    EXPECT_EQ(canvas.count(0x00FF00), 3);
    SetROP2(canvas.dc(), R2_NOP);
    MoveToEx(canvas.dc(), 0, 0);
    LineTo(canvas.dc(), 2, 0);
    EXPECT_EQ(canvas.count(0x00FF00), 3);
}

TEST_F(ShapesTest, ArcWithMeetingRadialsDrawsTheWholeEllipseAndLeavesItsInside)
{
    Canvas canvas(11, 11, 0xFFFFFF);
    // Both radial points are the same, (0,0), so the arc starts and ends in one direction and goes
    // all the way round.
    EXPECT_TRUE(Arc(canvas.dc(), 0, 0, 11, 11, 0, 0, 0, 0));
    // A box of 0 to 11 holds columns and rows 0 to 10 with the centre at 5, so the ellipse touches
    // the middle pixel of each side. Its centre and the corner of the box stay white.
    EXPECT_EQ(canvas.at(5, 0), 0u);
    EXPECT_EQ(canvas.at(5, 10), 0u);
    EXPECT_EQ(canvas.at(0, 5), 0u);
    EXPECT_EQ(canvas.at(10, 5), 0u);
    EXPECT_EQ(canvas.at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(0, 0), 0xFFFFFFu);
    // Half an ellipse: from the right radial counter-clockwise to the left one, the top half.
    Canvas half(11, 11, 0xFFFFFF);
    Arc(half.dc(), 0, 0, 11, 11, 10, 5, 0, 5);
    EXPECT_EQ(half.at(5, 0), 0u);
    EXPECT_EQ(half.at(5, 10), 0xFFFFFFu);
}

TEST_F(ShapesTest, PixelsReadBackAndOutsideIsInvalid)
{
    Canvas canvas(2, 2, 0xFFFFFF);
    EXPECT_EQ(SetPixel(canvas.dc(), 1, 1, 0x123456), 0x123456u);
    EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), 0x123456u);
    // Column 2 is the first one outside a canvas two pixels wide.
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc(), 5, 5, 0), CLR_INVALID);
    // Outside the clipping region too.
    ExcludeClipRect(canvas.dc(), 0, 0, 1, 1);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), CLR_INVALID);
    // A one-bit surface shows the nearest of black and white.
    Canvas mono(CreateBitmap(1, 1, 1, 1));
    // The value returned is the colour that was really stored: 0xC0C0C0 is nearer to white, so
    // white comes back and not the grey asked for.
    EXPECT_EQ(SetPixel(mono.dc(), 0, 0, 0xC0C0C0), 0xFFFFFFu);
}

TEST_F(ShapesTest, GradientsPlaceTheVertexColoursOnTheEdges)
{
    // Red from 0 to 255 over four rows: 0, 63.75, 127.5, 191.25, rounded half to even.
    Canvas canvas(2, 4, 0xFFFFFF);
    // Each vertex is x, y, red, green, blue and alpha, with 16 bits to a channel: 0xFF00 is 255
    // and 0x8000 is 128 in the high byte. Blue therefore climbs by 32 a row: 0, 32, 64, 96.
    const TRIVERTEX vertices[] = {{0, 0, 0, 0, 0, 0}, {2, 4, 0xFF00, 0, 0x8000, 0}};
    // The two numbers are indexes into the vertex array, naming opposite corners of the rectangle.
    // The same pair serves for both arrays below.
    const GRADIENT_RECT rect{0, 1};
    ASSERT_TRUE(GradientFill(canvas.dc(), vertices, std::span(&rect, 1), GRADIENT_FILL_RECT_V));
    const COLORREF rows[] = {rgbValue(0, 0, 0), rgbValue(64, 0, 32), rgbValue(128, 0, 64), rgbValue(191, 0, 96)};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(canvas.at(0, y), rows[y]) << "row " << y;
        EXPECT_EQ(canvas.at(1, y), rows[y]) << "row " << y;
    }
    // Horizontal, with the vertices given right to left: the colour still follows them.
    Canvas across(2, 1, 0xFFFFFF);
    const TRIVERTEX reversed[] = {{2, 1, 0, 0, 0, 0}, {0, 0, 0xFF00, 0xFF00, 0xFF00, 0}};
    GradientFill(across.dc(), reversed, std::span(&rect, 1), GRADIENT_FILL_RECT_H);
    // The white vertex lies at x 0, so the left pixel is white. The right one is halfway to black:
    // 127.5, which rounds to the even 128.
    EXPECT_EQ(across.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(across.at(1, 0), rgbValue(128, 128, 128));
    // Mode 2 is GDI's triangle fill, which is refused here.
    EXPECT_FALSE(GradientFill(across.dc(), reversed, std::span(&rect, 1), 2));
}

} // namespace
} // namespace velmora::gdi
