// Under a real X server with a window manager (the test_menuwindowscreenshot run): the composer's
// menus, opened every way a user opens them, and a picker, as the screen shows them before and
// after they open, kept in the build folder. Their frames are checked pixel by pixel against what
// the screen showed before: the border, the strip that joins a menu to its bar item, and every
// shadow pixel darkening what lay beneath it by the menus' amounts.
#include "tests/composer/FormatFixture.h"

#include "composer/EditMenu.h"
#include "menus/ctxHookMenu.h"
#include "popups/FrmSuperMenu.h"
#include "popups/MdlSuperMenu.h"
#include "platform/win/Win.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <cmath>
#include <optional>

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
        return QTest::qWaitFor([&] { return window->isVisible(); }) && QTest::qWaitForWindowExposed(window)
               && QTest::qWaitFor([&] { return window->isVisible() && !window->visibleRegion().isEmpty(); });
    }

    QRect barItem(QMenu* menu) const
    {
        QMenuBar* bar = form->menuBar();
        const QRect local = bar->actionGeometry(menu->menuAction());
        return QRect(bar->mapToGlobal(local.topLeft()), local.size());
    }

    // A move of the pointer, seen by the open menu that has grabbed it, to the centre of `menu`'s
    // bar item: the bar opens that menu in its place.
    void slideTo(QMenu* open, QMenu* menu) const
    {
        const QPoint centre = barItem(menu).center();
        QTest::mouseMove(open->windowHandle(), open->mapFromGlobal(centre - QPoint(3, 0)));
        QTest::mouseMove(open->windowHandle(), open->mapFromGlobal(centre));
    }

    // Closes every open menu as the user does, and waits until the menu loop is over.
    void closeMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        QTest::keyClick(form->menuBar(), Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->ctxHookMenu1()->routing().menuLoop(); }));
    }

    // Moves the window so that its menu bar's item `menu` ends `fromBottom` pixels above the
    // screen's bottom, `fromRight` pixels left of its right edge, and waits until it is there.
    void moveBarItemTo(QMenu* menu, int fromRight, int fromBottom)
    {
        const QRect screen = form->screen()->geometry();
        const QRect item = barItem(menu);
        const QPoint to = form->pos() + QPoint(screen.right() - fromRight - item.right(), screen.bottom() - fromBottom - item.bottom());
        form->move(to);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->pos() == to && barItem(menu).bottom() == screen.bottom() - fromBottom; }));
        QTest::qWait(100);
    }

    // The weight of the soft shadow at (x, y) of a window whose border box ends at column r and
    // row bt (exclusive), worked out apart from the program: full strengths 64, 42.67, 21.33 in
    // the three rows or columns, fading in over positions 3 to 6 and out over the bottom's last
    // three columns; 0 outside the shadow.
    static int shadowWeight(int x, int y, int r, int bt)
    {
        const auto fadeIn = [](int p) { return p <= 6 ? p - 2 : 4; };
        if (x >= r && x <= r + 2 && y >= 3 && y < bt)
            return static_cast<int>(std::lround(fadeIn(y) / 4.0 * (64.0 - 64.0 * (x - r) / 3.0)));
        if (y >= bt && y <= bt + 2 && x >= 3 && x <= r + 2) {
            const int fadeOut = x >= r ? r + 3 - x : 4;
            return static_cast<int>(std::lround(fadeIn(x) / 4.0 * (64.0 - 64.0 * (y - bt) / 3.0) * fadeOut / 4.0));
        }
        return 0;
    }

    // Where a menu window's frame opens onto its bar item: the row (0 or the bottom border's),
    // the item's columns in the window, and for a window that opened upward the columns its
    // bottom shadow leaves alone, showing the bar item beneath as the bar draws it.
    struct Join {
        bool upward = false;
        int from = 0; // the item's first column in the window
        int to = 0;   // past its last
    };
    static Join joinOf(const QRect& window, const QRect& item)
    {
        const bool upward = window.top() < item.top();
        return Join{upward, item.left() - window.left(), item.right() + 1 - window.left()};
    }

    // Every pixel of a menu window's frame on `after`: the border rectangle (0, 0, W - 5, H - 3)
    // with the strip under the bar item, the shadow at the right and bottom over what lay
    // beneath, the two columns past it and the corners as they lay beneath. Beneath is what
    // `before` showed, but over the menu bar what the bar draws now, its open item with it.
    void expectFrame(const QImage& before, const QImage& after, const QRect& g, const std::optional<Join>& join,
                     const char* what) const
    {
        const MenuColors& c = form->ctxHookMenu1()->look().colors();
        const QImage bar = form->menuBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect barArea(form->menuBar()->mapToGlobal(QPoint(0, 0)), bar.size());
        const auto beneath = [&](QPoint at) {
            return barArea.contains(at) ? bar.pixel(at - barArea.topLeft()) : before.pixel(at);
        };
        const int r = g.width() - 5;
        const int bt = g.height() - 3;
        int faults = 0;
        for (int y = 0; y < g.height(); ++y) {
            for (int x = 0; x < g.width(); ++x) {
                const QPoint at = g.topLeft() + QPoint(x, y);
                const bool inItem = join && x >= join->from && x < join->to;
                std::optional<QRgb> expected;
                if (x < r && y < bt) {
                    const bool borderRow = y == 0 || y == bt - 1;
                    const bool stripRow = join && y == (join->upward ? bt - 1 : 0);
                    if (stripRow && x > join->from && x < join->to - 1 && x > 0 && x < r - 1)
                        expected = rgb(c.iconColumn);
                    else if (borderRow || x == 0 || x == r - 1)
                        expected = rgb(c.border);
                } else if (join && join->upward && y >= bt && inItem) {
                    expected = beneath(at);
                } else {
                    expected = darkened(beneath(at), shadowWeight(x, y, r, bt));
                }
                if (expected && after.pixel(at) != *expected && ++faults <= 5)
                    ADD_FAILURE() << what << ": at " << x << ", " << y << " of the window " << std::hex
                                  << after.pixel(at) << " instead of " << *expected;
            }
        }
        EXPECT_EQ(faults, 0) << what << ": pixels of the frame that differ";
    }

    // A window of the composer's: wholly on the screen.
    void expectOnScreen(const QRect& g, const char* what) const
    {
        EXPECT_TRUE(form->screen()->geometry().contains(g)) << what;
    }
};
TEST_F(MenuWindowScreenshotTest, ArchivoHangsFromItsBarItemWithItsFrameAndShadowOverTheToolbar)
{
    QMenuBar* bar = form->menuBar();
    QMenu* menu = form->MnuArchivo();
    const QRect item = barItem(menu);
    const QImage before = grab();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(onScreen(menu));
    const QImage after = grab();
    keep(before, "archivo-before");
    keep(after, "archivo-after");

    const QRect g = menu->geometry();
    EXPECT_EQ(g.top(), item.bottom()) << "one pixel above the item's bottom edge";
    expectFrame(before, after, g, joinOf(g, item), "Archivo");
    closeMenus();
}

