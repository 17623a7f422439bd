/*
 * Exercises the life of a cMemDC: creating and recreating its surface, wrapping a context that
 * belongs to someone else, taking over brushes, pens, fonts and bitmaps, and letting go of them
 * again. Ownership is checked by counting. A test reads live() for one kind of GDI object once
 * Init has run, hands objects over, and expects the count to rise by one at most, since a replaced
 * object must be deleted. Other tests read pixels or text metrics back from the surface. Colours
 * are written blue, green, red from the high byte down, so 0x0000FF is red.
 */
#include "tests/drawing/DrawingTestSupport.h"

namespace velmora {
namespace {

using gdi::ObjectKind;
using LifecycleTest = MemDCTest;

// A size of 0 by 0 still yields a real memory context, so callers must ask IsCreated and not infer
// it from the width or height.
TEST_F(LifecycleTest, InitWithoutArgumentsMakesAnEmptyScreenCompatibleSurface)
{
    cMemDC surface;
    EXPECT_FALSE(surface.IsCreated());
    EXPECT_FALSE(surface.hdc());
    EXPECT_TRUE(surface.Init());
    EXPECT_TRUE(surface.IsCreated());
    EXPECT_TRUE(surface.IsMemoryDC());
    EXPECT_EQ(surface.Width(), 0);
    EXPECT_EQ(surface.Height(), 0);
    // Text can be measured on it all the same.
    EXPECT_GT(surface.TextHeight(QStringLiteral("ABCH")), 0);
    surface.Destroy();
    EXPECT_FALSE(surface.IsCreated());
}

TEST_F(LifecycleTest, InitAgainRecreatesTheSurfaceAtTheNewSize)
{
    cMemDC surface;
    surface.Init(4, 4);
    // Both counts are taken with the first surface alive. If the second Init forgot to release the
    // old context or bitmap, they would end up one higher.
    const int contexts = live(ObjectKind::DeviceContext);
    const int bitmaps = live(ObjectKind::Bitmap);
    surface.Init(8, 2);
    EXPECT_EQ(live(ObjectKind::DeviceContext), contexts);
    EXPECT_EQ(live(ObjectKind::Bitmap), bitmaps);
    EXPECT_EQ(surface.Width(), 8);
    EXPECT_EQ(surface.Height(), 2);
    // Column 7 lies outside the old 4 by 4 bitmap and row 2 lies inside it, so this pair of pixels
    // tells the new 8 by 2 bitmap from the old one.
    EXPECT_NE(surface.GetPixel(7, 1), gdi::CLR_INVALID);
    EXPECT_EQ(surface.GetPixel(7, 2), gdi::CLR_INVALID);
}

TEST_F(LifecycleTest, ASuppliedContextIsWrappedAndNeverDeleted)
{
    Context caller(6, 6, 0x00FF00);
    {
        cMemDC surface;
        // The fourth argument is a context to draw on, and Init returns that same handle instead
        // of making one.
        EXPECT_EQ(surface.Init(6, 6, {}, caller.dc()), caller.dc());
        EXPECT_FALSE(surface.IsMemoryDC());
        // The right and bottom edges are exclusive: the fill covers pixels 0 and 1 each way, which
        // is why (1, 1) turns red and (2, 2) keeps the caller's green.
        surface.FillRect(0, 0, 2, 2, 0x0000FF);
        // On a wrapped context Destroy changes nothing: the surface still counts as created and
        // keeps the handle, unlike a surface that made its own context.
        surface.Destroy();
        EXPECT_TRUE(surface.IsCreated());
        EXPECT_EQ(surface.hdc(), caller.dc());
    }
    // The caller's context outlives the surface and kept what was drawn.
    EXPECT_EQ(caller.at(1, 1), 0x0000FFu);
    EXPECT_EQ(caller.at(2, 2), 0x00FF00u);
}

TEST_F(LifecycleTest, AParentGivesItsColoursBackgroundModeAndAnEquivalentFont)
{
    Context parent(4, 4, 0xFFFFFF);
    gdi::SetTextColor(parent.dc(), 0x0000FF);
    gdi::SetBkColor(parent.dc(), 0xFF0000);
    gdi::SetBkMode(parent.dc(), gdi::TRANSPARENT);
    gdi::LOGFONTA logFont;
    gdi::setLogFontFaceName(logFont, QStringLiteral("Tahoma"));
    // A negative height is the character height in pixels. At 96 dpi 12 pixels are 12 * 72 / 96 =
    // 9 points, the size expected below.
    logFont.lfHeight = -12;
    logFont.lfWeight = gdi::FW_BOLD;
    logFont.lfItalic = 1;
    const gdi::HFONT font = gdi::CreateFontIndirectA(logFont);
    const gdi::HFONT initial = gdi::SelectObject(parent.dc(), font);
    {
        cMemDC surface;
        surface.Init(4, 4, parent.dc());
        EXPECT_EQ(surface.ForeColor(), 0x0000FFu);
        EXPECT_EQ(surface.BackColor(), 0xFF0000u);
        EXPECT_EQ(surface.BackStyle(), gdi::TRANSPARENT);
        const auto copy = surface.Font();
        EXPECT_EQ(copy->name(), QStringLiteral("Tahoma"));
        EXPECT_DOUBLE_EQ(copy->size(), 9.0);
        EXPECT_TRUE(copy->bold());
        EXPECT_TRUE(copy->italic());
        EXPECT_FALSE(copy->underline());
        EXPECT_EQ(surface.FontHeight(), surface.TextHeight(QStringLiteral("x")));
    }
    // The parent's first font goes back in before the new one is deleted, because GDI objects
    // should not be deleted while a context has them selected.
    gdi::SelectObject(parent.dc(), initial);
    gdi::DeleteObject(font);
}

TEST_F(LifecycleTest, BrushesHandedOverAreOwnedAndDeletedWhenReplaced)
{
    cMemDC surface;
    surface.Init(2, 2);
    // Taken before the two brushes are made, so one survivor reads as brushes + 1 and none as
    // brushes.
    const int brushes = live(ObjectKind::Brush);
    const gdi::HBRUSH first = gdi::CreateSolidBrush(0x0000FF);
    const gdi::HBRUSH second = gdi::CreateSolidBrush(0x00FF00);
    surface.Brush(first);
    surface.Brush(second);
    EXPECT_EQ(live(ObjectKind::Brush), brushes + 1) << "the first brush is deleted";
    EXPECT_EQ(surface.Brush(), second);
    // Handing over the current brush again keeps it.
    surface.Brush(second);
    EXPECT_EQ(live(ObjectKind::Brush), brushes + 1);
    // With no colour given, the fill comes from the current brush. The outline runs along rows and
    // columns 0 and 2, and 2 is off this 2 by 2 surface, so (1, 1) is the one visible inside
    // pixel.
    surface.Rectangle(0, 0, 3, 3);
    EXPECT_EQ(surface.GetPixel(1, 1), 0x00FF00u);
    // 0 puts the context's own brush back and deletes the last one.
    surface.Brush({});
    EXPECT_EQ(live(ObjectKind::Brush), brushes);
    EXPECT_FALSE(surface.Brush());
}

TEST_F(LifecycleTest, TheCheckerboardBrushSurvivesBeingReplaced)
{
    cMemDC surface;
    // The pattern brush is only available once the surface exists. After that, repeated calls
    // return the same handle, so it must outlive any stay as the current brush.
    EXPECT_FALSE(surface.DotBrush());
    surface.Init(4, 2);
    const gdi::HBRUSH dots = surface.DotBrush();
    ASSERT_TRUE(dots);
    EXPECT_EQ(surface.DotBrush(), dots);
    surface.Brush(dots);
    // This takes the place of the dot brush, which an ordinary brush would not survive. The next
    // call then deletes the red one.
    surface.Brush(gdi::CreateSolidBrush(0x0000FF));
    surface.Brush({});
    // Still alive, and drawn in the surface's text and background colours.
    surface.ForeColor(0x0000FF);
    surface.BackColor(0xFF0000);
    surface.FillRect(0, 0, -1, -1, kNoColor, dots);
    // A pixel has the text colour where x + y is odd and the background colour elsewhere, starting
    // with background at (0, 0).
    EXPECT_EQ(picture(surface.hdc(), 4, 2, {{0x0000FF, 't'}, {0xFF0000, 'b'}}), "btbt\ntbtb\n");
    // As the current brush at the end it is deleted once.
    surface.Brush(dots);
}

TEST_F(LifecycleTest, PensHandedOverAreOwnedAndDeletedWhenReplaced)
{
    cMemDC surface;
    surface.Init(2, 2);
    const int pens = live(ObjectKind::Pen);
    // CreatePen leaves the pen to its caller, and passing it straight to Pen moves that ownership
    // to the surface. The second call therefore has to delete the red pen.
    surface.Pen(surface.CreatePen(0x0000FF));
    surface.Pen(surface.CreatePen(0x00FF00));
    EXPECT_EQ(live(ObjectKind::Pen), pens + 1);
    surface.Pen({});
    EXPECT_EQ(live(ObjectKind::Pen), pens);
}

TEST_F(LifecycleTest, FontSizesBecomeCharacterHeightsInPixels)
{
    struct Case {
        double size;
        int pixels;
    };
    // Pixels are size * 96 / 72 cut to a whole number: 8.25 gives exactly 11, while 10 gives 13.33
    // and so 13.
    for (const Case& c : {Case{9, 12}, Case{8.25, 11}, Case{10, 13}, Case{12, 16}}) {
        SCOPED_TRACE(c.size);
        cMemDC surface;
        surface.Init(1, 1);
        FontObject font;
        font.setName(QStringLiteral("Tahoma"));
        font.setSize(c.size);
        font.setUnderline(true);
        surface.Font(font);
        gdi::TEXTMETRICA metrics;
        gdi::GetTextMetricsA(surface.hdc(), metrics);
        // Internal leading is part of tmHeight, so it is subtracted to get the character height
        // that the size sets. FontHeight reports the full tmHeight instead.
        EXPECT_EQ(metrics.tmHeight - metrics.tmInternalLeading, c.pixels);
        EXPECT_EQ(surface.FontHeight(), metrics.tmHeight);
        const auto back = surface.Font();
        // The size is read back from the whole pixels and can differ from the one set: 10 points
        // become 13 pixels, which read as 9.75.
        EXPECT_DOUBLE_EQ(back->size(), c.pixels * 72.0 / 96);
        EXPECT_TRUE(back->underline());
    }
}

TEST_F(LifecycleTest, EachNewFontReplacesTheOneBefore)
{
    cMemDC surface;
    surface.Init(1, 1);
    const int fonts = live(ObjectKind::Font);
    FontObject font;
    surface.Font(font);
    font.setSize(20);
    surface.Font(font);
    EXPECT_EQ(live(ObjectKind::Font), fonts + 1);
    EXPECT_DOUBLE_EQ(surface.Font()->size(), 19.5); // 1920 / 72 truncates to 26 pixels
}

TEST_F(LifecycleTest, SystemFontsNeedNoSurface)
{
    const cMemDC surface;
    for (const auto& font : {surface.SystemMenuFont(), surface.SystemIconFont()}) {
        ASSERT_TRUE(font);
        EXPECT_FALSE(font->name().isEmpty());
        EXPECT_GT(font->size(), 0);
    }
    // The factor is negative because lfHeight holds a negative pixel height: -12 would give 9
    // points.
    EXPECT_DOUBLE_EQ(surface.SystemMenuFont()->size(), gdi::menuLogFont().lfHeight * -72.0 / 96);
}

TEST_F(LifecycleTest, TranslateColorResolvesSystemColoursAndKeepsNoColour)
{
    const cMemDC surface;
    EXPECT_EQ(surface.TranslateColor(kNoColor), kNoColor);
    // The high bit marks a system colour and the low byte is its index. Without that bit the top
    // byte is simply dropped, as the next check shows.
    EXPECT_EQ(surface.TranslateColor(0x80000010), kShadow);
    EXPECT_EQ(surface.TranslateColor(0x01123456), 0x123456u);
}

TEST_F(LifecycleTest, DrawTextWithCalcRectMeasuresThroughItsArguments)
{
    cMemDC surface;
    surface.Init(50, 20);
    surface.Cls(0xFFFFFF);
    int left = 3, top = 4, right = 3, bottom = 4;
    // DT_CALCRECT only measures: left and top stay, right and bottom are moved to fit. The
    // ampersand marks the access key and adds no width, so the result matches plain "Abrir".
    surface.DrawText(QStringLiteral("&Abrir"), left, top, right, bottom, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
    EXPECT_EQ(left, 3);
    EXPECT_EQ(top, 4);
    EXPECT_EQ(right, 3 + surface.TextWidth(QStringLiteral("Abrir")));
    EXPECT_EQ(bottom, 4 + surface.TextHeight(QStringLiteral("Abrir")));
    EXPECT_EQ(picture(surface.hdc(), 50, 20, {{0xFFFFFF, '.'}}).find_first_not_of(".\n"), std::string::npos);
    // Drawing puts the text inside the rectangle.
    surface.DrawText(QStringLiteral("&Abrir"), left, top, right, bottom, gdi::DT_SINGLELINE);
    // White is the only colour given a letter, so pixels of the drawn text appear as question
    // marks.
    EXPECT_NE(picture(surface.hdc(), 50, 20, {{0xFFFFFF, '.'}}).find('?'), std::string::npos);
}

TEST_F(LifecycleTest, ExtTextOutFillsItsRectangleWhenAsked)
{
    cMemDC surface;
    surface.Init(20, 10);
    surface.Cls(0xFFFFFF);
    surface.BackColor(0x00FF00);
    // The text is empty, so whatever changes comes from ETO_OPAQUE, which fills the rectangle with
    // the background colour up to but not including column and row 6.
    surface.ExtTextOut(QString(), 2, 2, 6, 6, 0, 0, gdi::ETO_OPAQUE);
    EXPECT_EQ(surface.GetPixel(2, 2), 0x00FF00u);
    EXPECT_EQ(surface.GetPixel(5, 5), 0x00FF00u);
    EXPECT_EQ(surface.GetPixel(6, 6), 0xFFFFFFu);
}

TEST_F(LifecycleTest, WithoutASurfaceTheStateReadsZeroAndDrawingDoesNothing)
{
    cMemDC surface;
    // There is no context to hold the colour, so the call is dropped and the value is not
    // remembered for a later read.
    surface.ForeColor(0x123456);
    EXPECT_EQ(surface.ForeColor(), 0u);
    EXPECT_EQ(surface.BackStyle(), 0);
    EXPECT_EQ(surface.DrawMode(), 0);
    EXPECT_EQ(surface.TextWidth(QStringLiteral("x")), 0);
    EXPECT_EQ(surface.FontHeight(), 0);
    EXPECT_FALSE(surface.Font());
    EXPECT_FALSE(surface.Image());
    int l = 0, t = 0, r = 0, b = 0;
    surface.DrawText(QStringLiteral("x"), l, t, r, b, gdi::DT_CALCRECT);
    EXPECT_EQ(r, 0);
    // A stock brush needs no deleting, so nothing is left over when the surface does not take it.
    surface.Brush(gdi::HBRUSH(gdi::GetStockObject(gdi::BLACK_BRUSH)));
    EXPECT_FALSE(surface.Brush());
    surface.Destroy();
}

TEST_F(LifecycleTest, DetachBitmapHandsTheBitmapToTheCaller)
{
    // Declared outside the block so that the bitmap can be used after the surface is gone.
    gdi::HBITMAP detached;
    {
        cMemDC surface;
        surface.Init(3, 3);
        surface.Cls(0x0000FF);
        detached = surface.DetachBitmap();
        EXPECT_FALSE(surface.IsMemoryDC());
        // Nothing is left to detach, so a second call returns an empty handle.
        EXPECT_FALSE(surface.DetachBitmap());
        // The surface made its context, so it still deletes it.
    }
    const gdi::HDC dc = gdi::CreateCompatibleDC();
    const gdi::HBITMAP initial = gdi::SelectObject(dc, detached);
    // A bitmap can be selected only while it exists and no other context holds it, so a valid
    // return shows that detaching really released it.
    ASSERT_TRUE(initial);
    EXPECT_EQ(gdi::GetPixel(dc, 2, 2), 0x0000FFu);
    gdi::SelectObject(dc, initial);
    gdi::DeleteDC(dc);
    EXPECT_TRUE(gdi::DeleteObject(detached));
}

TEST_F(LifecycleTest, DetachBitmapWithANewBitmapMakesItTheOwnBitmap)
{
    cMemDC surface;
    surface.Init(2, 2);
    surface.Cls(0x0000FF);
    const gdi::HBITMAP replacement = gdi::CreateCompatibleBitmap({}, 2, 2);
    const gdi::HBITMAP old = surface.DetachBitmap(replacement);
    EXPECT_TRUE(surface.IsMemoryDC());
    // Reads black from the replacement. The old bitmap was cleared to red and now belongs to the
    // caller, who deletes it.
    EXPECT_EQ(surface.GetPixel(0, 0), 0x000000u);
    EXPECT_TRUE(gdi::DeleteObject(old));
    // The replacement goes with the surface.
}

TEST_F(LifecycleTest, ImageIsAPictureOfTheWholeSurface)
{
    cMemDC surface;
    surface.Init(5, 3);
    surface.Cls(0x00FF00);
    // One differing pixel in the bottom right corner would expose an image that is flipped,
    // mirrored or cut short.
    surface.SetPixel(4, 2, 0x0000FF);
    const auto image = surface.Image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->type(), PictureObject::Bitmap);
    EXPECT_EQ(himetricToPixels(image->width()), 5);
    EXPECT_EQ(himetricToPixels(image->height()), 3);
    const QImage pixels = gdi::imageFromBitmap(gdi::HBITMAP(image->handle()));
    EXPECT_EQ(pixels.pixel(4, 2), qRgb(255, 0, 0));
    EXPECT_EQ(pixels.pixel(0, 0), qRgb(0, 255, 0));
}

} // namespace
} // namespace velmora
