/*
 * Drives a real combo box inside a shown host window and judges it by the pixels of the image it
 * has drawn. The fixture pins the DPI and the palette, places the 145 by 17 box and parks the
 * pointer in a corner; the tests then change style, state or text, or send pointer events, and
 * read single pixels back. Going hot and becoming normal again take different routes: a pointer
 * move over the box heats it, while a timer inside it notices that the pointer has gone. Tests
 * that depend on leaving therefore have to let the event loop run until that timer stops.
 */
#include "popups/CoolComboBox.h"

#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"
#include "platform/gdi/Objects.h"
#include "popups/PersistentImage.h"
#include "tests/popups/PopupTestSupport.h"
#include "tests/support/Scopes.h"

#include <QCursor>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;

namespace {

// The colours of the looks with classicPalette(): highlight #316AC5, button face #D4D0C8.
constexpr ColorValue kAccent = 0xC56A31;
// Colour values hold blue in the high byte and red in the low one, so #D4D0C8 is written 0xC8D0D4.
constexpr ColorValue kButtonFace = 0xC8D0D4;
// Highlight over white at 100: (100 * 0x31 + 155 * 255) / 255 = 174.2 -> 0xAE,
// (100 * 0x6A + 155 * 255) / 255 = 196.6 -> 0xC5, (100 * 0xC5 + 155 * 255) / 255 = 232.3 -> 0xE8.
constexpr ColorValue kHotFill = 0xE8C5AE;
// At 150: (150 * 0x31 + 105 * 255) / 255 = 133.8 -> 0x86, 167.4 -> 0xA7, 220.9 -> 0xDD.
constexpr ColorValue kPressedFill = 0xDDA786;
// The skin's orange 0x0099FF over white: green (100 * 0x99 + 155 * 255) / 255 = 215 exactly,
// blue 155 * 255 / 255 = 155; at 150, green 195 and blue 105.
constexpr ColorValue kSkinHotFill = 0x9BD7FF;
constexpr ColorValue kSkinPressedFill = 0x69C3FF;

class ComboTest : public ::testing::Test {
protected:
    // The DPI is set before the box gets its geometry, so all pixel positions below hold at 96
    // DPI. The window has to be exposed before the first pointer event, since that event goes to
    // its window handle.
    ComboTest()
    {
        setLogicalDpiForTests(96);
        host.setGeometry(60, 60, 300, 100);
        combo = new CoolComboBox(&host);
        combo->setGeometry(10, 10, 145, 17);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        // Moves to where the pointer already is are dropped: start from a corner of our own.
        QTest::mouseMove(host.windowHandle(), QPoint(295, 95));
    }
    ~ComboTest() override { setLogicalDpiForTests(0); }

    // The timer that watches for the pointer leaving; its ticks are the sign that it looked.
    QTimer* leaveTimer() const { return combo->findChild<QTimer*>(QStringLiteral("Timer1")); }

    ColorValue at(int x, int y) const { return colorAt(combo->image(), x, y); }
    // The button's fill, away from its outline and its arrow.
    ColorValue buttonFill() const { return at(145 - 14, 2); }
    // The corner pixel belongs to the frame around the whole box, not to the button's own outline,
    // which begins at x = 145 - 16.
    ColorValue outline() const { return at(0, 0); }
    QPoint inBox() const { return combo->mapTo(&host, QPoint(40, 8)); }
    void pointerOver() { QTest::mouseMove(host.windowHandle(), inBox()); }
    // Moves the pointer off the box and waits until the box has noticed that it is gone.
    void pointerAway()
    {
        QTest::mouseMove(host.windowHandle(), QPoint(250, 80));
        // The event above tells the window about the move, whereas this places the cursor itself.
        // Both are moved to the same point, so the box gets the same answer whether it goes by the
        // event or by the cursor position.
        QCursor::setPos(host.mapToGlobal(QPoint(250, 80)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !leaveTimer()->isActive(); }, 5000)) << "the leave timer never stopped";
    }