TEST_F(MenuWindowScreenshotTest, SlidingAlongTheBarDarkensWhatIsBeneathOnceThePreviousMenuHasGone)
{
    QMenuBar* bar = form->menuBar();
    QMenu* edicion = form->PopUpEdicion();
    QMenu* formato = form->MnuFormato();
    const QImage before = grab();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edicion->menuAction()).center());
    ASSERT_TRUE(onScreen(edicion));
    const struct {
        QMenu* from;
        QMenu* to;
        const char* name;
    } slides[] = {{edicion, formato, "slide-formato"}, {formato, edicion, "slide-edicion"}};
    for (const auto& slide : slides) {
        slideTo(slide.from, slide.to);
        ASSERT_TRUE(onScreen(slide.to)) << slide.name;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !slide.from->isVisible(); })) << slide.name;
        const QImage after = grab();
        keep(after, slide.name);
        const QRect g = slide.to->geometry();
        expectFrame(before, after, g, joinOf(g, barItem(slide.to)), slide.name);
    }
    closeMenus();
}

TEST_F(MenuWindowScreenshotTest, OpenedFromTheKeyboardAMenuJoinsItsBarItemInEachSkin)
{
    const struct {
        int skin;
        const char* edicion;
        const char* formato;
    } skins[] = {{0, "keys-edicion-azul", "keys-formato-azul"}, {1, "keys-edicion-gris", "keys-formato-gris"}};
    for (const auto& s : skins) {
        form->SubMnuSkin(s.skin)->trigger();
        const QImage before = grab();
        QTest::keyClick(form.get(), Qt::Key_E, Qt::AltModifier);
        QMenu* edicion = form->PopUpEdicion();
        ASSERT_TRUE(onScreen(edicion)) << s.edicion;
        QImage after = grab();
        keep(after, s.edicion);
        QRect g = edicion->geometry();
        expectFrame(before, after, g, joinOf(g, barItem(edicion)), s.edicion);

        QTest::keyClick(edicion, Qt::Key_Right);
        QMenu* formato = form->MnuFormato();
        ASSERT_TRUE(onScreen(formato)) << s.formato;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !edicion->isVisible(); })) << s.formato;
        after = grab();
        keep(after, s.formato);
        g = formato->geometry();
        expectFrame(before, after, g, joinOf(g, barItem(formato)), s.formato);
        closeMenus();
    }
}

