// A form's menus built from their design text: names, indexes, captions, checks, hidden bar
// menus and submenus; lines that cannot be read are left out.
#include "menus/MenuDesign.h"
#include "platform/controls/ControlArray.h"
#include "platform/controls/PopupMenu.h"

#include <QMainWindow>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace velmora;

// Nesting follows the indentation, two blanks to a level, so the line with three blanks fits no
// level and is dropped, as is the one without a quoted caption.
TEST(MenuDesign, BuildsTheMenusItDescribes)
{
    QMainWindow form;
    // The doubled backslashes mean that build receives backslash t and backslash quote as written
    // text and has to turn them into a tab and a quote itself.
    const MenuDesign design = MenuDesign::build(&form, "# a comment\n"
                                                      "MnuA \"&Archivo\"\n"
                                                      "  SubA(0) \"Nuevo\\tCtrl+N\"\n"
                                                      "  SubA(1) \"-\"\n"
                                                      "  SubA(2) \"Campo \\\"CC\\\"\" checked\n"
                                                      "  SubA(3) \"Otro\" unchecked\n"
                                                      "  SubA(4) \"Sub\"\n"
                                                      "    SubB(0) \"Dentro\"\n"
                                                      "   Roto \"three blanks\"\n"
                                                      "  SinComillas\n"
                                                      "MnuOculto \"Oculto\" hidden\n"
                                                      "  SubC(0) \"Uno\"\n");
    ASSERT_NE(design.menu(QStringLiteral("MnuA")), nullptr);
    // The hidden menu keeps its action in the bar, so it still counts here.
    EXPECT_EQ(form.menuBar()->actions().size(), 2);
    EXPECT_EQ(design.menu(QStringLiteral("MnuA"))->menuAction()->objectName(), QStringLiteral("MnuA"));
    EXPECT_EQ(design.menu(QStringLiteral("MnuA"))->title(), QStringLiteral("&Archivo"));
    EXPECT_TRUE(design.menu(QStringLiteral("MnuA"))->menuAction()->isVisible());
    EXPECT_FALSE(design.menu(QStringLiteral("MnuOculto"))->menuAction()->isVisible());

    const QVector<QAction*> items = design.array(QStringLiteral("SubA"));
    // Elements of one name are gathered by the number in brackets. SubB is nested under SubA(4)
    // and forms an array of its own.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Nuevo\tCtrl+N"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Campo \"CC\""));
    EXPECT_TRUE(items[2]->isCheckable() && items[2]->isChecked());
    EXPECT_TRUE(items[3]->isCheckable() && !items[3]->isChecked());
    // Leaving the word out differs from "unchecked": only a line that states a check can be
    // checked at all.
    EXPECT_FALSE(items[0]->isCheckable());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i]->objectName(), QStringLiteral("SubA"));
        EXPECT_EQ(controlIndex(items[i]), i);
    }
    // Having a child line turns SubA(4) into a submenu, and the action of that menu takes its
    // place in the array. Looking up "SubA" as a menu finds this element, since the others hold
    // none.
    EXPECT_EQ(items[4], design.menu(QStringLiteral("SubA"))->menuAction()) << "an element that holds a menu";
    EXPECT_EQ(design.array(QStringLiteral("SubB")).value(0)->text(), QStringLiteral("Dentro"));
    EXPECT_EQ(design.menu(QStringLiteral("MnuA"))->actions().size(), 5) << "the unreadable lines are left out";
    // A name without brackets has no index, which must not be mistaken for index 0.
    EXPECT_EQ(controlIndex(design.menu(QStringLiteral("MnuA"))->menuAction()), std::nullopt);
}
