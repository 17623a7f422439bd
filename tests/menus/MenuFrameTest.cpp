/*
 * Draws menu frames into a memory surface and compares chosen pixels with colours worked out apart
 * from the program. The fixture fills a screen surface with a pattern that encodes each pixel's
 * position, draw hands it to drawMenuFrame with the window standing at (10, 20), and at and behind
 * then read the frame and the pattern in the same window coordinates. A pixel can thus be told as
 * painted, shadowed or left alone. Both surfaces are destroyed before the live drawing objects are
 * counted, so a leak in the drawing code fails the test as well.
 */
#include "drawing/cMemDC.h"
#include "menus/MenuFrame.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/SoftShadow.h"

#include <gtest/gtest.h>
#include <cmath>
#include <optional>

using namespace velmora;

namespace {

constexpr int kW = 120;
constexpr int kH = 200;
// The two offsets differ and neither is zero, so a sample taken from the wrong place, or with x
// and y swapped, shows in the colours.
constexpr int kSampleX = 10;
constexpr int kSampleY = 20;
constexpr ColorValue kBorder = 0xC66931;
constexpr ColorValue kIconColumn = 0xEFD3C6;
constexpr int kItemHeight = 23;

ColorValue sys(int index) { return translateColor(systemColor(index)); }

// The screen behind the window: every pixel tells where it came from.
ColorValue samplePixel(int x, int y) { return rgbValue(x % 256, y % 256, 77); }

// The shadowed pixel, computed apart from the program: each channel c becomes
// (255 - a) * c / 255 to the nearest integer (a division by 255 never lands on a half).
ColorValue darkened(ColorValue c, int a)
{
    // For the pattern's blue value 77 at a = 16 this gives 239 * 77 / 255 = 72.17, so 72.
    const auto channel = [a](int v) { return static_cast<int>(std::lround((255.0 - a) * v / 255.0)); };
    return rgbValue(channel(redOf(c)), channel(greenOf(c)), channel(blueOf(c)));
}

class MenuFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Counted before the first surface is made, so that TearDown can expect exactly this
        // number again.
        before = gdi::liveObjectCounts();
        // The surface is 150 by 240, a margin of 20 past the window. Both sides stay under 256, so
        // the pattern does not repeat and each pixel has a colour of its own.
        screen.Init(kSampleX + kW + 20, kSampleY + kH + 20);
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x)
                screen.SetPixel(x, y, samplePixel(x, y));
        look.border = kBorder;
        look.iconColumn = kIconColumn;
        look.itemHeight = kItemHeight;
    }
    void TearDown() override
    {
        // Destroyed by hand because the members outlive TearDown, and their drawing objects would
        // otherwise still be counted below.
        frame.Destroy();
        screen.Destroy();
        EXPECT_TRUE(gdi::liveObjectCounts() == before);
    }

    void draw(const MenuBarJoin* join = nullptr, bool sampled = true)
    {
        frame.Init(kW, kH);
        // Without a sample an empty handle is passed, and 0x123456 is the background that then
        // takes the place of the screen.
        drawMenuFrame(frame, sampled ? screen.hdc() : gdi::HDC(), kSampleX, kSampleY, 0x123456, look, join);
    }
    ColorValue at(int x, int y) const { return frame.GetPixel(x, y); }
    // Window pixel (115, 2), for example, lies over screen pixel (125, 22).
    ColorValue behind(int x, int y) const { return samplePixel(x + kSampleX, y + kSampleY); }

    gdi::LiveObjectCounts before;
    cMemDC screen;
    cMemDC frame;
    MenuFrameLook look;
};

