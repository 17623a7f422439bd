/*
 * Attaches a ctxHookMenu to a form's window and checks its routing state as menus are opened,
 * selected, closed and torn down. The tests either open real pop-ups or send window messages
 * straight to the form, then read the item types back through GetMenuItemInfoA and compare them
 * with what routing() reports. Where the order of messages matters, a second subclasser placed in
 * front of the control writes them to a log first. Part of the work arrives through the event
 * queue, so several checks wait for a state instead of reading it at once.
 */
#include "menus/ctxHookMenu.h"
#include "menus/mdGlobals.h"
#include "platform/controls/MenuBar.h"
#include "platform/controls/PopupMenu.h"
#include "platform/core/Twips.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/WindowHandles.h"
#include "subclassing/cSubclassingThunk.h"
#include "tests/menus/MenuFormFixture.h"

#include <QAction>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace velmora;

namespace {

// Counts the messages that reach the form in front of the menu control.
class MessageLog final : public ISubclassingSink {
public:
    void After(LRESULT&, HWND, UINT, WPARAM, LPARAM) override {}
    // The handled flag and the result stay unnamed and untouched, so logging never claims a
    // message and the control behind the log still gets it.
    void Before(bool&, LRESULT&, HWND&, UINT& uMsg, WPARAM& wParam, LPARAM& lParam) override
    {
        messages.push_back(uMsg);
        parameters.emplace_back(wParam, lParam);
    }
    int count(UINT message) const { return static_cast<int>(std::count(messages.begin(), messages.end(), message)); }

    // The two vectors run in step: entry i of both belongs to the same message, so a test that
    // clears one must clear the other too.
    std::vector<UINT> messages;
    std::vector<std::pair<WPARAM, LPARAM>> parameters;
};

// The tests address items by position: in the file menu 0 is Nuevo, 1 the separator and 2 the item
// that opens the submenu, whose single item Imagen is at 0.
class MenuRoutingTest : public MenuFormFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the menu and the form used below are its members.
        MenuFormFixture::SetUp();
        nuevo = file->addAction(QStringLiteral("Nuevo"));
        file->addSeparator();
        sub = file->addPopupMenu(QStringLiteral("Fondo"));
        sub->addAction(QStringLiteral("Imagen"));
        hwnd = hwndOf(form.get());
        control = std::make_unique<ctxHookMenu>();
        // Init comes after the menus are filled and converts the bar's items at once, while the
        // pop-up's items stay as they are until it opens.
        control->Init(hwnd);
    }
    void TearDown() override
    {
        // The control is dropped before the base tears down, so it lets go of a form that still
        // stands.
        control.reset();
        MenuFormFixture::TearDown();
    }

    // The 1 passed to GetMenuItemInfoA makes the lookup go by position and not by command id, so
    // separators can be read too: infoAt(file, 1) is the separator.
    static MENUITEMINFOA infoAt(QWidget* menu, int position)
    {
        MENUITEMINFOA info;
        info.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_ID;
        GetMenuItemInfoA(menuHandleOf(menu), static_cast<UINT>(position), 1, &info);
        return info;
    }

    PopupMenu* sub = nullptr;
    QAction* nuevo = nullptr;
    HWND hwnd = 0;
    std::unique_ptr<ctxHookMenu> control;
};

TEST_F(MenuRoutingTest, TheBarIsConvertedAtInitAndAPopupWhenItOpens)
{
    EXPECT_TRUE(infoAt(form->menuBar(), 0).fType & MFT_OWNERDRAW);
    EXPECT_FALSE(infoAt(file, 0).fType & MFT_OWNERDRAW);
    EXPECT_EQ(mdGlobals::currentMenuControl(), control.get());
    showForm();
    file->popup(form->mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    for (int i = 0; i < 3; ++i) {
        // Each item's data is the key to its record, so a converted item must lead pvGetItemRecord
        // to something, the separator included.
        const MENUITEMINFOA info = infoAt(file, i);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW) << i;
        EXPECT_NE(control->routing().pvGetItemRecord(info.dwItemData), nullptr) << i;
    }
    EXPECT_TRUE(infoAt(file, 1).fType & MFT_SEPARATOR);
    // Taken after the first opening, so that the second can be compared with it: items that
    // already have a record must keep it.
    const int records = control->routing().recordCount();
    file->hide();
    file->popup(form->mapToGlobal(QPoint(10, 40)));
    EXPECT_EQ(control->routing().recordCount(), records) << "opening it again adds no records";
    file->hide();
}

