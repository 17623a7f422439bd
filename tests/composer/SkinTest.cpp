/*
 * Checks that choosing a skin from the menu changes the whole composer window, and that going back
 * restores it. look() gathers palettes, control properties and pixels of grabbed widgets into one
 * Look, so a test can take it, trigger SubMnuSkin and compare whole states. Item 0 is the blue
 * skin and item 1 the grey one. The menus' selection and disabled colours are not part of Look and
 * are read from ctxHookMenu1 instead.
 */
#include "composer/Form1.h"
#include "menus/ctxHookMenu.h"
#include "tests/composer/StartedForm1.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Twips.h"
#include "platform/win/WindowHandles.h"
#include "popups/ButtonOffice.h"
#include "popups/CoolComboBox.h"
#include "tests/support/TestPaths.h"
#include "toolbar_skin/cSubclassToolBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

// Everything a skin sets, as it shows.
struct Look {
    QRgb window;
    QRgb inner;
    QList<QRgb> panels;
    // A ColorValue holds its bytes as blue, green, red, the reverse of QRgb: the blue 0xD8, 0xE4,
    // 0xF8 is 0xF8E4D8 here.
    QList<ColorValue> buttonColors;
    QList<int> buttonStyles;
    int comboStyle1;
    int comboStyle2;
    QRgb menuBar;
    QRgb menus;
    QRgb toolbar1Top;
    QRgb toolbar2Top;
    bool blueChecked;
    bool greyChecked;
    // Compares every field, so one added to Look joins the comparisons by itself. look() must then
    // fill it, because a plain field left unset holds no defined value.
    friend bool operator==(const Look&, const Look&) = default;
};

class SkinTest : public StartedForm1 {
protected:

    static QRgb topRight(Toolbar* bar)
    {
        // Reads the last column of the top row, where the toolbar's band is expected and not a
        // button. The alpha is forced to opaque so that the pixel compares equal to a full 0xFF
        // colour.
        const QImage image = bar->toolbarWindow()->grab().toImage();
        return image.pixel(image.width() - 1, 0) | 0xFF000000;
    }
    Look look() const
    {
        Look l;
        l.window = form->palette().color(QPalette::Window).rgb();
        l.inner = form->centralWidget()->palette().color(QPalette::Window).rgb();
        for (int i = 0; i < 5; ++i)
            l.panels.append(form->PicConteiner(i)->palette().color(QPalette::Window).rgb());
        for (int i = 0; i < 3; ++i) {
            l.buttonColors.append(form->ButtonOffice1(i)->BackColor());
            l.buttonStyles.append(form->ButtonOffice1(i)->LookStyle());
        }
        l.comboStyle1 = form->CoolComboBox1()->LookStyle();
        l.comboStyle2 = form->CoolComboBox2()->LookStyle();
        const QImage bar = form->menuBar()->grab().toImage();
        l.menuBar = bar.pixel(bar.width() - 2, 2) | 0xFF000000;
        // grab() paints the menu without showing it, so this reads the colour of a pop-up that was
        // never opened.
        const QImage menu = form->MnuPrioridad()->grab().toImage();
        l.menus = menu.pixel(menu.width() - 8, menu.height() / 2) | 0xFF000000;
        l.toolbar1Top = topRight(form->Toolbar1());
        l.toolbar2Top = topRight(form->Toolbar2());
        l.blueChecked = form->SubMnuSkin(0)->isChecked();
        l.greyChecked = form->SubMnuSkin(1)->isChecked();
        return l;
    }

};