TEST_F(MenuWindowScreenshotTest, NearTheScreensBottomAMenuOpensUpwardJoinedToItsItem)
{
    QMenu* menu = form->MnuArchivo();
    ASSERT_NO_FATAL_FAILURE(moveBarItemTo(menu, 600, 40));
    const QImage before = grab();
    QTest::mouseClick(form->menuBar(), Qt::LeftButton, {}, form->menuBar()->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(onScreen(menu));
    const QImage after = grab();
    keep(before, "upward-before");
    keep(after, "upward-after");

    const QRect g = menu->geometry();
    const QRect item = barItem(menu);
    EXPECT_EQ(g.bottom(), item.top() + 3) << "over the item's first four rows";
    expectFrame(before, after, g, joinOf(g, item), "upward");
    closeMenus();
}

TEST_F(MenuWindowScreenshotTest, ASubmenuNearTheScreensBottomEndsAtItTheFirstTimeItOpens)
{
    // "Formato" hangs from its item; "Fondo", its submenu, has no room below its item.
    QMenu* formato = form->MnuFormato();
    ASSERT_NO_FATAL_FAILURE(moveBarItemTo(formato, 600, 50));
    QTest::keyClick(form.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(onScreen(formato));
    ASSERT_TRUE(QTest::qWaitFor([&] { return formato->activeAction() == form->SubMnuFormato()->menuAction(); }));
    const QImage before = grab();
    QTest::keyClick(formato, Qt::Key_Right);
    QMenu* fondo = form->SubMnuFormato();
    ASSERT_TRUE(onScreen(fondo));
    const QImage after = grab();
    keep(before, "submenu-before");
    keep(after, "submenu-after");

    const QRect g = fondo->geometry();
    EXPECT_EQ(g.bottom(), form->screen()->geometry().bottom()) << "its bottom at the screen's bottom edge";
    expectFrame(before, after, g, std::nullopt, "Fondo");
    closeMenus();
}

TEST_F(MenuWindowScreenshotTest, PushedInFromTheRightEdgeAMenuStaysOnTheScreenJoinedToItsOwnItem)
{
    QMenu* opciones = form->MnuOpciones();
    ASSERT_NO_FATAL_FAILURE(moveBarItemTo(opciones, 20, 700));
    const QImage before = grab();
    QTest::keyClick(form.get(), Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(onScreen(opciones));
    ASSERT_TRUE(QTest::qWaitFor([&] { return opciones->activeAction() == form->SubMnuOpciones(0); }));
    const QImage after = grab();
    keep(after, "right-opciones");
    const QRect g = opciones->geometry();
    const QRect item = barItem(opciones);
    EXPECT_GT(g.right(), item.right()) << "wider than the space right of the item's left edge";
    expectOnScreen(g, "Opciones");
    expectFrame(before, after, g, joinOf(g, item), "Opciones");

    // Its submenu opens to the left, level with its item.
    QTest::keyClick(opciones, Qt::Key_Right);
    QMenu* skin = form->SubMnuOpciones(0)->menu();
    ASSERT_TRUE(onScreen(skin));
    const QImage withSkin = grab();
    keep(withSkin, "right-skin");
    const QRect s = skin->geometry();
    const QRect parent = opciones->actionGeometry(form->SubMnuOpciones(0));
    EXPECT_LT(s.left(), g.left()) << "to the left";
    EXPECT_EQ(s.top(), opciones->mapToGlobal(parent.topLeft()).y()) << "level with its item";
    expectOnScreen(s, "Skin");
    expectFrame(after, withSkin, s, std::nullopt, "Skin");
    closeMenus();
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
    // Its shadow window: the picker's own box, 3 pixels wider and taller, shaded past the box.
    const QRect shadow(g.topLeft(), g.size() + QSize(3, 3));
    for (int y = 0; y < shadow.height(); ++y) {
        for (int x = y < g.height() ? g.width() : 0; x < shadow.width(); ++x) {
            const QPoint at = shadow.topLeft() + QPoint(x, y);
            EXPECT_EQ(after.pixel(at), darkened(before.pixel(at), shadowWeight(x, y, g.width(), g.height())))
                << "picker at " << x << ", " << y;
        }
    }
}

} // namespace