TEST_F(MenuRoutingTest, TheMenuLoopRunsWhileAMenuIsOpen)
{
    showForm();
    MessageLog log;
    cSubclassingThunk front;
    front.AddBeforeMsgs({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP});
    // Subclassed after the control's Init, so the log sees each listed message before the control
    // does.
    front.Subclass(hwnd, log, true);
    EXPECT_FALSE(control->routing().menuLoop());
    file->popup(form->mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    EXPECT_TRUE(control->routing().menuLoop());
    ASSERT_GE(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0], WM_ENTERMENULOOP);
    EXPECT_EQ(log.messages.back(), WM_INITMENUPOPUP);
    file->hide();
    // The loop ends through the event queue and not inside hide(), so the test has to keep events
    // running until the flag drops.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !control->routing().menuLoop(); }));
    EXPECT_EQ(log.messages.back(), WM_EXITMENULOOP);
    EXPECT_EQ(control->routing().selection().menu, 0u) << "the closing selection has no menu";
    front.Unsubclass();
}

TEST_F(MenuRoutingTest, AMenuOpenedFromTheBarSelectsItsBarItemFirstAndOneOpenedOnItsOwnDoesNot)
{
    showForm();
    MessageLog log;
    cSubclassingThunk front;
    front.AddBeforeMsgs({WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT});
    front.Subclass(hwnd, log, true);
    const auto bar = static_cast<LPARAM>(menuHandleOf(form->menuBar()));

    // As a context menu: a pop-up menu's loop, no bar item.
    file->popup(form->mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // WM_MENUSELECT is on the list as well, so exactly two messages prove that no bar item was
    // selected.
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[0], WM_ENTERMENULOOP);
    // The wParam of WM_ENTERMENULOOP is 1 for a pop-up menu opened on its own and 0 for one opened
    // from the bar, as checked further down.
    EXPECT_EQ(log.parameters[0].first, 1u);
    EXPECT_EQ(log.messages[1], WM_INITMENUPOPUP);
    file->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !control->routing().menuLoop(); }));

    // Cleared only once the first loop has ended, so that nothing from that opening lands among
    // the entries counted from index 0 below.
    log.messages.clear();
    log.parameters.clear();
    QTest::mouseClick(form->menuBar(), Qt::LeftButton, {}, form->menuBar()->actionGeometry(file->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    ASSERT_GE(log.messages.size(), 3u);
    EXPECT_EQ(log.messages[0], WM_ENTERMENULOOP);
    EXPECT_EQ(log.parameters[0].first, 0u);
    EXPECT_EQ(log.messages[1], WM_MENUSELECT);
    // The low word is the item's position in the bar, here 0, because an item that opens a pop-up
    // is named by position; the high word holds the flags, and lParam is the menu that contains
    // the item.
    EXPECT_EQ(log.parameters[1], std::make_pair(MAKEWPARAM(0, MF_POPUP | MF_HILITE | MF_OWNERDRAW), bar));
    EXPECT_EQ(log.messages[2], WM_INITMENUPOPUP);
    EXPECT_EQ(log.parameters[2].first, static_cast<WPARAM>(menuHandleOf(file)));
    EXPECT_EQ(control->routing().selection().menu, menuHandleOf(form->menuBar()));

    // An item of the open menu is selected in that menu only, though the bar tells of it too.
    log.messages.clear();
    log.parameters.clear();
    file->setActiveAction(nuevo);
    ASSERT_EQ(log.count(WM_MENUSELECT), 1);
    EXPECT_EQ(log.parameters.back().second, static_cast<LPARAM>(menuHandleOf(file)));
    file->hide();
    front.Unsubclass();
}

TEST_F(MenuRoutingTest, TheSelectionKeepsWhatThePlacementOfMenuWindowsReads)
{
    showForm();
    file->popup(form->mapToGlobal(QPoint(10, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    // The submenu's item is the third: selecting it names the submenu and its place.
    MENUITEMINFOA justified;
    // Only the type is masked in, so the item's data and its record survive; MFT_OWNERDRAW is
    // repeated because the type is written as a whole.
    justified.fMask = MIIM_FTYPE;
    justified.fType = MFT_OWNERDRAW | MFT_RIGHTJUSTIFY;
    SetMenuItemInfoA(menuHandleOf(file), 2, 1, &justified);
    file->setActiveAction(sub->menuAction());
    // A reference, so the check after the next setActiveAction reads the new selection without
    // fetching it again.
    const MenuSelection& selection = control->routing().selection();
    EXPECT_EQ(selection.popup, menuHandleOf(sub));
    EXPECT_EQ(selection.menu, menuHandleOf(file));
    const QRect item(file->mapToGlobal(file->actionGeometry(sub->menuAction()).topLeft()),
                     file->actionGeometry(sub->menuAction()).size());
    EXPECT_EQ(selection.itemRect.left, item.left());
    EXPECT_EQ(selection.itemRect.top, item.top());
    // A RECT's right and bottom lie one past the last pixel, while QRect::right() is the last
    // pixel itself: left 10 and width 50 give 60 here, not 59.
    EXPECT_EQ(selection.itemRect.right, item.left() + item.width());
    EXPECT_EQ(selection.itemRect.bottom, item.top() + item.height());
    EXPECT_TRUE(selection.rightJustify);
    file->setActiveAction(nuevo);
    EXPECT_EQ(selection.popup, menuHandleOf(file)) << "an item without submenu browses its own menu";
    file->hide();
}

TEST_F(MenuRoutingTest, ASelectionWhileTheNewestMenuWindowIsHiddenIsHandledOnceMoreFromTheQueue)
{
    QWidget menuWindow; // taken over, not shown yet
    // Added last, this hidden window is the newest one, which is what makes the control put the
    // selection off.
    control->menuWindows().add(hwndOf(&menuWindow));
    MessageLog log;
    cSubclassingThunk front;
    front.AddBeforeMsgs({WM_MENUSELECT});
    front.Subclass(hwnd, log, true);
    // Position 2 in the file menu is the item with the submenu, hence the submenu expected as the
    // pop-up once the message is handled.
    const WPARAM wParam = MAKEWPARAM(2, MF_POPUP | MF_HILITE);
    EXPECT_EQ(SendMessageA(hwnd, WM_MENUSELECT, wParam, static_cast<LPARAM>(menuHandleOf(file))), 0);
    EXPECT_TRUE(control->routing().selection().reposted);
    EXPECT_EQ(control->routing().selection().popup, 0u) << "not tracked yet";
    // The window is still hidden when the second message arrives, yet this time it is handled; the
    // reposted flag, set before and cleared after, marks the one repeat.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.count(WM_MENUSELECT) == 2; }));
    EXPECT_FALSE(control->routing().selection().reposted);
    EXPECT_EQ(control->routing().selection().popup, menuHandleOf(sub));
    QCoreApplication::processEvents();
    EXPECT_EQ(log.count(WM_MENUSELECT), 2) << "not twice more";
    front.Unsubclass();
}

TEST_F(MenuRoutingTest, AChildControlAnswersInitMenuMsg)
{
    // Registering the same string gives the same number throughout the session, so sender and
    // control agree on the message by name alone.
    const UINT message = initMenuMessage();
    EXPECT_EQ(message, RegisterWindowMessageA("InitMenuMsg"));
    const auto bar = static_cast<LPARAM>(menuHandleOf(form->menuBar()));
    // wParam picks the action: 3 starts the menu loop, 4 stores lParam as the frame window, 2 ends
    // the loop and 0 converts the menu in lParam. Each answers 1.
    EXPECT_EQ(SendMessageA(hwnd, message, 3, bar), 1);
    EXPECT_TRUE(control->routing().menuLoop());
    EXPECT_EQ(SendMessageA(hwnd, message, 4, 0x1234), 1);
    EXPECT_EQ(control->routing().frameWindow(), 0x1234u);
    EXPECT_EQ(SendMessageA(hwnd, message, 2, 0), 1);
    EXPECT_FALSE(control->routing().menuLoop());
    EXPECT_EQ(SendMessageA(hwnd, message, 0, static_cast<LPARAM>(menuHandleOf(sub))), 1);
    EXPECT_TRUE(infoAt(sub, 0).fType & MFT_OWNERDRAW);
}

TEST_F(MenuRoutingTest, NcDestroyGivesEveryItemItsTextAndTypeBack)
{
    // Converts the menu directly, without opening a window for it.
    control->routing().pvInitMenu(menuHandleOf(file), false);
    MENUITEMINFOA justified;
    justified.fMask = MIIM_FTYPE;
    justified.fType = MFT_RIGHTJUSTIFY;
    // Set before the conversion, so the flag must pass through it and also come back at the end.
    SetMenuItemInfoA(menuHandleOf(sub), 0, 1, &justified);
    control->routing().pvInitMenu(menuHandleOf(sub), false);
    EXPECT_EQ(infoAt(sub, 0).fType, MFT_OWNERDRAW | MFT_RIGHTJUSTIFY) << "converted, still right-justified";
    control->SetBitmapByCaption(QStringLiteral("SubMnuArchivo:0"), PictureObject::fromImage(QImage(16, 16, QImage::Format_RGB32)), 0);

    // Only the message is sent; the form itself lives on, so its menus can still be read.
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    const std::pair<QWidget*, int> items[] = {{form->menuBar(), 0}, {file, 0}, {file, 1}, {file, 2}, {sub, 0}};
    // In step with items above. The comparison is for equality, so a leftover MFT_OWNERDRAW bit
    // would fail it.
    const UINT types[] = {MFT_STRING, MFT_STRING, MFT_SEPARATOR, MFT_STRING, MFT_RIGHTJUSTIFY};
    for (size_t i = 0; i < std::size(items); ++i) {
        const MENUITEMINFOA info = infoAt(items[i].first, items[i].second);
        EXPECT_EQ(info.fType, types[i]) << i;
        EXPECT_EQ(info.dwItemData, 0u) << i;
    }
    EXPECT_EQ(nuevo->text(), QStringLiteral("Nuevo"));
    EXPECT_EQ(control->routing().recordCount(), 0);
    EXPECT_EQ(control->bitmapCount(), 0);
    EXPECT_EQ(mdGlobals::currentMenuControl(), nullptr);
    // Let go of the form: its messages no longer reach the control.
    SendMessageA(hwnd, WM_NCCALCSIZE, 0, 0);
    EXPECT_FALSE(infoAt(form->menuBar(), 0).fType & MFT_OWNERDRAW);
}

TEST_F(MenuRoutingTest, AMenuBarThatAppearsLaterIsConverted)
{
    QMainWindow bare;
    bare.resize(300, 200);
    ctxHookMenu late;
    // There is no menu bar yet at this point, so Init finds nothing to convert and the bar must be
    // noticed later, while events run.
    late.Init(hwndOf(&bare));
    bare.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bare));
    auto* bar = new MenuBar(&bare);
    bar->addMenu(new PopupMenu(QStringLiteral("Ver"), &bare));
    bare.setMenuBar(bar);
    EXPECT_TRUE(QTest::qWaitFor([&] { return (infoAt(bar, 0).fType & MFT_OWNERDRAW) != 0; }));
    EXPECT_EQ(late.routing().barMenu(), menuHandleOf(bar));
}

TEST_F(MenuRoutingTest, TheControlGoingClearsTheCurrentControl)
{
    EXPECT_EQ(mdGlobals::currentMenuControl(), control.get());
    // The teardown resets the pointer again, which does nothing on an empty one.
    control.reset();
    EXPECT_EQ(mdGlobals::currentMenuControl(), nullptr);
}

} // namespace
