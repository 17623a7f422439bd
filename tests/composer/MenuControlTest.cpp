#include "composer/Form1.h"
#include "tests/composer/StartedForm1.h"
#include "menus/ctxHookMenu.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Twips.h"
#include "tests/support/TestPaths.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

class MenuControlTest : public StartedForm1 {
protected:
    // The colour the bar shows inside its first item, away from the text.
    ColorValue barItemColour() const
    {
        QMenuBar* bar = form->menuBar();
        const QRect item = bar->actionGeometry(form->MnuArchivo()->menuAction());
        return fromQColor(bar->grab().toImage().pixelColor(item.left() + 1, item.top() + 1));
    }

};

TEST_F(MenuControlTest, TheMenuControlTakesTheDesignValues)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->UseSystemFont());
    EXPECT_EQ(control->Font()->name(), QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(control->Font()->size(), 8.25);
}

TEST_F(MenuControlTest, TheWindowsMenusAreDrawnByTheControl)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    EXPECT_EQ(form->menuBar()->actionGeometry(form->MnuArchivo()->menuAction()).height(), control->look().itemHeight());

    QMenu* file = form->MnuArchivo();
    file->popup(form->mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    const QRect first = file->actionGeometry(form->SubMnuArchivo(0));
    EXPECT_EQ(first.height(), control->look().itemHeight());
    EXPECT_EQ(file->actionGeometry(form->SubMnuArchivo(1)).height(), 2); // a separator
    const QImage shown = file->grab().toImage();
    EXPECT_EQ(fromQColor(shown.pixelColor(first.left(), first.top() + 1)), 0xFEECDDu);  // the icon column
    EXPECT_EQ(fromQColor(shown.pixelColor(first.right(), first.top() + 1)), 0xC66931u); // the edge line
    file->hide();
}

TEST_F(MenuControlTest, TheSkinChoosesTheMenuLook)
{
    ctxHookMenu* control = form->ctxHookMenu1();
    EXPECT_EQ(control->MenuLook(), 1);
    EXPECT_EQ(barItemColour(), 0xF8E4D8u);
    form->SubMnuSkin(1)->trigger();
    EXPECT_EQ(control->MenuLook(), 0);
    EXPECT_EQ(control->look().colors().selectionFill,
              BlendColor(systemColor(kColorHighlight), systemColor(kColorWindow), 70));
    EXPECT_EQ(barItemColour(), 0xD8E9ECu);
    form->SubMnuSkin(0)->trigger();
    EXPECT_EQ(control->MenuLook(), 1);
    EXPECT_EQ(control->look().colors().selectionFill, 0xC2EEFFu);
}

} // namespace
