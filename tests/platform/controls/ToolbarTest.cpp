// The toolbar control: its inner toolbar window, button data, layout, clicks and hot tracking.
#include "platform/controls/ImageList.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/win/WindowClass.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Holds pictures k1 to k3 and four buttons: k1, k2, a separator, k3. Toolbar counts buttons from 1
// and ToolbarWindow from 0, so button 4 of the one is item 3 of the other. The window is really
// shown, as the mouse and painting tests act on it; if it does not appear, the fatal assertion in
// SetUp keeps the test body from running.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 3; ++i) {
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(QColor(10 * i, 0, 0));
            images.add(QStringLiteral("k%1").arg(i), picture);
        }
        toolbar.resize(400, 28);
        toolbar.addButton(QStringLiteral("k1"), QString(), QStringLiteral("Negrita"));
        toolbar.addButton(QStringLiteral("k2"), QString(), QStringLiteral("Cursiva"));
        toolbar.addSeparator();
        toolbar.addButton(QStringLiteral("k3"), QString(), QStringLiteral("Subrayado"));
        toolbar.setImageList(&images);
        // Pictures are assigned by key once the list is set. The separator's empty key is passed
        // along too, and its width still comes out as 8 in the layout test.
        for (int i = 1; i <= toolbar.buttonCount(); ++i)
            toolbar.setButtonImage(i, toolbar.button(i).key);
        toolbar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    }

    ToolbarWindow* window() { return toolbar.toolbarWindow(); }
    // Counts from 1 like Toolbar: centre(4) is the middle of item 3, whose rectangle {54, 2, 23,
    // 23} gives (65, 13).
    QPoint centre(int index) { return window()->itemRect(index - 1).center(); }

    ImageList images;
    Toolbar toolbar;
};

TEST_F(ToolbarTest, HostsAnInnerToolbarWindowBeneathItsOtherControls)
{
    EXPECT_EQ(windowClassName(window()), QByteArrayLiteral("ToolbarWindow32"));
    EXPECT_EQ(window()->parentWidget(), &toolbar);
    EXPECT_EQ(window()->geometry(), toolbar.rect());
    auto* box = new QLabel(QStringLiteral("Times New Roman"), &toolbar);
    box->setGeometry(300, 4, 80, 17);
    // A child added to a window already on screen stays hidden until shown, and childAt passes
    // over hidden children. The inner window fills the whole toolbar, so finding the label proves
    // that it lies above.
    box->show();
    EXPECT_EQ(toolbar.childAt(310, 10), box);
}

TEST_F(ToolbarTest, ButtonsWithoutCaptionsLieInARowAroundTheirPictures)
{
    // A button is its 16-pixel picture plus 7, a separator is 8 wide, and each rectangle starts
    // where the one before ends: 0 + 23 = 23, 23 + 23 = 46, 46 + 8 = 54.
    const QRect expected[] = {{0, 2, 23, 23}, {23, 2, 23, 23}, {46, 2, 8, 23}, {54, 2, 23, 23}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window()->itemRect(i), expected[i]) << "button " << i;
    EXPECT_EQ(toolbar.buttonRect(4), expected[3]);
}

