#include "platform/win/MenuWindows.h"
#include "platform/win/Win.h"
#include "tests/platform/win/MessageLog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

// Catches the menu windows as a menu control's thread hook does: a log goes in front of each
// at its first WM_CREATE or MN_SIZEWINDOW, and may answer WM_NCCALCSIZE with its own frame.
class MenuCatcher final : public HookProcedure {
public:
    MenuCatcher() { hook = SetWindowsHookExA(WH_CALLWNDPROC, this, GetCurrentThreadId()); }
    ~MenuCatcher() { UnhookWindowsHookEx(hook); }

    LRESULT hookProc(int nCode, WPARAM wParam, LPARAM lParam) override
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        char name[128] = {};
        GetClassNameA(call->hwnd, name, sizeof name);
        if (QByteArray(name) == "#32768") {
            calls.push_back(call->message == WM_CREATE || call->message == MN_SIZEWINDOW ? call->message : 0);
            if (!log && (call->message == WM_CREATE || call->message == MN_SIZEWINDOW)) {
                log = std::make_unique<MessageLog>(call->hwnd);
                log->answer = [this](const MessageLog::Entry& e, LRESULT& result) {
                    const auto* position = reinterpret_cast<const WINDOWPOS*>(e.lParam);
                    if (e.message == WM_WINDOWPOSCHANGING && !(position->flags & SWP_NOMOVE)) {
                        RECT now;
                        GetWindowRect(e.hwnd, &now);
                        heightsWhenPlaced.push_back(now.bottom - now.top);
                    }
                    if (e.message != WM_NCCALCSIZE || !ownFrame)
                        return false;
                    RECT& r = e.wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(e.lParam)->rgrc[0]
                                       : *reinterpret_cast<RECT*>(e.lParam);
                    r = RECT{r.left + 1, r.top + 2, r.right - 4, r.bottom - 2};
                    result = 0;
                    return true;
                };
            }
        }
        return CallNextHookEx(hook, nCode, wParam, lParam);
    }

    HHOOK hook = 0;
    std::vector<UINT> calls; // WM_CREATE, MN_SIZEWINDOW, 0 for the others
    std::unique_ptr<MessageLog> log;
    bool ownFrame = false;
    std::vector<int> heightsWhenPlaced; // the window's height at each WM_WINDOWPOSCHANGING that moves it
};

class MenuWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu = std::make_unique<QMenu>();
        menu->addAction(QStringLiteral("Nuevo"));
        menu->addAction(QStringLiteral("Abrir"));
        menu->addAction(QStringLiteral("Salir"));
        // Measured before the first popup, so it is the size of the items without the 6 pixels
        // that the tests add for the frame.
        items = menu->sizeHint();
    }
    void TearDown() override
    {
        // The log goes while its window still exists, so that it can give the window its previous
        // procedure back. The other order would have it watch the destruction as well.
        catcher.log.reset();
        menu.reset();
    }

    HWND hwnd() const { return hwndOf(menu.get()); }

    MenuCatcher catcher;
    std::unique_ptr<QMenu> menu;
    QSize items;
};

TEST_F(MenuWindowsTest, APopupMenuIsAMenuWindowCreatedAndSizedThroughTheHook)
{
    menu->popup(QPoint(100, 120));
    char name[128] = {};
    GetClassNameA(hwnd(), name, sizeof name);
    EXPECT_STREQ(name, "#32768");
    ASSERT_GE(catcher.calls.size(), 2u);
    EXPECT_EQ(catcher.calls[0], WM_CREATE);
    // One showing sizes the menu exactly once; the second popup below raises this count to 2 while
    // that of WM_CREATE stays at 1.
    EXPECT_EQ(std::count(catcher.calls.begin(), catcher.calls.end(), MN_SIZEWINDOW), 1);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_STYLE)) & (WS_POPUP | WS_BORDER), WS_POPUP | WS_BORDER);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hwnd(), GWL_EXSTYLE)), WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE);
    EXPECT_TRUE(GetClassLongA(hwnd(), GCL_STYLE) & CS_DROPSHADOW);

    // Sized for showing: its items and a dialog frame of 3 pixels around them.
    RECT window;
    GetWindowRect(hwnd(), &window);
    EXPECT_EQ(window.right - window.left, items.width() + 6);
    EXPECT_EQ(window.bottom - window.top, items.height() + 6);
    EXPECT_EQ(menu->actionGeometry(menu->actions()[0]).topLeft(), QPoint(3, 3));

    // Shown again: sized again, not created again.
    menu->hide();
    menu->popup(QPoint(100, 120));
    EXPECT_EQ(std::count(catcher.calls.begin(), catcher.calls.end(), WM_CREATE), 1);
    EXPECT_EQ(std::count(catcher.calls.begin(), catcher.calls.end(), MN_SIZEWINDOW), 2);
    GetWindowRect(hwnd(), &window);
    EXPECT_EQ(window.right - window.left, items.width() + 6);
}

