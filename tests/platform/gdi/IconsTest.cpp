/*
 * Checks how icons are built, drawn, taken apart and destroyed, and how DrawStateA renders an
 * image as it is, in one brush colour or embossed. Several tests share sampleIcon(), whose pixels
 * cover the opaque, transparent and inverting cases, and draw it on green so that each case ends
 * in its own colour. Bitmaps for DrawStateA come from glyphBitmap(). Each test has to free what it
 * creates, because the GdiTest fixture compares live object counts at the end.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <QApplication>
#include <QPalette>

namespace velmora::gdi {
namespace {

using IconsTest = GdiTest;

constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF, kBlack = 0x000000;

// A 3 x 1 icon: an opaque red pixel, a transparent one, and a "transparent" white pixel,
// which inverts what lies beneath.
HICON sampleIcon()
{
    // The leftmost pixel is the high bit, so 0x60 starts 011, and the second byte pads the row to
    // sixteen bits. A set bit keeps the destination; a clear one blacks it out before the colour
    // is XORed in.
    const BYTE maskBits[] = {0x60, 0x00}; // 0 1 1
    const HBITMAP mask = CreateBitmap(3, 1, 1, 1, maskBits);
    const BYTE colourBits[] = {0x00, 0x00, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
    const HBITMAP colour = CreateBitmap(3, 1, 1, 32, colourBits);
    ICONINFO info;
    info.hbmMask = mask;
    info.hbmColor = colour;
    const HICON icon = CreateIconIndirect(info);
    // The icon keeps copies.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

TEST_F(IconsTest, IconsAndTheMaskThenXorTheColour)
{
    const HICON icon = sampleIcon();
    Canvas canvas(3, 1, kGreen);
    // A width and height of 0 draw the icon at its own size.
    ASSERT_TRUE(DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, {}, DI_NORMAL));
    EXPECT_EQ(canvas.at(0, 0), kRed);
    EXPECT_EQ(canvas.at(1, 0), kGreen);
    // The mask keeps the green, and 0x00FF00 XOR 0xFFFFFF gives 0xFF00FF.
    EXPECT_EQ(canvas.at(2, 0), kGreen ^ kWhite);
    // The destination's colours play no part in the mask.
    Canvas coloured(3, 1, kGreen);
    // GDI maps a one-bit bitmap to the text and background colours of a colour context. With both
    // set to red, a mask drawn that way would spoil the transparent pixel.
    SetTextColor(coloured.dc(), kRed);
    SetBkColor(coloured.dc(), kRed);
    DrawIconEx(coloured.dc(), 0, 0, icon, 0, 0, 0, {}, DI_NORMAL);
    EXPECT_EQ(coloured.at(1, 0), kGreen);
    DestroyIcon(icon);
}

TEST_F(IconsTest, IconsStretchToTheSizeAsked)
{
    const HICON icon = sampleIcon();
    Canvas canvas(6, 2, kGreen);
    DrawIconEx(canvas.dc(), 0, 0, icon, 6, 2, 0, {}, DI_NORMAL);
    // Going from 3 x 1 to 6 x 2 turns each pixel into a 2 x 2 block: red fills columns 0 and 1,
    // and the transparent pixel starts at column 2.
    EXPECT_EQ(canvas.count(kRed), 4);
    EXPECT_EQ(canvas.at(1, 1), kRed);
    EXPECT_EQ(canvas.at(2, 1), kGreen);
    DestroyIcon(icon);
}

TEST_F(IconsTest, GetIconInfoHandsOutCopiesThatTheCallerDeletes)
{
    const HICON icon = sampleIcon();
    ICONINFO info;
    ASSERT_TRUE(GetIconInfo(icon, info));
    EXPECT_TRUE(info.fIcon);
    // A Canvas deletes the bitmap handed to it, so these two free the copies when the test ends,
    // after the icon itself is gone.
    Canvas colour(info.hbmColor);
    Canvas mask(info.hbmMask);
    EXPECT_EQ(colour.at(0, 0), kRed);
    EXPECT_EQ(colour.at(2, 0), kWhite);
    EXPECT_EQ(mask.at(0, 0), kBlack);
    EXPECT_EQ(mask.at(1, 0), kWhite);
    BITMAP maskInfo;
    GetObjectA(info.hbmMask, maskInfo);
    EXPECT_EQ(maskInfo.bmBitsPixel, 1);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST_F(IconsTest, AnIconNeedsBothBitmapsOfOneSize)
{
    const HBITMAP colour = CreateCompatibleBitmap({}, 2, 2);
    const HBITMAP mask = CreateBitmap(3, 2, 1, 1);
    ICONINFO info;
    info.hbmColor = colour;
    // Only the colour bitmap is set at this point. The second attempt has both, but the mask is 3
    // x 2 against 2 x 2.
    EXPECT_FALSE(CreateIconIndirect(info));
    info.hbmMask = mask;
    EXPECT_FALSE(CreateIconIndirect(info));
    DeleteObject(colour);
    DeleteObject(mask);
}

TEST_F(IconsTest, ImagesBecomeIconsByTheirAlpha)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(0, 0, 255, 200));
    image.setPixel(1, 0, qRgba(255, 0, 0, 100));
    const HICON icon = createIconFromImage(image);
    Canvas canvas(2, 1, kGreen);
    DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, {}, DI_NORMAL);
    // Alpha becomes a yes or no: 200 is drawn at full strength and 100 not at all, with no
    // blending.
    EXPECT_EQ(canvas.at(0, 0), 0xFF0000u);
    EXPECT_EQ(canvas.at(1, 0), kGreen);
    DestroyIcon(icon);
}

// A black 2 x 2 square in the top left of a white 4 x 4 bitmap.
HBITMAP glyphBitmap()
{
    Canvas canvas(4, 4, kWhite);
    const HBRUSH black = CreateSolidBrush(kBlack);
    FillRect(canvas.dc(), RECT{0, 0, 2, 2}, black);
    DeleteObject(black);
    // The result is a bitmap of its own that the caller deletes; the canvas frees the one it drew
    // on.
    return createBitmapFromImage(canvas.image());
}

TEST_F(IconsTest, MonoStatePaintsTheShapeWithTheBrush)
{
    const HBITMAP glyph = glyphBitmap();
    Canvas canvas(4, 4, kGreen);
    const HBRUSH brush = CreateSolidBrush(kRed);
    ASSERT_TRUE(DrawStateA(canvas.dc(), brush, glyph, 0, 0, 0, 0, DST_BITMAP | DSS_MONO));
    EXPECT_EQ(canvas.count(kRed), 4);
    EXPECT_EQ(canvas.at(1, 1), kRed);
    EXPECT_EQ(canvas.count(kGreen), 12);
    DeleteObject(brush);
    DeleteObject(glyph);
}

TEST_F(IconsTest, DisabledStateEmbossesTheShapeInTheThreeDColours)
{
    const QPalette saved = QApplication::palette();
    QPalette palette = saved;
    palette.setColor(QPalette::Light, QColor(250, 240, 230));
    palette.setColor(QPalette::Dark, QColor(100, 110, 120));
    QApplication::setPalette(palette);
    const COLORREF highlight = rgbValue(250, 240, 230), shadow = rgbValue(100, 110, 120);

    const HBITMAP glyph = glyphBitmap();
    Canvas canvas(4, 4, kGreen);
    ASSERT_TRUE(DrawStateA(canvas.dc(), {}, glyph, 0, 0, 0, 0, DST_BITMAP | DSS_DISABLED));
    // The highlight square lies one pixel right and down, and the shadow square covers it where
    // they meet at (1, 1). That leaves 4 shadow pixels, 4 - 1 = 3 highlight pixels and 16 - 7 = 9
    // green ones.
    EXPECT_EQ(canvas.at(0, 0), shadow);
    EXPECT_EQ(canvas.at(1, 1), shadow);
    EXPECT_EQ(canvas.at(2, 2), highlight);
    EXPECT_EQ(canvas.at(2, 1), highlight);
    EXPECT_EQ(canvas.count(shadow), 4);
    EXPECT_EQ(canvas.count(highlight), 3);
    EXPECT_EQ(canvas.count(kGreen), 9);
    DeleteObject(glyph);
    QApplication::setPalette(saved);
}

TEST_F(IconsTest, NormalStateDrawsTheImageItself)
{
    const HICON icon = sampleIcon();
    Canvas canvas(3, 1, kGreen);
    ASSERT_TRUE(DrawStateA(canvas.dc(), {}, icon, 0, 0, 0, 0, DST_ICON));
    EXPECT_EQ(canvas.at(0, 0), kRed);
    EXPECT_EQ(canvas.at(1, 0), kGreen);
    // The shape is what is not white once drawn on white: the red pixel and the inverting one.
    Canvas mono(3, 1, kGreen);
    const HBRUSH brush = CreateSolidBrush(0xFF0000);
    DrawStateA(mono.dc(), brush, icon, 0, 0, 0, 0, DST_ICON | DSS_MONO);
    EXPECT_EQ(mono.at(0, 0), 0xFF0000u);
    EXPECT_EQ(mono.at(1, 0), kGreen);
    // White XOR white is black, so the inverting pixel belongs to the shape.
    EXPECT_EQ(mono.at(2, 0), 0xFF0000u);
    DeleteObject(brush);
    EXPECT_FALSE(DrawStateA(canvas.dc(), {}, icon, 0, 0, 0, 0, 1));
    DestroyIcon(icon);
}

} // namespace
} // namespace velmora::gdi