    // Declared ahead of the host, so the palette is in place before any widget is constructed and
    // goes away after the host has been destroyed.
    const PaletteScope m_palette{classicPalette()};
    QWidget host;
    // Owned by the host as its child, so the fixture doesn't delete it.
    CoolComboBox* combo = nullptr;
};

TEST_F(ComboTest, HasItsDesignSizeAndStartsNormal)
{
    CoolComboBox fresh;
    EXPECT_EQ(fresh.size(), QSize(197, 21));
    EXPECT_EQ(combo->State(), 0);
    EXPECT_EQ(outline(), 0xFFFFFFu) << "no visible frame in the normal state";
    EXPECT_EQ(at(145 - 16, 0), 0xFFFFFFu);
    EXPECT_EQ(buttonFill(), kButtonFace);
}

// No event is processed between setting the style and reading the pixel, so the setter itself must
// have redrawn the image. The outline stays white until the pointer comes, because style 1 changes
// only the button in the normal state.
TEST_F(ComboTest, StyleOneChangesTheButtonFillAtOnceAndKeepsTheOutline)
{
    combo->setLookStyle(1);
    EXPECT_EQ(buttonFill(), 0xF8E4D8u);
    EXPECT_EQ(outline(), 0xFFFFFFu);
    EXPECT_EQ(at(145 - 16, 0), 0xFFFFFFu);
    pointerOver();
    EXPECT_EQ(outline(), 0x000000u) << "the skin's hot outline is black";
    EXPECT_EQ(buttonFill(), kSkinHotFill);
}

TEST_F(ComboTest, StatesDrawTheirOutlineAndFill)
{
    struct Case {
        int32_t style;
        int32_t state;
        ColorValue outline;
        ColorValue fill;
    };
    const Case cases[] = {
        {0, 0, 0xFFFFFF, kButtonFace},
        {0, 1, kAccent, kHotFill},
        {0, 2, kAccent, kPressedFill},
        {1, 0, 0xFFFFFF, 0xF8E4D8},
        {1, 1, 0x000000, kSkinHotFill},
        {1, 2, 0x000000, kSkinPressedFill},
    };
    for (const Case& c : cases) {
        combo->setLookStyle(c.style);
        combo->setState(c.state);
        EXPECT_EQ(outline(), c.outline) << c.style << "/" << c.state;
        // (144, 16) is the last pixel of the 145 by 17 box; with (0, 0) it shows that the frame
        // reaches both opposite corners.
        EXPECT_EQ(at(144, 16), c.outline) << c.style << "/" << c.state;
        EXPECT_EQ(at(145 - 16, 8), c.outline) << "the button's own outline";
        EXPECT_EQ(buttonFill(), c.fill) << c.style << "/" << c.state;
        EXPECT_EQ(at(40, 8), 0xFFFFFFu) << "the text field keeps the back colour";
    }
}

TEST_F(ComboTest, PointerMakesItHotAndLeavingMakesItNormalAgain)
{
    pointerOver();
    EXPECT_EQ(buttonFill(), kHotFill);
    // The cursor has to rest on the box before ticks are counted. The spy is created afterwards,
    // so the two ticks it waits for both looked at a pointer that was still there.
    QCursor::setPos(combo->mapToGlobal(QPoint(40, 8)));
    QSignalSpy looked(leaveTimer(), &QTimer::timeout);
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked.count() >= 2; }, 5000)) << "the leave timer did not run";
    EXPECT_EQ(outline(), kAccent) << "still under the pointer";
    pointerAway();
    EXPECT_EQ(outline(), 0xFFFFFFu);
    EXPECT_EQ(buttonFill(), kButtonFace);
}