TEST_F(ToolbarTest, WideSeparatorsAndDropDownsTakeTheirExtraRoom)
{
    // The new entries begin at 54 + 23 = 77. The list has no picture for k5 or k6, yet both get
    // the common width of 23, to which the arrow adds 13.
    toolbar.addSeparator(12);
    toolbar.addButton(QStringLiteral("k5"), QString(), QString(), BTNS_DROPDOWN);
    toolbar.addButton(QStringLiteral("k6"), QString(), QString());
    // After the first four: a separator 12 wide, a drop-down with its 13-pixel arrow part, a
    // plain button of the common size.
    const QRect expected[] = {{77, 2, 12, 23}, {89, 2, 36, 23}, {125, 2, 23, 23}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(window()->itemRect(4 + i), expected[i]) << "button " << 5 + i;
    EXPECT_EQ(toolbar.button(5).image, 12) << "a separator's image field holds its width";
}

TEST_F(ToolbarTest, ButtonDataIsReadableForAPainter)
{
    const ToolbarButton first = window()->buttonInfo(0);
    EXPECT_EQ(first.key, QStringLiteral("k1"));
    EXPECT_EQ(first.toolTip, QStringLiteral("Negrita"));
    EXPECT_EQ(first.image, 0);
    EXPECT_EQ(first.state, TBSTATE_ENABLED);
    EXPECT_EQ(first.style, BTNS_BUTTON);
    EXPECT_EQ(window()->buttonInfo(2).style, BTNS_SEP);
    // Picture numbers follow the image list, not the buttons: k3 is the third picture, number 2,
    // though its button is item 3.
    EXPECT_EQ(window()->buttonInfo(3).image, 2);
    EXPECT_EQ(window()->commandToIndex(first.command), 0);
    EXPECT_EQ(window()->commandToIndex(9999), -1);
    EXPECT_EQ(window()->buttonCount(), 4);
    EXPECT_EQ(window()->imageList(), &images);
    EXPECT_EQ(window()->hotImageList(), nullptr);
    EXPECT_EQ(window()->toolbarStyle() & TBSTYLE_FLAT, TBSTYLE_FLAT);

    toolbar.setButtonImage(1, QStringLiteral("no existe"));
    // An unknown key sets the picture to -1; the earlier one is not kept.
    EXPECT_EQ(window()->buttonInfo(0).image, -1);
    // buttonIndex counts from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(toolbar.buttonIndex(QStringLiteral("k3")), 4);
    EXPECT_EQ(toolbar.buttonIndex(QStringLiteral("k9")), 0);
    EXPECT_EQ(toolbar.buttonIndex(QString()), 0) << "separators have no key";
}

TEST_F(ToolbarTest, ValueEnabledAndVisibleAreStateBits)
{
    // The cases run in order on one button, each starting from the state the one before left, so a
    // bit is changed and then put back while the others must hold.
    const struct {
        void (Toolbar::*set)(int, bool);
        bool on;
        uint8_t state;
    } cases[] = {
        {&Toolbar::setButtonValue, true, TBSTATE_ENABLED | TBSTATE_CHECKED},
        {&Toolbar::setButtonValue, false, TBSTATE_ENABLED},
        {&Toolbar::setButtonEnabled, false, 0},
        {&Toolbar::setButtonEnabled, true, TBSTATE_ENABLED},
        {&Toolbar::setButtonVisible, false, TBSTATE_ENABLED | TBSTATE_HIDDEN},
        {&Toolbar::setButtonVisible, true, TBSTATE_ENABLED},
    };
    for (const auto& c : cases) {
        (toolbar.*c.set)(2, c.on);
        EXPECT_EQ(window()->buttonInfo(1).state, c.state);
    }
    toolbar.setButtonValue(2, true);
    EXPECT_TRUE(toolbar.buttonValue(2));
    EXPECT_FALSE(toolbar.buttonValue(1));
}

TEST_F(ToolbarTest, AHiddenButtonTakesNoRoom)
{
    // Hiding does not renumber the buttons: the separator is still item 2, but moves from 46 to
    // 23, where the hidden button began.
    toolbar.setButtonVisible(2, false);
    EXPECT_TRUE(window()->itemRect(1).isEmpty());
    EXPECT_EQ(window()->itemRect(2).left(), 23);
    EXPECT_FALSE(toolbar.buttonVisible(2));
}

TEST_F(ToolbarTest, ClicksRaiseButtonClickWithTheButtonsIndex)
{
    // Only the first of the four clicks may be reported; the separator, the disabled button and
    // the right mouse button have to stay silent.
    QSignalSpy clicks(&toolbar, &Toolbar::ButtonClick);
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre(4));
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre(3)); // separator
    toolbar.setButtonEnabled(1, false);
    QTest::mouseClick(window(), Qt::LeftButton, {}, centre(1));
    QTest::mouseClick(window(), Qt::RightButton, {}, centre(2));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.first().first().toInt(), 4);
}