TEST_F(SkinTest, StartsBlueWithBothToolbarsSkinned)
{
    const QRgb blue = qRgb(0xD8, 0xE4, 0xF8);
    const Look start = look();
    EXPECT_EQ(start.window, blue);
    EXPECT_EQ(start.inner, blue);
    EXPECT_EQ(start.panels, QList<QRgb>(5, blue));
    EXPECT_EQ(start.buttonColors, QList<ColorValue>(3, 0xF8E4D8));
    EXPECT_EQ(start.buttonStyles, QList<int>(3, 1));
    EXPECT_EQ(start.comboStyle1, 1);
    EXPECT_EQ(start.comboStyle2, 1);
    EXPECT_EQ(start.menuBar, blue);
    EXPECT_EQ(start.menus, blue) << "the hidden pop-up menus too";
    EXPECT_EQ(start.toolbar1Top, 0xFFE3EFFFu) << "the blue skin's background band";
    EXPECT_EQ(start.toolbar2Top, 0xFFE3EFFFu);
    EXPECT_TRUE(start.blueChecked);
    EXPECT_FALSE(start.greyChecked);

    // Ties the first skinner to the window of Toolbar1; exchanged skinners would go unseen in the
    // colours, which are the same for both toolbars.
    EXPECT_EQ(form->ToolbarSkinner1()->toolbarWindow(), hwndOf(form->Toolbar1()->toolbarWindow()));
    EXPECT_FALSE(form->ToolbarSkinner1()->textAtRight());
    EXPECT_TRUE(form->ToolbarSkinner2()->textAtRight()) << "the main toolbar's captions stand at the right";
}

TEST_F(SkinTest, GreyAndBackGivesTheStartAgain)
{
    const Look start = look();
    form->SubMnuSkin(1)->trigger();
    const QRgb grey = qRgb(0xEC, 0xE9, 0xD8);
    const Look g = look();
    EXPECT_EQ(g.window, grey);
    EXPECT_EQ(g.panels, QList<QRgb>(5, grey));
    EXPECT_EQ(g.buttonColors, QList<ColorValue>(3, 0xD8E9EC));
    EXPECT_EQ(g.buttonStyles, QList<int>(3, 0));
    EXPECT_EQ(g.comboStyle1, 0);
    EXPECT_EQ(g.comboStyle2, 0);
    EXPECT_EQ(g.menuBar, grey);
    EXPECT_EQ(g.menus, grey);
    // Each skinner took a bitmap of its own: both toolbars paint the grey skin.
    EXPECT_EQ(g.toolbar1Top, 0xFFFAF9F5u);
    EXPECT_EQ(g.toolbar2Top, 0xFFFAF9F5u);
    EXPECT_FALSE(g.blueChecked);
    EXPECT_TRUE(g.greyChecked);

    form->SubMnuSkin(0)->trigger();
    // One comparison covers every field, including those the grey checks above leave out, such as
    // inner.
    EXPECT_EQ(look(), start);
}

TEST_F(SkinTest, TheGreySkinsMenusAreOfTheToolbarsBlueAndDisabledCaptionsOfTheDesktopsGrey)
{
    const struct {
        int skin;
        const char* name;
    } skins[] = {{1, "Skin Gris"}, {0, "Skin Azul"}};
    // Grey comes first and blue second, so the second pass also shows that both shared colours
    // hold after switching back.
    for (const auto& [skin, name] : skins) {
        form->SubMnuSkin(skin)->trigger();
        const MenuColors& c = form->ctxHookMenu1()->look().colors();
        EXPECT_EQ(translateColor(c.disabledText), rgbValue(172, 168, 153)) << name;
        EXPECT_EQ(translateColor(systemColor(kColorHighlight)), rgbValue(49, 106, 197)) << name;
        if (skin != 1)
            continue;
        // The grey toolbar's hot box is 316AC5 around C1D2EE; the menus' selection the same
        // border around the highlight blended into the window's white.
        EXPECT_EQ(translateColor(c.selectionBorder), rgbValue(0x31, 0x6A, 0xC5)) << name;
        // About 27.5 percent of the highlight over white: for red, 255 - 0.275 * (255 - 49) is
        // 198, or C6; green and blue give D6 and EF the same way.
        EXPECT_EQ(translateColor(c.selectionFill), rgbValue(0xC6, 0xD6, 0xEF)) << name;
    }
}

TEST_F(SkinTest, ChoosingTheCheckedSkinAppliesItAgainAndKeepsItChecked)
{
    const Look start = look();
    // Triggering a checked item on its own would uncheck it; here the skin's item has to stay
    // checked.
    form->SubMnuSkin(0)->trigger();
    EXPECT_EQ(look(), start);
    EXPECT_TRUE(form->SubMnuSkin(0)->isChecked());
}

} // namespace
