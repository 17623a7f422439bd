// Under a real X server (the test_menu_icons_screenshot run), the menu icons editor as the screen
// shows it, kept in the build folder for a person to look at.
#include "menus/MenuIconsEditor.h"
#include "menus/pagBitmaps.h"
#include "platform/core/Resources.h"
#include "platform/gdi/Objects.h"
#include "tests/support/TestPaths.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmora;

TEST(MenuIconsScreenshot, TheEditorOnTheComposersMenus)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X server";
    MenuIconsEditor editor(formMenusResource(QStringLiteral("Form1")));
    ASSERT_TRUE(editor.open(sourceDir() + QStringLiteral("/resources/properties/ctxHookMenu1.props")));
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QListWidget* list = editor.page()->lstMenus();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.page()->imgBmp()->isVisible(); }));
    // Read back once the screen shows all the window paints.
    const QRect area(editor.mapToGlobal(QPoint(0, 0)), editor.size());
    const QImage painted = editor.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage shot;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        shot = editor.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(
            QImage::Format_RGB32);
        return shot == painted;
    })) << "the screen never showed the whole window";
    const QString path = buildDir() + QStringLiteral("/velmora-menu-icons.png");
    ASSERT_TRUE(shot.save(path)) << path.toStdString();

    // The screen shows Nuevo's picture where the page holds it.
    const QImage picture = gdi::imageFromBitmap(gdi::HBITMAP(editor.page()->imagePicture()->handle()))
                               .convertToFormat(QImage::Format_RGB32);
    const QPoint origin = editor.page()->imgBmp()->mapToGlobal(QPoint(0, 0)) - area.topLeft();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            EXPECT_EQ(shot.pixel(origin + QPoint(x, y)), picture.pixel(x, y)) << x << "," << y;
    }
}
