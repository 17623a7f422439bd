// The list view adapter: keyed items, hit tests, selection, small icons and the mouse-down event.
#include "platform/controls/ImageList.h"
#include "platform/controls/ListView.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using velmora::ImageList;
using velmora::ListView;

namespace {

// Gives each test a shown list with two items whose file names match but whose keys differ, and an
// icon list holding a picture for the first item only. Tests may change both objects freely
// because the fixture is built anew for each one.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::darkGreen);
        icons.add(QStringLiteral("/a/uno.txt"), icon);
        list.setSmallIcons(&icons);
        list.resize(400, 65);
        list.add(QStringLiteral("/a/uno.txt"), QStringLiteral("uno.txt (1 KB)"), QStringLiteral("/a/uno.txt"));
        list.add(QStringLiteral("/b/uno.txt"), QStringLiteral("uno.txt (2 KB)"), QStringLiteral("/b/uno.txt"));
        list.show();
        // Geometry and mouse tests need a window that is really on screen; a failure here skips
        // the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Declared before the list so that it is destroyed after it, keeping the pointer given to
    // setSmallIcons valid for the list's lifetime.
    ImageList icons;
    ListView list;
};

TEST_F(ListViewTest, ItemsAreKeyedAndAKeyIsListedOnce)
{
    EXPECT_EQ(list.add(QStringLiteral("/a/uno.txt"), QStringLiteral("otra vez"), QString()), -1);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.indexOfKey(QStringLiteral("/b/uno.txt")), 1);
    EXPECT_EQ(list.indexOfKey(QStringLiteral("/c/uno.txt")), -1);
    // Replacing 2 with 1 turns the second text into the first, which also proves that the refused
    // add did not overwrite the first item's text.
    EXPECT_EQ(list.itemText(0), list.itemText(1).replace(QLatin1Char('2'), QLatin1Char('1')));
    EXPECT_EQ(list.key(1), QStringLiteral("/b/uno.txt"));
    list.remove(0);
    EXPECT_EQ(list.count(), 1);
    // Removal moves later items down, so indexes held from before it no longer match.
    EXPECT_EQ(list.key(0), QStringLiteral("/b/uno.txt"));
}

TEST_F(ListViewTest, ShowsTheSmallIconOfItsKey)
{
    EXPECT_FALSE(list.item(0)->icon().isNull());
    EXPECT_TRUE(list.item(1)->icon().isNull()) << "no picture under that key";
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    icons.add(QStringLiteral("/b/uno.txt"), icon);
    // The picture was added after the item, and the same icon list is set again before the icon is
    // read; this order is all the test establishes.
    list.setSmallIcons(&icons);
    EXPECT_EQ(list.item(1)->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(ListViewTest, HitTestsFindItemsOrEmptySpace)
{
    const QPoint onSecond = list.visualItemRect(list.item(1)).center();
    EXPECT_EQ(list.hitTest(onSecond), 1);
    // This point lies near the bottom right corner, below the two rows, where no item is found.
    EXPECT_EQ(list.hitTest(QPoint(390, 60)), -1);
}

TEST_F(ListViewTest, RaisesMouseDownWithButtonAndPosition)
{
    QSignalSpy downs(&list, &ListView::MouseDown);
    const QPoint at = list.visualItemRect(list.item(0)).center();
    // The press goes to the viewport, whose coordinates visualItemRect also uses, so the reported
    // position can be compared directly.
    QTest::mousePress(list.viewport(), Qt::RightButton, Qt::ShiftModifier, at);
    // Stops the test here if no signal came, since first() needs a non-empty spy.
    ASSERT_EQ(downs.size(), 1);
    EXPECT_EQ(downs.first().at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(downs.first().at(1).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(downs.first().at(2).toPoint(), at);
    QTest::mouseRelease(list.viewport(), Qt::RightButton, Qt::ShiftModifier, at);
}

TEST_F(ListViewTest, SelectionIsReadAndWrittenByIndex)
{
    // Starts from a known state, where no selection reads as -1.
    list.clearSelection();
    EXPECT_EQ(list.selectedIndex(), -1);
    list.setSelectedIndex(1);
    EXPECT_EQ(list.selectedIndex(), 1);
}

} // namespace