// With f = 3 the border rectangle is (0, 0, 115, 197); the right shadow takes columns 115 to
// 117 from row 3 to 196, the bottom shadow rows 197 to 199 from column 3 to 117.
TEST_F(MenuFrameTest, BorderColumnAndShadowOfA120By200Window)
{
    draw();
    struct Case {
        int x, y;
        std::optional<ColorValue> colour; // none: the sample as it was
        const char* what;
    };
    // The item height ih is 23 and the border's bottom Bt is 197, so the icon column ends at
    // column 23 + 3 = 26 and row 197 - 3 = 194. The cases on either side of an edge fix it to the
    // pixel.
    const Case cases[] = {
        {0, 0, kBorder, "top left corner"},
        {114, 100, kBorder, "right border column"},
        {60, 196, kBorder, "bottom border row"},
        {60, 0, kBorder, "top border"},
        {60, 1, sys(kColorWindow), "inside, above the column"},
        {5, 100, kIconColumn, "icon column"},
        {26, 194, kIconColumn, "icon column's last pixel (ih + 3, Bt - 3)"},
        {27, 100, sys(kColorWindow), "right of the icon column"},
        {5, 195, sys(kColorWindow), "below the icon column"},
        {5, 1, sys(kColorWindow), "above the icon column"},
        {115, 2, std::nullopt, "above the right shadow"},
        {118, 100, std::nullopt, "column 118 keeps the screen"},
        {119, 198, std::nullopt, "column 119 keeps the screen"},
        {2, 198, std::nullopt, "left of the bottom shadow"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.colour.value_or(behind(c.x, c.y))) << c.what;
}

TEST_F(MenuFrameTest, ShadowStrengthsFadeInAndOut)
{
    draw();
    // a = round(a1 / 4 * s * a2 / 4), s = 64, 42.67, 21.33 for the three rows or columns.
    struct Case {
        int x, y, a;
    };
    // At (116, 7) the fade is complete and 42.67 rounds to 43; at (117, 3) it is 21.33 / 4 = 5.33,
    // so 5. The right shadow stays at 64 down to row 196, whereas the bottom one fades out over
    // its last three columns: 48, 32, 16.
    const Case cases[] = {
        {115, 3, 16}, {115, 4, 32}, {115, 5, 48}, {115, 6, 64}, {115, 150, 64}, {115, 196, 64},
        {116, 3, 11}, {116, 7, 43}, {117, 3, 5},  {117, 5, 16}, {117, 7, 21},
        {3, 197, 16}, {4, 197, 32}, {6, 197, 64}, {60, 197, 64}, {114, 197, 64},
        {115, 197, 48}, {116, 197, 32}, {117, 197, 16},
        {116, 198, 21}, {117, 198, 11}, {60, 198, 43},
        {4, 199, 11}, {60, 199, 21}, {117, 199, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(at(c.x, c.y), darkened(behind(c.x, c.y), c.a)) << c.x << ", " << c.y;
        // The weight function is checked on its own against the same table; from row 197 on, its
        // last argument selects the bottom shadow.
        EXPECT_EQ(gdi::softShadowWeight(115, 197, c.x, c.y, c.y >= 197), c.a) << c.x << ", " << c.y;
    }
    // One worked by hand: (200, 100, 50) at a = 64 becomes (150, 75, 37).
    EXPECT_EQ(darkened(rgbValue(200, 100, 50), 64), rgbValue(150, 75, 37));
}

TEST_F(MenuFrameTest, JoiningStripAndShadowFollowTheBarItemsColumns)
{
    // The window stands at (10, 20); a bar item 60 pixels wide, given in screen coordinates,
    // over its first columns. The popup has room below the item and hangs from it...
    const auto item = [](int column, int top) { return RECT{kSampleX + column, top, kSampleX + column + 60, top + 19}; };
    MenuBarJoin below;
    // The item covers screen rows 2 to 20, so its last row lies on the window's top border at
    // screen row 20.
    below.barItem = item(0, kSampleY - 18);
    below.firstItem = {11, 22, 115, 45};
    below.lastItem = {11, 170, 115, 193};
    below.screenHeight = 768;
    // ...or, on a short screen, has opened upward with its bottom border on the item's top row.
    MenuBarJoin upward = below;
    // The item starts at screen row 216, which is the window's row 196, its bottom border.
    upward.barItem = item(0, kSampleY + 196);
    upward.screenHeight = 230;
    MenuBarJoin apart = upward;
    apart.barItem = item(0, kSampleY + 197); // the window ends above the item: nothing to join
    // Pushed in from the screen's right edge, the window has the item over columns 40 to 99;
    // right-justified, the item ends where the border does.
    const auto movedTo = [](MenuBarJoin join, int column, bool rightJustified) {
        // The top is read before the rectangle is overwritten. The join is a copy, so the one
        // passed in keeps its place.
        const int top = join.barItem.top;
        join.barItem = {kSampleX + column, top, kSampleX + column + 60, top + 19};
        join.rightJustified = rightJustified;
        return join;
    };
    const MenuBarJoin belowPushed = movedTo(below, 40, false);
    // Column 55 plus the width of 60 gives 115, the right end R of the border, as right-justifying
    // requires.
    const MenuBarJoin belowRight = movedTo(below, 55, true);
    const MenuBarJoin upwardPushed = movedTo(upward, 40, false);
    const MenuBarJoin upwardRight = movedTo(upward, 55, true);

    struct Case {
        const MenuBarJoin* join;
        int x, y;
        std::optional<ColorValue> colour; // none: the screen; kFull: shadowed at full strength
        const char* what;
    };
    // A marker rather than a colour: its top byte is set, which no colour expected here has, so it
    // cannot be mistaken for one.
    constexpr ColorValue kFull = 0xFFFFFFFE;
    // With bw = 60 and R = 115, the right-justified opening runs from 115 - 60 + 1 = 56 to 115 - 2
    // = 113. An item pushed to column 40 opens columns 41 to 98, and its own first and last
    // columns keep the border. With x1 = 117, the shadow left of a right-justified item ends at
    // 117 - 60 - 3 = 54.
    const Case cases[] = {
        {&below, 1, 0, kIconColumn, "top border opened from column 1"},
        {&below, 58, 0, kIconColumn, "... to column bw - 2"},
        {&below, 59, 0, kBorder, "the border goes on after the item"},
        {&below, 0, 0, kBorder, "corner kept"},
        {&below, 30, 196, kBorder, "bottom border closed"},
        {&belowPushed, 39, 0, kBorder, "pushed: border before the item"},
        {&belowPushed, 40, 0, kBorder, "... and at its first column"},
        {&belowPushed, 41, 0, kIconColumn, "opened from its second column"},
        {&belowPushed, 98, 0, kIconColumn, "... to its last but one"},
        {&belowPushed, 99, 0, kBorder, "border again"},
        {&belowRight, 56, 0, kIconColumn, "right-justified: from R - bw + 1"},
        {&belowRight, 113, 0, kIconColumn, "... to R - 2"},
        {&belowRight, 55, 0, kBorder, "border before it"},
        {&belowRight, 114, 0, kBorder, "corner kept"},
        {&upward, 30, 0, kBorder, "top border closed"},
        {&upward, 1, 196, kIconColumn, "bottom border opened from column 1"},
        {&upward, 58, 196, kIconColumn, "... to column bw - 2"},
        {&upward, 59, 196, kBorder, "the border goes on after the item"},
        {&upward, 59, 197, std::nullopt, "no shadow under the item"},
        {&upward, 10, 199, std::nullopt, "no shadow under the item"},
        {&upward, 60, 197, kFull, "the shadow starts after the item's width"},
        {&upwardPushed, 41, 196, kIconColumn, "pushed: bottom opened under the item"},
        {&upwardPushed, 40, 196, kBorder, "... from its second column"},
        {&upwardPushed, 39, 197, kFull, "the shadow runs up to the item"},
        {&upwardPushed, 40, 198, std::nullopt, "leaves it alone"},
        {&upwardPushed, 99, 197, std::nullopt, "to its last column"},
        {&upwardPushed, 100, 197, kFull, "and goes on after it"},
        {&upwardRight, 56, 196, kIconColumn, "right-justified: bottom opened from R - bw + 1"},
        {&upwardRight, 113, 196, kIconColumn, "... to R - 2"},
        {&upwardRight, 54, 197, kFull, "the bottom shadow ends at x1 - bw - 3"},
        {&upwardRight, 55, 197, std::nullopt, "nothing after it"},
        {&upwardRight, 116, 197, std::nullopt, "nothing after it"},
        {&apart, 1, 196, kBorder, "apart: bottom border closed"},
        {&apart, 30, 0, kBorder, "apart: top border closed"},
        {&apart, 10, 197, kFull, "apart: the shadow as without a bar item"},
    };
    for (const Case& c : cases) {
        // The frame is drawn again for each case, so no pixel from an earlier join can satisfy a
        // later one.
        draw(c.join);
        ColorValue expected = c.colour.value_or(behind(c.x, c.y));
        // The marker is replaced by the sample pixel darkened at 64, the strength next to the
        // border once the fade is over.
        if (c.colour == kFull)
            expected = darkened(behind(c.x, c.y), 64);
        EXPECT_EQ(at(c.x, c.y), expected) << c.what;
    }
}

TEST_F(MenuFrameTest, PlainLookHasSolidTwoPixelBars)
{
    look.plain = true;
    draw();
    const ColorValue shadow = sys(kColorButtonShadow);
    struct Case {
        int x, y;
        std::optional<ColorValue> colour;
    };
    // The bars take columns 115 and 116 and rows 197 and 198, one fewer than the soft shadow, so
    // column 117 and row 199 keep the screen. They start at 3, as the soft shadow does.
    const Case cases[] = {
        {115, 3, shadow}, {116, 196, shadow}, {117, 100, std::nullopt}, {115, 2, std::nullopt},
        {3, 197, shadow}, {116, 198, shadow}, {117, 197, std::nullopt}, {60, 199, std::nullopt},
        {2, 197, std::nullopt}, {114, 100, kBorder},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.x, c.y), c.colour.value_or(behind(c.x, c.y))) << c.x << ", " << c.y;
}

TEST_F(MenuFrameTest, WithoutAScreenSampleTheFrameLiesOverTheWindowsBackground)
{
    draw(nullptr, false);
    EXPECT_EQ(at(119, 100), 0x123456u);
    EXPECT_EQ(at(118, 2), 0x123456u);
    // The shadow is laid over the given background: 0x12, 0x34 and 0x56 become 13, 39 and 64,
    // which is 0x0D2740.
    EXPECT_EQ(at(115, 100), darkened(0x123456, 64));
    EXPECT_EQ(at(0, 0), kBorder);
}

} // namespace