TEST_F(ComboTest, LeftPressDrawsPressedThenRaisesDropDown)
{
    std::vector<ColorValue> fillDuringDropDown;
    // The fill is sampled inside the signal, which shows that the pressed look was drawn before
    // DropDown was raised and not merely by the time the press returned.
    QObject::connect(combo, &CoolComboBox::DropDown, [&] { fillDuringDropDown.push_back(buttonFill()); });
    QTest::mousePress(host.windowHandle(), Qt::RightButton, {}, inBox());
    QTest::mouseRelease(host.windowHandle(), Qt::RightButton, {}, inBox());
    EXPECT_TRUE(fillDuringDropDown.empty()) << "only the left button drops down";

    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, inBox());
    ASSERT_EQ(fillDuringDropDown.size(), 1u);
    EXPECT_EQ(fillDuringDropDown[0], kPressedFill);
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, inBox());
    EXPECT_EQ(buttonFill(), kHotFill) << "hot after the release";
}

TEST_F(ComboTest, StateTwoStaysPressedUnderPointerMoves)
{
    // A state set by code isn't tied to the pointer: neither a move over the box nor the leave
    // timer may lower it, and only the next setState() does.
    combo->setState(2);
    pointerOver();
    EXPECT_EQ(buttonFill(), kPressedFill);
    pointerAway();
    EXPECT_EQ(buttonFill(), kPressedFill);
    EXPECT_EQ(outline(), kAccent);
    combo->setState(0);
    EXPECT_EQ(buttonFill(), kButtonFace);
}

TEST_F(ComboTest, ArrowIsFiveThreeAndOnePixelsWideAroundTheMiddleLine)
{
    // 17 pixels high: d = 8.5, which rounds to 8; c = 145 - 8.
    const int c = 137;
    struct Row {
        int y;
        int from;
        int to; // inclusive
    };
    // With c = 137 the rows cover x = 134 to 138, 135 to 137 and 136 alone: five, three and one
    // pixels, centred on x = 136.
    const Row rows[] = {{7, c - 3, c + 1}, {8, c - 2, c}, {9, c - 1, c - 1}};
    for (const Row& row : rows) {
        // Runs over x = 130 to 143, the inside of the button, so the outline columns 129 and 144
        // can't be taken for arrow pixels.
        for (int x = 145 - 15; x < 145 - 1; ++x) {
            const bool inArrow = x >= row.from && x <= row.to;
            EXPECT_EQ(at(x, row.y) == 0x000000, inArrow) << x << "," << row.y;
        }
    }
    for (int x = 145 - 15; x < 145 - 1; ++x) {
        EXPECT_NE(at(x, 6), 0x000000u) << x;
        EXPECT_NE(at(x, 10), 0x000000u) << x;
    }
}

TEST_F(ComboTest, EmptyTextDrawsOnlyFrameButtonAndArrow)
{
    // Begins inside the frame and reaches to x = 129, where the button's outline stands, so a
    // black pixel found here can come only from text.
    const RECT field{1, 1, 145 - 16, 16};
    EXPECT_FALSE(rectHasColor(combo->image(), field, 0x000000));
    EXPECT_FALSE(rectHasColor(combo->image(), field, kButtonFace));

    combo->setText(QStringLiteral("Times New Roman"));
    EXPECT_TRUE(rectHasColor(combo->image(), field, 0x000000));
    PersistentImage measure;
    const int height = measure.textHeight(QStringLiteral("Times New Roman"));
    const RECT place{2, roundHalfEven(8 - height / 2.0), 145 - 16, 17};
    const QImage expected = renderedLabel(QSize(145, 17), 0xFFFFFF, place, QStringLiteral("Times New Roman"), QString(),
                                          8, 0x000000, 0);
    // The expected image holds just the label, without frame or button, so the comparison has to
    // stay within the text field.
    EXPECT_TRUE(sameRect(combo->image(), expected, field));

    combo->setText(QString());
    EXPECT_FALSE(rectHasColor(combo->image(), field, 0x000000));
}

} // namespace
