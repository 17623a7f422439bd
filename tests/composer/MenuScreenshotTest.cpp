// Under a real X server (the test_menu_screenshot run), the "Archivo" menu as the screen shows it
// in each skin, kept in the build folder for a person to look at.
#include "composer/Form1.h"
#include "menus/ctxHookMenu.h"
#include "tests/composer/StartedForm1.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

using namespace velmora;

namespace {

class MenuScreenshotTest : public StartedForm1 {
protected:
    bool needsActiveWindow() const override { return true; }
};

TEST_F(MenuScreenshotTest, ArchivoInEachSkin)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs a real X server";
    const struct {
        int skin;
        const char* name;
    } skins[] = {{0, "azul"}, {1, "gris"}};
    for (const auto& [skin, name] : skins) {
        form->SubMnuSkin(skin)->trigger();
        QMenuBar* bar = form->menuBar();
        QMenu* menu = form->MnuArchivo();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible() && !menu->visibleRegion().isEmpty(); }));
        QCoreApplication::processEvents();
        const QPoint origin = bar->mapToGlobal(QPoint(0, 0));
        const QRect area(origin, QSize(menu->geometry().right() - origin.x() + 20, menu->geometry().bottom() - origin.y() + 20));
        const QImage shot =
            form->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage().convertToFormat(QImage::Format_RGB32);
        const QString path = buildDir() + QStringLiteral("/velmora-menu-archivo-%1.png").arg(QLatin1String(name));
        ASSERT_TRUE(shot.save(path)) << path.toStdString();

        // What the screen shows is what the control draws: the first item's icon column.
        const QRect first = menu->actionGeometry(form->SubMnuArchivo(0));
        const QPoint column = menu->mapToGlobal(QPoint(first.left(), first.top() + 1)) - origin;
        const MenuColors& c = form->ctxHookMenu1()->look().colors();
        const ColorValue expected = skin == 0 ? c.gradientFirst : translateColor(c.iconColumn);
        EXPECT_EQ(fromQColor(shot.pixelColor(column)), expected) << name;
        menu->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }));
    }
}

} // namespace