TEST_F(ToolbarTest, APressShowsPressedAndReleasingElsewhereClicksNothing)
{
    QSignalSpy clicks(&toolbar, &Toolbar::ButtonClick);
    QTest::mousePress(window(), Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(window()->buttonInfo(1).state, TBSTATE_ENABLED | TBSTATE_PRESSED);
    // Leaving the button with the mouse held down lifts its pressed state, and the release over
    // button 4 must not count as a click on that one either.
    QTest::mouseMove(window(), centre(4));
    EXPECT_EQ(window()->buttonInfo(1).state, TBSTATE_ENABLED);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, centre(4));
    EXPECT_EQ(window()->buttonInfo(1).state, TBSTATE_ENABLED);
    EXPECT_TRUE(clicks.isEmpty());
}

TEST_F(ToolbarTest, TracksTheButtonUnderThePointer)
{
    QTest::mouseMove(window(), centre(2));
    EXPECT_EQ(window()->hotItem(), 1);
    QTest::mouseMove(window(), centre(3));
    EXPECT_EQ(window()->hotItem(), -1) << "a separator is never hot";
    QTest::mouseMove(window(), QPoint(300, 10));
    EXPECT_EQ(window()->hotItem(), -1);
}

TEST_F(ToolbarTest, TheHotButtonIsFramed)
{
    const QRect r = window()->itemRect(0);
    // The frame covers the item's top left pixel, so that one pixel tells hot from plain.
    const QColor before = window()->grab().toImage().pixelColor(r.topLeft());
    QTest::mouseMove(window(), centre(1));
    const QColor hot = window()->grab().toImage().pixelColor(r.topLeft());
    EXPECT_NE(before, hot);
    EXPECT_EQ(hot, window()->palette().color(QPalette::Light));
}

TEST_F(ToolbarTest, ShowsTheButtonsToolTip)
{
    // Sent directly, so the test need not wait for the hover delay; the event carries the same
    // point in window and in screen coordinates.
    QHelpEvent help(QEvent::ToolTip, centre(4), window()->mapToGlobal(centre(4)));
    QCoreApplication::sendEvent(window(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Subrayado"));
    QToolTip::hideText();
}

TEST(ToolbarCaptionsTest, CaptionsGoBelowThePicturesOrBesideThemInListStyle)
{
    ImageList images;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    images.add(QStringLiteral("k119"), picture);
    Toolbar toolbar;
    // The trailing spaces count towards the width, as the caption is kept untrimmed.
    toolbar.addButton(QStringLiteral("k119"), QStringLiteral("Enviar       "), QString());
    toolbar.addButton(QStringLiteral("k122"), QStringLiteral("Configurar"), QString());
    toolbar.setImageList(&images);
    ToolbarWindow* window = toolbar.toolbarWindow();
    const QFontMetrics metrics = window->fontMetrics();
    const int widest = std::max(metrics.horizontalAdvance(QStringLiteral("Enviar       ")),
                                metrics.horizontalAdvance(QStringLiteral("Configurar")));

    // With a widest caption of 60 and a font height of 15 this gives 66 by 39. List style below
    // then gives 87 by 23, since 23 + 60 + 4 = 87 and max(16, 15) + 7 = 23.
    EXPECT_EQ(window->buttonSize(), QSize(std::max(23, widest + 6), 23 + metrics.height() + 1));
    EXPECT_EQ(window->itemRect(1).left(), window->buttonSize().width()) << "buttons come out alike in width";
    EXPECT_EQ(window->buttonText(window->buttonInfo(0).command), QStringLiteral("Enviar       "));

    window->setToolbarStyle(window->toolbarStyle() | TBSTYLE_LIST);
    EXPECT_EQ(window->buttonSize(), QSize(23 + widest + 4, std::max(16, metrics.height()) + 7));
}

} // namespace
