/*
 * Checks the window hook that restyles popup menu windows, using a real main window with one menu.
 * SetUp attaches a menu control to the form's window handle, and the tests open popups and read
 * back their window styles, sizes and stored frame image. Takeover depends on the menu loop: a
 * popup opened within it is registered until it hides, and one opened outside it keeps its own
 * border.
 */
#include "menus/cMenuHook.h"
#include "menus/ctxHookMenu.h"
#include "menus/mdGlobals.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/PopupMenu.h"
#include "platform/core/Twips.h"
#include "platform/win/Win.h"
#include "subclassing/cHookingThunk.h"

#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

class MenuHookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the logical DPI before any widget exists, so that sizes do not depend on the
        // machine; TearDown passes 0 once the widgets are gone.
        setLogicalDpiForTests(96);
        form = std::make_unique<QMainWindow>();
        form->setMenuBar(new MenuBar(form.get()));
        file = new PopupMenu(QStringLiteral("&Archivo"), form.get());
        form->menuBar()->addMenu(file);
        file->addAction(QStringLiteral("Nuevo"));
        file->addAction(QStringLiteral("Salir"));
        control = std::make_unique<ctxHookMenu>();
        control->Init(hwndOf(form.get()));
        form->resize(400, 300);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        // The control was initialised with the form's window handle, so it goes first, while that
        // window still exists.
        control.reset();
        form.reset();
        setLogicalDpiForTests(0);
    }

    std::unique_ptr<QMainWindow> form;
    PopupMenu* file = nullptr;
    std::unique_ptr<ctxHookMenu> control;
};

TEST_F(MenuHookTest, TheFirstMenuControlInstallsTheOneHook)
{
    ASSERT_NE(mdGlobals::g_menuHook, nullptr);
    ASSERT_NE(mdGlobals::g_hookingObject, nullptr);
    EXPECT_EQ(mdGlobals::g_hookingObject->HookType(), WH_CALLWNDPROC);
    cMenuHook* const first = mdGlobals::g_menuHook;
    // A second control must leave the installed hook object in place, hence the pointer
    // comparison.
    ctxHookMenu second;
    EXPECT_EQ(mdGlobals::g_menuHook, first);
}

TEST_F(MenuHookTest, AFormsMenuIsTakenOverWhileTheMenuLoopRunsAndLetGoWhenItHides)
{
    file->popup(form->mapToGlobal(QPoint(10, 40)));
    const HWND window = hwndOf(file);
    ASSERT_TRUE(control->routing().menuLoop());
    EXPECT_NE(control->menuWindows().find(window), nullptr);
    EXPECT_FALSE(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & WS_BORDER);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)) & (WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE), 0u);
    EXPECT_FALSE(GetClassLongA(window, GCL_STYLE) & CS_DROPSHADOW);
    RECT client;
    GetClientRect(window, &client);
    RECT whole;
    GetWindowRect(window, &whole);
    // A client rectangle starts at 0,0, so its right and bottom are its width and height. The
    // taken-over frame uses 5 pixels of the width and 4 of the height.
    EXPECT_EQ(client.right, whole.right - whole.left - 5);
    EXPECT_EQ(client.bottom, whole.bottom - whole.top - 4);

    // Grabbing forces a paint, after which the frame image must exist; hiding must drop both that
    // image and the window's entry.
    file->grab();
    EXPECT_TRUE(control->menuWindowTakeover().hasFrameImage(window));
    file->hide();
    EXPECT_EQ(control->menuWindows().find(window), nullptr);
    EXPECT_FALSE(control->menuWindowTakeover().hasFrameImage(window));
}

TEST_F(MenuHookTest, AMenuWindowOutsideTheMenuLoopIsNotTakenOver)
{
    // A menu of no form: nobody enters a menu loop for it.
    PopupMenu loose(QStringLiteral("Suelto"));
    loose.addAction(QStringLiteral("Uno"));
    loose.popup(QPoint(200, 200));
    ASSERT_FALSE(control->routing().menuLoop());
    EXPECT_EQ(control->menuWindows().find(hwndOf(&loose)), nullptr);
    EXPECT_TRUE(static_cast<DWORD>(GetWindowLongA(hwndOf(&loose), GWL_STYLE)) & WS_BORDER);
}

} // namespace