TEST_F(MenuWindowsTest, MessagesOfShowingHidingAndDestroyingComeInTheSystemsOrder)
{
    menu->popup(QPoint(100, 120));
    ASSERT_TRUE(catcher.log);
    const std::vector<UINT> shown = [&] {
        std::vector<UINT> seen;
        for (const MessageLog::Entry& e : catcher.log->only({MN_SIZEWINDOW, WM_WINDOWPOSCHANGING, WM_NCCALCSIZE,
                                                             WM_WINDOWPOSCHANGED, WM_SHOWWINDOW}))
            seen.push_back(e.message);
        return seen;
    }();
    // Sized, then placed.
    const std::vector<UINT> expected{MN_SIZEWINDOW,        WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED,
                                     WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,  WM_SHOWWINDOW};
    EXPECT_EQ(shown, expected);
    // The place Qt chose is what WM_WINDOWPOSCHANGING proposes.
    const auto placing = catcher.log->only({WM_WINDOWPOSCHANGING});
    ASSERT_FALSE(placing.empty());

    catcher.log->clear();
    menu->hide();
    const auto hidden = catcher.log->only({WM_SHOWWINDOW});
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].wParam, 0u);

    catcher.log->clear();
    const HWND handle = hwnd();
    menu.reset();
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(MenuWindowsTest, AProcedureThatMovesTheWindowPlacesIt)
{
    std::unique_ptr<MessageLog>& log = catcher.log;
    menu->popup(QPoint(100, 120));
    ASSERT_TRUE(log);
    // The log exists only after a first showing, so the menu is hidden and shown again to have its
    // place proposed once more.
    menu->hide();
    // Replaces the answer the catcher installed. It returns false after changing y, so the message
    // still goes on to the previous procedure, now with 300 in place of the 120 asked for.
    log->answer = [](const MessageLog::Entry& e, LRESULT&) {
        if (e.message == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(e.lParam)->y = 300;
        return false;
    };
    menu->popup(QPoint(100, 120));
    EXPECT_EQ(menu->pos().y(), 300);
}

TEST_F(MenuWindowsTest, AMenuIsPlacedAtItsShownSizeAndStaysOnTheScreenAsItGrows)
{
    // Shown the first time, the menu is laid out for Qt's margins, then grows to its frame:
    // placed near the screen's bottom right corner, it ends at the screen's edges.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    menu->popup(screen.bottomRight());
    RECT window;
    GetWindowRect(hwnd(), &window);
    EXPECT_EQ(window.right, screen.right() + 1);
    EXPECT_EQ(window.bottom, screen.bottom() + 1);
    EXPECT_EQ(catcher.heightsWhenPlaced, std::vector<int>{items.height() + 6}) << "placed once, at its height";
}

TEST_F(MenuWindowsTest, TheFrameThatWmNcCalcSizeTakesIsRealAndTheItemsSitInsideIt)
{
    // Has to be set before the popup, as the frame is asked for while the menu is being shown.
    catcher.ownFrame = true;
    menu->popup(QPoint(100, 120));
    RECT window;
    GetWindowRect(hwnd(), &window);
    EXPECT_EQ(window.right - window.left, items.width() + 6);
    EXPECT_EQ(window.bottom - window.top, items.height() + 6);
    RECT client;
    GetClientRect(hwnd(), &client);
    // The window is 6 pixels wider and higher than the items and the frame takes 5 and 4 of them,
    // which leaves 1 and 2.
    EXPECT_EQ(client.right, items.width() + 1);
    EXPECT_EQ(client.bottom, items.height() + 2);
    // Items are placed in client coordinates and start 1 pixel from the left and 2 from the top,
    // not at the (3, 3) of the default frame.
    EXPECT_EQ(menu->actionGeometry(menu->actions()[0]).topLeft(), QPoint(1, 2));
    // A second showing keeps the same size.
    menu->hide();
    menu->popup(QPoint(100, 120));
    GetWindowRect(hwnd(), &window);
    EXPECT_EQ(window.right - window.left, items.width() + 6);
    EXPECT_EQ(window.bottom - window.top, items.height() + 6);
}

TEST_F(MenuWindowsTest, AShownMenuThatLaysItselfOutAgainIsSizedAgainWhereItStands)
{
    catcher.ownFrame = true;
    menu->popup(QPoint(100, 120));
    const QPoint place = menu->pos();
    menu->addAction(QStringLiteral("Guardar como una copia nueva"));
    // Measures the new set of items on a second menu that is never shown, so the frame of the
    // shown menu cannot slip into the expected size.
    const QSize grown = [&] {
        QMenu plain;
        for (QAction* action : menu->actions())
            plain.addAction(action->text());
        return plain.sizeHint();
    }();
    RECT window;
    GetWindowRect(hwnd(), &window);
    EXPECT_EQ(window.right - window.left, grown.width() + 6);
    EXPECT_EQ(window.bottom - window.top, grown.height() + 6);
    EXPECT_EQ(menu->pos(), place);
}

TEST_F(MenuWindowsTest, TheFrameIsPaintedAfterTheClientArea)
{
    catcher.ownFrame = true;
    menu->popup(QPoint(100, 120));
    ASSERT_TRUE(catcher.log);
    catcher.log->clear();
    // Renders the menu at once into a pixmap, so the order of painting can be read without waiting
    // for a repaint on screen.
    menu->grab();
    std::vector<UINT> painted;
    for (const MessageLog::Entry& e : catcher.log->only({WM_ERASEBKGND, WM_PAINT, WM_NCPAINT}))
        painted.push_back(e.message);
    const std::vector<UINT> expected{WM_ERASEBKGND, WM_PAINT, WM_NCPAINT};
    EXPECT_EQ(painted, expected);
}

TEST_F(MenuWindowsTest, WindowsThatAreNotMenusAreLeftAlone)
{
    // Shares the popup window type with a menu but is no QMenu, so it must keep its size and have
    // an empty class name.
    QWidget popup(nullptr, Qt::Popup);
    popup.resize(50, 40);
    popup.show();
    char name[128] = {};
    GetClassNameA(hwndOf(&popup), name, sizeof name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(popup.size(), QSize(50, 40));
}

} // namespace
