/*
 * Exercises the rules for handles: how objects are counted, selected, shared, refused and deleted,
 * and which formats new bitmaps take. The usual order is to create an object, select it into a
 * memory context, put the previous object back and only then delete it, because deletion is
 * refused while it is selected. The fixture is GdiTest itself, so an object left behind fails the
 * very test that made it.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <QApplication>
#include <QFontInfo>

namespace velmora::gdi {
namespace {

using ObjectsTest = GdiTest;

TEST_F(ObjectsTest, CountsLiveObjectsByKindAndForgetsThemWhenDeleted)
{
    // Differences are tested, not totals, because other objects may already be live.
    const LiveObjectCounts before = liveObjectCounts();
    const HBRUSH brush = CreateSolidBrush(0x123456);
    const HPEN pen = CreatePen(PS_SOLID, 1, 0);
    const HDC dc = CreateCompatibleDC();
    EXPECT_EQ(liveObjectCounts()[ObjectKind::Brush], before[ObjectKind::Brush] + 1);
    EXPECT_EQ(liveObjectCounts()[ObjectKind::Pen], before[ObjectKind::Pen] + 1);
    EXPECT_EQ(liveObjectCounts()[ObjectKind::DeviceContext], before[ObjectKind::DeviceContext] + 1);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(liveObjectCounts() == before);
}

TEST_F(ObjectsTest, DeletedHandlesAreRefusedEvenWhenTheirSlotIsReused)
{
    const HBRUSH first = CreateSolidBrush(0x0000FF);
    ASSERT_TRUE(DeleteObject(first));
    const HBRUSH second = CreateSolidBrush(0x00FF00);
    // The second brush may occupy the slot the first one left. If the old handle were taken for
    // the new brush, this call would delete the green brush and the fill below would fail.
    EXPECT_FALSE(DeleteObject(first));
    Canvas canvas(2, 1);
    EXPECT_FALSE(FillRect(canvas.dc(), RECT{0, 0, 2, 1}, first));
    EXPECT_TRUE(FillRect(canvas.dc(), RECT{0, 0, 2, 1}, second));
    EXPECT_EQ(canvas.at(1, 0), 0x00FF00u);
    DeleteObject(second);
}

TEST_F(ObjectsTest, SelectReturnsThePreviousObjectAndRefusesOtherKinds)
{
    const HDC dc = CreateCompatibleDC();
    const HBRUSH brush = CreateSolidBrush(0xFF);
    // A fresh context starts with the stock white brush and black pen, and each successful
    // selection hands back what it replaced.
    EXPECT_EQ(SelectObject(dc, brush), HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(SelectObject(dc, HBRUSH(GetStockObject(BLACK_BRUSH))), brush);
    // A pen handle passed as a brush is not a brush.
    const HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // Going through the generic handle gets the pen past the compiler, so the kind has to be
    // checked at run time. The next line still gets the stock pen back, so the refusal selected
    // nothing.
    EXPECT_FALSE(SelectObject(dc, HBRUSH(HGDIOBJ(pen))));
    EXPECT_EQ(SelectObject(dc, pen), HPEN(GetStockObject(BLACK_PEN)));
    SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteDC(dc);
}

TEST_F(ObjectsTest, ObjectsSelectedIntoAContextCannotBeDeleted)
{
    const HDC dc = CreateCompatibleDC();
    const HBRUSH brush = CreateSolidBrush(0xFF);
    const HBITMAP bitmap = CreateCompatibleBitmap({}, 4, 4);
    const HBRUSH initialBrush = SelectObject(dc, brush);
    const HBITMAP initialBitmap = SelectObject(dc, bitmap);
    // A refused deletion leaves the object usable: the same handles are deleted successfully once
    // the initial objects are back.
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(bitmap));
    SelectObject(dc, initialBrush);
    SelectObject(dc, initialBitmap);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(dc);
}

TEST_F(ObjectsTest, DeletingAContextReleasesWhatIsSelectedWithoutDeletingIt)
{
    const HDC dc = CreateCompatibleDC();
    const HBITMAP bitmap = CreateCompatibleBitmap({}, 4, 4);
    SelectObject(dc, bitmap);
    ASSERT_TRUE(DeleteDC(dc));
    // Success shows two things: the bitmap outlived the context, and it no longer counts as
    // selected.
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(ObjectsTest, ABitmapIsSelectedIntoOneContextAtATime)
{
    const HDC first = CreateCompatibleDC();
    const HDC second = CreateCompatibleDC();
    const HBITMAP bitmap = CreateCompatibleBitmap({}, 4, 4);
    const HBITMAP initial = SelectObject(first, bitmap);
    // The refusal leaves the bitmap in the first context, which must let go of it before the
    // second can take it.
    EXPECT_FALSE(SelectObject(second, bitmap));
    SelectObject(first, initial);
    const HBITMAP secondInitial = SelectObject(second, bitmap);
    EXPECT_TRUE(secondInitial);
    SelectObject(second, secondInitial);
    DeleteObject(bitmap);
    DeleteDC(first);
    DeleteDC(second);
}

TEST_F(ObjectsTest, StockObjectsAreSharedAndSurviveDeletion)
{
    const HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    EXPECT_EQ(white, GetStockObject(WHITE_BRUSH));
    // Deleting a stock object reports success but has no effect, so the same handle still fills
    // below.
    EXPECT_TRUE(DeleteObject(white));
    // The canvas starts black, so a white pixel can only come from the fill.
    Canvas canvas(1, 1, 0);
    EXPECT_TRUE(FillRect(canvas.dc(), RECT{0, 0, 1, 1}, HBRUSH(white)));
    EXPECT_EQ(canvas.at(0, 0), 0xFFFFFFu);
    EXPECT_FALSE(GetStockObject(99));
}

TEST_F(ObjectsTest, TheMenuFontIsKeptLikeAStockObjectAndFollowsTheApplicationsMenuFont)
{
    const LiveObjectCounts before = liveObjectCounts();
    const HFONT menu = menuFont();
    EXPECT_EQ(menuFont(), menu);
    // The font is kept between calls and not counted as live, so nothing here deletes it.
    EXPECT_TRUE(liveObjectCounts() == before);
    const auto heightOf = [](HFONT font) {
        Canvas canvas(1, 1, 0);
        // The font is still selected when the canvas deletes its context, which releases the font
        // without deleting it.
        SelectObject(canvas.dc(), font);
        TEXTMETRICA metrics;
        GetTextMetricsA(canvas.dc(), metrics);
        return metrics.tmHeight;
    };
    const QFont standard = QApplication::font("QMenu");
    QFont larger = standard;
    // QFontInfo gives the resolved size, as QFont::pixelSize() is -1 for a font set in points.
    larger.setPixelSize(3 * QFontInfo(standard).pixelSize());
    QApplication::setFont(larger, "QMenu");
    const HFONT large = menuFont();
    // The standard font is back before anything is measured, so each handle has to remember the
    // font it was made for.
    QApplication::setFont(standard, "QMenu");
    EXPECT_NE(large, menu);
    EXPECT_GT(heightOf(large), heightOf(menu));
    EXPECT_EQ(menuFont(), menu);
}

TEST_F(ObjectsTest, CompatibleBitmapsTakeTheFormatOfWhatTheContextHolds)
{
    struct Case {
        const char* name;
        int selectedBits; // 0: a fresh context
        int expectedBits;
    };
    // A fresh memory context holds a one-bit bitmap, so a bitmap compatible with it has one bit as
    // well, not the screen's 32.
    for (const Case& c : {Case{"fresh memory context", 0, 1}, Case{"one-bit selected", 1, 1},
                          Case{"colour selected", 32, 32}}) {
        SCOPED_TRACE(c.name);
        const HDC dc = CreateCompatibleDC();
        const HBITMAP selected = c.selectedBits == 1 ? CreateBitmap(2, 2, 1, 1) : CreateCompatibleBitmap({}, 2, 2);
        // For the fresh context the bitmap is made but not selected, and the null handle says that
        // there is nothing to put back.
        const HBITMAP initial = c.selectedBits ? SelectObject(dc, selected) : HBITMAP();
        const HBITMAP made = CreateCompatibleBitmap(dc, 5, 3);
        BITMAP info;
        ASSERT_TRUE(GetObjectA(made, info));
        EXPECT_EQ(info.bmBitsPixel, c.expectedBits);
        EXPECT_EQ(info.bmWidth, 5);
        EXPECT_EQ(info.bmHeight, 3);
        DeleteObject(made);
        if (initial)
            SelectObject(dc, initial);
        DeleteObject(selected);
        DeleteDC(dc);
    }
    const HDC screen = GetDC();
    const HBITMAP colour = CreateCompatibleBitmap(screen, 3, 3);
    BITMAP info;
    ASSERT_TRUE(GetObjectA(colour, info));
    EXPECT_EQ(info.bmBitsPixel, 32);
    DeleteObject(colour);
    ReleaseDC(screen);
}

TEST_F(ObjectsTest, AZeroSizedCompatibleBitmapIsTheSharedOneBitBitmap)
{
    const HBITMAP empty = CreateCompatibleBitmap({}, 0, 0);
    BITMAP info;
    ASSERT_TRUE(GetObjectA(empty, info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // One zero dimension is enough to get the shared bitmap.
    EXPECT_EQ(empty, CreateCompatibleBitmap({}, 0, 7));
    // As with stock objects, success here destroys nothing: the handle is selected again below.
    EXPECT_TRUE(DeleteObject(empty));
    // It can sit in several contexts at once.
    const HDC first = CreateCompatibleDC();
    const HDC second = CreateCompatibleDC();
    EXPECT_TRUE(SelectObject(first, empty));
    // An ordinary bitmap would be refused here while the first context holds it.
    EXPECT_TRUE(SelectObject(second, empty));
    DeleteDC(first);
    DeleteDC(second);
}

TEST_F(ObjectsTest, CreateBitmapReadsSixteenBitAlignedRowsAndRefusesShortData)
{
    // 3 x 2, one bit: rows 101 and 010, each padded to two bytes.
    const BYTE bits[] = {0xA0, 0x00, 0x40, 0x00};
    // The high bit is the leftmost pixel and a set bit reads as white. Rows taken one byte apart
    // would find 0x00 for the second row and make (1, 1) black.
    Canvas canvas(CreateBitmap(3, 2, 1, 1, bits));
    EXPECT_EQ(canvas.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(1, 0), 0x000000u);
    EXPECT_EQ(canvas.at(2, 0), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(1, 1), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(0, 1), 0x000000u);
    const BYTE colourBits[] = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0}; // 2 x 1 at 32 bits, blue first
    Canvas colour(CreateBitmap(2, 1, 1, 32, colourBits));
    // Blue comes first in the data but sits in the high byte of a COLORREF, so the bytes 10 20 30
    // read as 0x102030.
    EXPECT_EQ(colour.at(0, 0), 0x102030u);
    EXPECT_EQ(colour.at(1, 0), 0x405060u);
    // Two rows of two bytes need four bytes, and three are given.
    EXPECT_FALSE(CreateBitmap(3, 2, 1, 1, std::span(bits, 3)));
    EXPECT_FALSE(CreateBitmap(3, 2, 1, 8));
}

TEST_F(ObjectsTest, PensOtherThanSolidOrNullAreRefused)
{
    EXPECT_FALSE(CreatePen(1, 1, 0));
    // A null pen is a real object with a valid handle, and has to be deleted like the others.
    const HPEN null = CreatePen(PS_NULL, 1, 0);
    EXPECT_TRUE(null);
    DeleteObject(null);
}

TEST_F(ObjectsTest, QtImagesGoInAndOutOfBitmaps)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 0));
    image.setPixel(1, 0, qRgb(200, 100, 50));
    const HBITMAP bitmap = createBitmapFromImage(image);
    const QImage back = imageFromBitmap(bitmap);
    // Alpha is dropped, not multiplied in: the pixel with alpha 0 keeps 10, 20, 30 and comes back
    // opaque, since qRgb() sets alpha to 255.
    EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(back.pixel(1, 0), qRgb(200, 100, 50));
    DeleteObject(bitmap);
}

TEST_F(ObjectsTest, FaceNamesKeepThirtyOneCharacters)
{
    LOGFONTA font;
    setLogFontFaceName(font, QStringLiteral("Tahoma"));
    EXPECT_EQ(logFontFaceName(font), QStringLiteral("Tahoma"));
    // The field has room for 32 characters with the closing zero, so a name of 40 is cut to 31.
    setLogFontFaceName(font, QString(40, QLatin1Char('x')));
    EXPECT_EQ(logFontFaceName(font), QString(31, QLatin1Char('x')));
}

} // namespace
} // namespace velmora::gdi
