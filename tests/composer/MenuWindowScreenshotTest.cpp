// Under a real X server (the test_menu_window_screenshot run): the composer's menus and a picker
// as the screen shows them, before and after they open, kept in the build folder. Their frames
// and shadows are checked against what the screen showed before: each shadow pixel darkens what
// lay beneath it by the menus' amounts.
#include "tests/composer/FormatFixture.h"

#include "composer/EditMenu.h"
#include "menus/ctxHookMenu.h"
#include "popups/FrmSuperMenu.h"
#include "popups/MdlSuperMenu.h"
#include "platform/win/Win.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <cmath>

using namespace velmora;

namespace {

constexpr int kFontColorButton = 5;

// Each channel c becomes (255 - a) * c / 255 to the nearest integer.
QRgb darkened(QRgb c, int a)
{
    const auto channel = [a](int v) { return static_cast<int>(std::lround((255.0 - a) * v / 255.0)); };
    return qRgb(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)));
}

QRgb rgb(ColorValue c)
{
    const ColorValue v = translateColor(c);
    return qRgb(redOf(v), greenOf(v), blueOf(v));
}

class MenuWindowScreenshotTest : public FormatFixture {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs a real X server";
        ASSERT_NO_FATAL_FAILURE(FormatFixture::SetUp());
    }

    static QImage grab()
    {
        QCoreApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    }
    static void keep(const QImage& shot, const char* name)
    {
        const QString path = buildDir() + QStringLiteral("/velmora-menuwin-%1.png").arg(QLatin1String(name));
        EXPECT_TRUE(shot.save(path)) << path.toStdString();
    }
    static bool onScreen(QWidget* window)
    {
        return QTest::qWaitForWindowExposed(window)
               && QTest::qWaitFor([&] { return window->isVisible() && !window->visibleRegion().isEmpty(); });
    }

    // The soft shadow of a box (left, top, right, bottom; edges exclusive, screen pixels) over
    // `before`, at full strength (rows and columns past the fade-in) and at the bottom right
    // corner's last pixel.
    static void expectShadow(const QImage& before, const QImage& after, const QRect& box, const char* what)
    {
        const int r = box.left() + box.width();
        const int b = box.top() + box.height();
        const int midY = box.top() + box.height() / 2;
        const int midX = box.left() + box.width() / 2;
        const struct {
            int x, y, a;
        } cases[] = {
            {r, midY, 64}, {r + 1, midY, 43}, {r + 2, midY, 21}, {midX, b, 64}, {midX, b + 1, 43},
            {midX, b + 2, 21}, {r + 2, b + 2, 5}, {r, box.top() + 3, 16}, {r + 3, midY, 0},
        };
        for (const auto& c : cases)
            EXPECT_EQ(after.pixel(c.x, c.y), darkened(before.pixel(c.x, c.y), c.a)) << what << " at " << c.x << ", " << c.y;
    }
};

TEST_F(MenuWindowScreenshotTest, ArchivoHangsFromItsBarItemWithItsFrameAndShadowOverTheToolbar)
{
    QMenuBar* bar = form->menuBar();
    QMenu* menu = form->MnuArchivo();
    const QRect item(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).topLeft()),
                     bar->actionGeometry(menu->menuAction()).size());
    const QImage before = grab();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(onScreen(menu));
    const QImage after = grab();
    keep(before, "archivo-before");
    keep(after, "archivo-after");

    const QRect g = menu->geometry();
    EXPECT_EQ(g.top(), item.bottom()) << "one pixel above the item's bottom edge";
    const MenuColors& c = form->ctxHookMenu1()->look().colors();
    const int bw = item.width();
    // Border (0, 0, W - 5, H - 3); its top opened onto the item from column 1 to bw - 2.
    EXPECT_EQ(after.pixel(g.left(), g.top() + g.height() / 2), rgb(c.border));
    EXPECT_EQ(after.pixel(g.right() - 5, g.top() + g.height() / 2), rgb(c.border));
    EXPECT_EQ(after.pixel(g.left() + g.width() / 2, g.bottom() - 3), rgb(c.border));
    EXPECT_EQ(after.pixel(g.left(), g.top()), rgb(c.border));
    EXPECT_EQ(after.pixel(g.left() + 1, g.top()), rgb(c.iconColumn));
    EXPECT_EQ(after.pixel(g.left() + bw - 2, g.top()), rgb(c.iconColumn));
    EXPECT_EQ(after.pixel(g.left() + bw - 1, g.top()), rgb(c.border));
    expectShadow(before, after, QRect(g.left(), g.top(), g.width() - 5, g.height() - 3), "Archivo");
    menu->hide();
}

TEST_F(MenuWindowScreenshotTest, EdicionOverTheWhitePageCastsItsShadowOnIt)
{
    setBody(QStringLiteral("<p id='t'>texto</p>"));
    QTest::mouseMove(input(), centreOf(QStringLiteral("#t")));
    const QImage before = grab();
    // The menu comes up once the document has answered what it may do.
    QSignalSpy read(form->findChild<EditMenu*>(), &EditMenu::statesRead);
    QTest::mouseClick(input(), Qt::RightButton, {}, centreOf(QStringLiteral("#t")));
    ASSERT_TRUE(read.wait(5000));
    QMenu* menu = form->PopUpEdicion();
    ASSERT_TRUE(onScreen(menu));
    const QImage after = grab();
    keep(before, "edicion-before");
    keep(after, "edicion-after");

    const QRect g = menu->geometry();
    EXPECT_EQ(g.topLeft(), input()->mapToGlobal(centreOf(QStringLiteral("#t")))) << "where the user clicked";
    const MenuColors& c = form->ctxHookMenu1()->look().colors();
    EXPECT_EQ(after.pixel(g.left() + g.width() / 2, g.top()), rgb(c.border)) << "no bar item: the top stays closed";
    expectShadow(before, after, QRect(g.left(), g.top(), g.width() - 5, g.height() - 3), "Edición");
    EXPECT_EQ(after.pixel(g.right() - 4, g.top() + g.height() / 2), qRgb(0xBF, 0xBF, 0xBF)) << "over white";
    menu->hide();
}

TEST_F(MenuWindowScreenshotTest, APickerCastsTheSameShadowWhereNoCompositorDrawsOne)
{
    QImage before;
    QImage after;
    QRect g;
    clickButton(kFontColorButton, [&] {
        QWidget* picker = MdlSuperMenu::picker().window();
        if (onScreen(picker)) {
            g = picker->geometry();
            after = grab();
        }
        MdlSuperMenu::picker().hide();
    });
    ASSERT_FALSE(after.isNull());
    keep(after, "picker-after");
    // What lay beneath: the same screen with the picker gone.
    ASSERT_TRUE(QTest::qWaitFor([] { return !MdlSuperMenu::picker().isLoaded(); }));
    before = grab();
    keep(before, "picker-before");
    expectShadow(before, after, g, "picker");
}

} // namespace
