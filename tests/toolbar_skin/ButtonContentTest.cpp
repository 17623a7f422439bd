// What the skinner draws on a button besides its piece: the picture (which list, where) and the
// caption (which colour, where).
#include "platform/controls/ToolbarButton.h"
#include "platform/controls/ToolbarWindow.h"
#include "tests/toolbar_skin/SkinnedBar.h"

#include <QImage>
#include <gtest/gtest.h>
#include <optional>

using namespace velmora;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kBlue = 0xFF0000FF;

QImage solid(QRgb colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The bounding box of the pixels of one colour inside an area.
std::optional<QRect> inkOf(const QImage& image, const QRect& area, QRgb colour)
{
    std::optional<QRect> box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == colour)
                box = box ? box->united(QRect(x, y, 1, 1)) : QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST(ButtonPicture, ComesFromTheListOfItsStateAndMovesWithThePressedOffset)
{
    // Normal pictures red, hot green, disabled blue. A 23-pixel button (or a drop-down of 23 +
    // its 13-pixel arrow part) puts its picture at round(23 / 2 - 8) = round(3.5) = 4, two rows
    // below its top at 2; states 5-7 add two columns and one row.
    const struct {
        const char* name;
        uint8_t style;
        uint8_t state;
        bool hot;
        bool hotList;
        bool disabledList;
        QRgb colour;
        QPoint at;
    } cases[] = {
        {"disabled", BTNS_BUTTON, 0, false, true, true, kBlue, {4, 4}},
        {"disabled, under the cursor", BTNS_BUTTON, 0, true, true, true, kGreen, {4, 4}},
        {"disabled, under the cursor, no hot list", BTNS_BUTTON, 0, true, false, true, kRed, {4, 4}},
        {"enabled", BTNS_BUTTON, 4, false, true, true, kRed, {4, 4}},
        {"enabled, under the cursor", BTNS_BUTTON, 4, true, true, true, kGreen, {4, 4}},
        {"checked", BTNS_BUTTON, 5, false, true, true, kGreen, {6, 5}},
        {"checked, no hot list", BTNS_BUTTON, 5, false, false, true, kRed, {6, 5}},
        {"pressed", BTNS_BUTTON, 6, false, true, true, kGreen, {6, 5}},
        {"checked and pressed", BTNS_BUTTON, 7, false, true, true, kGreen, {6, 5}},
        {"checked, under the cursor", BTNS_BUTTON, 5, true, true, true, kGreen, {6, 5}},
        {"enabled, wrapped", BTNS_BUTTON, 36, false, true, true, kRed, {4, 4}},
        {"pressed, wrapped", BTNS_BUTTON, 38, false, true, true, kRed, {4, 4}},
        {"pressed, wrapped, under the cursor", BTNS_BUTTON, 38, true, true, true, kGreen, {4, 4}},
        {"drop-down", BTNS_DROPDOWN, 4, false, true, true, kRed, {4, 4}},
        {"drop-down, pressed", BTNS_DROPDOWN, 6, false, true, true, kGreen, {6, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBar bar;
        ImageList hot(QSize(16, 16));
        ImageList disabled(QSize(16, 16));
        bar.normal().add(QStringLiteral("a"), solid(kRed));
        hot.add(QStringLiteral("a"), solid(kGreen));
        disabled.add(QStringLiteral("a"), solid(kBlue));
        ToolbarWindow* window = bar.bar().toolbarWindow();
        window->setHotImageList(c.hotList ? &hot : nullptr);
        window->setDisabledImageList(c.disabledList ? &disabled : nullptr);
        bar.add(c.style);
        bar.bar().setButtonImage(1, QStringLiteral("a"));
        bar.setState(1, c.state);
        ASSERT_TRUE(bar.attach(blueSkin()));
        if (c.hot)
            bar.hover(1, 2);
        const QImage image = bar.shot();
        EXPECT_EQ(inkOf(image, image.rect(), c.colour), QRect(c.at, QSize(16, 16)));
    }
}

TEST(ButtonPicture, BesideACaptionItMovesOneRowDownWhenPressedWhateverTheButtonsHeight)
{
    // A list toolbar without captions: buttons 23 x 23 at row 2, the picture at column 4 and
    // round(23 / 2 + 2 - 8 - 1) = round(4.5) = 4. Pressed, one column right and one row down;
    // rounding 5.5 to even would move it two rows.
    SkinnedBar bar;
    bar.normal().add(QStringLiteral("a"), solid(kRed));
    bar.add(BTNS_BUTTON);
    bar.bar().setButtonImage(1, QStringLiteral("a"));
    ASSERT_TRUE(bar.attach(blueSkin(), true));
    ASSERT_EQ(bar.rect(1), QRect(0, 2, 23, 23));
    EXPECT_EQ(inkOf(bar.shot(), bar.rect(1), kRed), QRect(4, 4, 16, 16));
    bar.setState(1, 6);
    EXPECT_EQ(inkOf(bar.shot(), bar.rect(1), kRed), QRect(5, 5, 16, 16));
}

TEST(ButtonPicture, AHiddenButtonShowsNothingWhateverItsOtherStateBits)
{
    // A hidden button takes no room; with other bits than enabled beside the hidden one (9:
    // checked, 13: checked and enabled, 14: pressed and enabled) it is still gone.
    for (uint8_t state : {8, 9, 12, 13, 14}) {
        SCOPED_TRACE(static_cast<int>(state));
        SkinnedBar bar;
        ImageList hot(QSize(16, 16));
        bar.normal().add(QStringLiteral("a"), solid(kRed));
        hot.add(QStringLiteral("a"), solid(kGreen));
        bar.bar().toolbarWindow()->setHotImageList(&hot);
        bar.add(BTNS_BUTTON, QStringLiteral("HIH"));
        bar.add(BTNS_BUTTON, QStringLiteral("HIH"));
        bar.bar().setButtonImage(2, QStringLiteral("a"));
        bar.setState(2, state);
        ASSERT_TRUE(bar.attach(blueSkin()));
        ASSERT_TRUE(bar.rect(2).isEmpty());
        const QImage image = bar.shot();
        EXPECT_FALSE(inkOf(image, image.rect(), kRed).has_value());
        EXPECT_FALSE(inkOf(image, image.rect(), kGreen).has_value());
        // Button 1's caption alone: one line of ink.
        const std::optional<QRect> ink = inkOf(image, image.rect(), 0xFF000000);
        ASSERT_TRUE(ink.has_value());
        EXPECT_TRUE(bar.rect(1).contains(*ink));
    }
}

// A caption of upright strokes in the numbered skin's three text colours, after a disabled
// button so that a colour left over from it would show.
TEST(ButtonCaption, TakesTheTextColourOfItsState)
{
    const struct {
        const char* name;
        uint8_t style;
        uint8_t state;
        bool hot;
        QRgb colour;
    } cases[] = {
        {"disabled", BTNS_BUTTON, 0, false, kNumberedDisabledText},
        {"disabled, under the cursor", BTNS_BUTTON, 0, true, kNumberedDisabledText},
        {"enabled", BTNS_BUTTON, 4, false, kNumberedNormalText},
        {"checked", BTNS_BUTTON, 5, false, kNumberedNormalText},
        {"pressed", BTNS_BUTTON, 6, false, kNumberedPressedText},
        {"checked and pressed", BTNS_BUTTON, 7, false, kNumberedPressedText},
        {"enabled, wrapped", BTNS_BUTTON, 36, false, kNumberedNormalText},
        {"pressed, wrapped", BTNS_BUTTON, 38, false, kNumberedNormalText},
        // The colour of a pressed check-group button is defined here as that of any other button,
        // not whatever the button before it left.
        {"check group, checked", BTNS_CHECKGROUP, 5, false, kNumberedNormalText},
        {"check group, pressed", BTNS_CHECKGROUP, 6, false, kNumberedPressedText},
        {"check group, checked and pressed", BTNS_CHECKGROUP, 7, false, kNumberedPressedText},
        {"drop-down, pressed", BTNS_DROPDOWN, 6, false, kNumberedPressedText},
    };
    const QRgb colours[] = {kNumberedNormalText, kNumberedPressedText, kNumberedDisabledText};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SkinnedBar bar;
        bar.add(BTNS_BUTTON, QStringLiteral("HIH"));
        bar.setState(1, 0);
        bar.add(c.style, QStringLiteral("HIH"));
        bar.setState(2, c.state);
        ASSERT_TRUE(bar.attach(numberedSkin()));
        if (c.hot)
            bar.hover(2, 2);
        const QImage image = bar.shot();
        for (QRgb colour : colours)
            EXPECT_EQ(inkOf(image, bar.rect(2), colour).has_value(), colour == c.colour) << std::hex << colour;
    }
}

TEST(ButtonCaption, IsBlackOrDisabledGreyInBothSkins)
{
    for (QImage (*skin)() : {&blueSkin, &greySkin}) {
        SkinnedBar bar;
        bar.add(BTNS_BUTTON, QStringLiteral("HIH"));
        bar.add(BTNS_BUTTON, QStringLiteral("HIH"));
        bar.setState(2, 0);
        ASSERT_TRUE(bar.attach(skin()));
        const QImage image = bar.shot();
        EXPECT_TRUE(inkOf(image, bar.rect(1), 0xFF000000).has_value());
        EXPECT_FALSE(inkOf(image, bar.rect(1), 0xFFC0C0C0).has_value());
        EXPECT_TRUE(inkOf(image, bar.rect(2), 0xFFC0C0C0).has_value());
        EXPECT_FALSE(inkOf(image, bar.rect(2), 0xFF000000).has_value());
    }
}

// The ink of the caption of button 1, black on the blue skin.
std::optional<QRect> captionInk(SkinnedBar& bar)
{
    const QImage image = bar.shot();
    return inkOf(image, bar.rect(1), 0xFF000000);
}

TEST(ButtonCaption, BelowThePictureItIsCentredOverTheButtonLessItsArrowPart)
{
    for (uint8_t style : {BTNS_BUTTON, BTNS_DROPDOWN}) {
        SCOPED_TRACE(style == BTNS_DROPDOWN ? "drop-down" : "plain");
        SkinnedBar bar;
        bar.normal().add(QStringLiteral("a"), solid(kRed));
        bar.add(style, QStringLiteral("Prioridad"));
        bar.bar().setButtonImage(1, QStringLiteral("a"));
        ASSERT_TRUE(bar.attach(blueSkin()));
        ASSERT_FALSE(bar.skinner().textAtRight());
        const QRect r = bar.rect(1);
        const std::optional<QRect> up = captionInk(bar);
        ASSERT_TRUE(up.has_value());
        // Rectangle (L, B - th - 6, R + aw, B), centred: the ink's middle within a pixel of the
        // middle of the part left of the arrow, and below the picture (rows 4-19).
        const int partRight = r.left() + r.width() - (style == BTNS_DROPDOWN ? 13 : 0);
        EXPECT_LE(std::abs((up->left() + up->right() + 1) - (r.left() + partRight)), 2) << "ink " << up->left()
                                                                                        << "-" << up->right();
        EXPECT_GT(up->top(), 4 + 15);
        EXPECT_LE(up->bottom(), r.bottom());

        // Pressed: the rectangle's left moves two columns, its top one row, its right stays.
        bar.setState(1, 6);
        const std::optional<QRect> down = captionInk(bar);
        ASSERT_TRUE(down.has_value());
        EXPECT_EQ(down->top(), up->top() + 1);
        EXPECT_EQ(down->height(), up->height());
        EXPECT_LE(std::abs((down->left() + down->right() + 1) - (r.left() + 2 + partRight)), 2);
    }
}

TEST(ButtonCaption, AtTheRightItEndsFourPixelsBeforeTheButtonLessItsArrowPart)
{
    for (uint8_t style : {BTNS_BUTTON, BTNS_DROPDOWN}) {
        SCOPED_TRACE(style == BTNS_DROPDOWN ? "drop-down" : "plain");
        SkinnedBar bar;
        bar.normal().add(QStringLiteral("a"), solid(kRed));
        bar.add(style, QStringLiteral("Prioridad"));
        bar.bar().setButtonImage(1, QStringLiteral("a"));
        ASSERT_TRUE(bar.attach(blueSkin(), true));
        const QRect r = bar.rect(1);
        // Rectangle (L, ..., R - 4 + aw, B), aligned right: the last glyph's ink ends in the
        // last columns before that edge ("d" has no right side bearing to speak of).
        const int edge = r.left() + r.width() - 4 - (style == BTNS_DROPDOWN ? 13 : 0);
        const std::optional<QRect> up = captionInk(bar);
        ASSERT_TRUE(up.has_value());
        EXPECT_LT(up->right(), edge);
        EXPECT_GE(up->right(), edge - 2);
        EXPECT_GT(up->left(), r.left() + 4 + 16) << "right of the picture";

        // Pressed: one column right, one row down.
        bar.setState(1, 6);
        const std::optional<QRect> down = captionInk(bar);
        ASSERT_TRUE(down.has_value());
        EXPECT_EQ(*down, up->translated(1, 1));
    }
}

TEST(ButtonCaption, AToolbarWithoutPicturesDrawsOnlyTheCaptionOverTheBand)
{
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "caption at the right" : "caption below");
        SkinnedBar empty;
        ASSERT_TRUE(empty.attach(blueSkin(), right));
        const QImage band = empty.shot();

        SkinnedBar bar;
        bar.bar().setImageList(nullptr);
        bar.add(BTNS_BUTTON, QStringLiteral("Prioridad"));
        ASSERT_TRUE(bar.attach(blueSkin(), right));
        const QImage image = bar.shot();
        const QRect r = bar.rect(1);
        const std::optional<QRect> ink = inkOf(image, r, 0xFF000000);
        ASSERT_TRUE(ink.has_value());
        // Every pixel that is not part of the caption's line is the bare band: no picture, no
        // piece.
        int changed = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool captionLine = y >= ink->top() - 1 && y <= ink->bottom() + 1 && x >= r.left() && x <= r.right();
                if (!captionLine && image.pixel(x, y) != band.pixel(x, y))
                    ++changed;
            }
        }
        EXPECT_EQ(changed, 0);
    }
}

} // namespace
