/*
 * Checks that the calls for styles, class data, window lookup, coordinates and placement agree
 * with the QWidget behind each handle. Changes go in by handle and are read back through the
 * matching query, from Qt, or both. Where a procedure may alter the outcome, a MessageLog answer
 * edits the structure that the message's lParam points to. A class style is shared by the windows
 * of its class and outlives a single test, so the test that changes it has to restore it.
 */
#include "platform/win/Win.h"
#include "tests/platform/win/MessageLog.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

TEST(WindowStyles, StyleChangesAreAnnouncedAndMayBeAmended)
{
    QWidget widget;
    const HWND hwnd = hwndOf(&widget);
    MessageLog log(hwnd);
    // Returning false passes the message on, yet the edit stays, because lParam points at the
    // STYLESTRUCT itself. WS_BORDER is not in the requested style, so finding it afterwards shows
    // that the amended styleNew is what gets stored.
    log.answer = [](const MessageLog::Entry& e, LRESULT&) {
        if (e.message == WM_STYLECHANGING && e.wParam == static_cast<WPARAM>(GWL_STYLE))
            reinterpret_cast<STYLESTRUCT*>(e.lParam)->styleNew |= WS_BORDER;
        return false;
    };
    const LONG_PTR before = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_FALSE(before & WS_VISIBLE);
    EXPECT_EQ(SetWindowLongA(hwnd, GWL_STYLE, before | WS_CHILD), before);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE), before | WS_CHILD | WS_BORDER);
    EXPECT_EQ(log.only({WM_STYLECHANGING, WM_STYLECHANGED}).size(), 2u);

    widget.show();
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE) << "read from the widget";
}

TEST(WindowStyles, ChildStyleMakesATopLevelWindowNonActivating)
{
    QWidget widget;
    const HWND hwnd = hwndOf(&widget);
    SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) | WS_CHILD);
    EXPECT_TRUE(widget.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(widget.testAttribute(Qt::WA_ShowWithoutActivating));
    // The cast comes before the complement so that the mask has the full width of LONG_PTR. A
    // 32-bit unsigned constant complemented first would be widened with zeros and clear the upper
    // half as well.
    SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CHILD));
    EXPECT_FALSE(widget.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

TEST(WindowStyles, MenuWindowsShareTheirClassDropShadow)
{
    // The value belongs to the class, not to one window, so it is kept here and put back at the
    // end. Otherwise menus made by later tests would start without their shadow.
    const DWORD saved = classStyle("#32768");
    QWidget first(nullptr, Qt::Popup);
    QWidget second(nullptr, Qt::Popup);
    const HWND a = createWindowHandle(&first, "#32768", WS_POPUP, 0);
    const HWND b = createWindowHandle(&second, "#32768", WS_POPUP, 0);
    EXPECT_TRUE(GetClassLongA(a, GCL_STYLE) & CS_DROPSHADOW);
    EXPECT_FALSE(first.windowFlags().testFlag(Qt::NoDropShadowWindowHint));

    // The change is made through the first window's handle but must reach the second one too,
    // including its Qt flag, although that window already exists. The return value is the style
    // before the change.
    EXPECT_EQ(SetClassLongA(a, GCL_STYLE, GetClassLongA(a, GCL_STYLE) & ~CS_DROPSHADOW), saved);
    EXPECT_FALSE(GetClassLongA(b, GCL_STYLE) & CS_DROPSHADOW);
    EXPECT_TRUE(second.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    setClassStyle("#32768", saved);
}

TEST(WindowStyles, LayeredAttributesNeedTheLayeredStyle)
{
    QWidget widget;
    const HWND hwnd = hwndOf(&widget);
    EXPECT_EQ(SetLayeredWindowAttributes(hwnd, 0, 200, LWA_ALPHA), 0);
    SetWindowLongA(hwnd, GWL_EXSTYLE, GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    EXPECT_EQ(SetLayeredWindowAttributes(hwnd, 0, 200, LWA_ALPHA), 1);
    BYTE alpha = 0;
    // The colour key and the flags are not wanted here, and null is accepted for them.
    EXPECT_EQ(GetLayeredWindowAttributes(hwnd, nullptr, &alpha, nullptr), 1);
    EXPECT_EQ(alpha, 200);
}

TEST(WindowQueries, FindWindowExLooksAmongChildrenByClass)
{
    QWidget host;
    QWidget plain(&host);
    QWidget firstBar(&host);
    QWidget secondBar(&host);
    setWindowClassName(&firstBar, "ToolbarWindow32");
    setWindowClassName(&secondBar, "ToolbarWindow32");
    const HWND hostHwnd = hwndOf(&host);

    const HWND found = FindWindowExA(hostHwnd, 0, "ToolbarWindow32", nullptr);
    EXPECT_EQ(found, hwndOf(&firstBar));
    // The search goes on after the child given as second argument and ignores the case of the
    // class name. After the second bar no match is left, which gives 0.
    EXPECT_EQ(FindWindowExA(hostHwnd, found, "toolbarwindow32", nullptr), hwndOf(&secondBar));
    EXPECT_EQ(FindWindowExA(hostHwnd, hwndOf(&secondBar), "ToolbarWindow32", nullptr), 0u);
    EXPECT_EQ(FindWindowExA(hostHwnd, 0, "MDIClient", nullptr), 0u);
    // A null class name matches any child, so the first one comes back although it was given no
    // class name here.
    EXPECT_EQ(FindWindowExA(hostHwnd, 0, nullptr, nullptr), hwndOf(&plain));

    char name[8];
    // Eight bytes hold seven characters and the closing zero, so "ToolbarWindow32" is cut to
    // "Toolbar". The returned length leaves out the zero.
    EXPECT_EQ(GetClassNameA(found, name, sizeof name), 7);
    EXPECT_STREQ(name, "Toolbar");
}

TEST(WindowQueries, FindWindowFindsTopLevelWindowsOfAClass)
{
    QWidget menu(nullptr, Qt::Popup);
    const HWND hwnd = createWindowHandle(&menu, "#32768", WS_POPUP, 0);
    EXPECT_EQ(FindWindowA("#32768", nullptr), hwnd);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    menu.show();
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST(WindowQueries, AShownWindowIsFoundBeforeHiddenOnesOfItsClass)
{
    QWidget closed(nullptr, Qt::Popup);
    QWidget open(nullptr, Qt::Popup);
    // The window that stays hidden gets its handle first, so a lookup that merely took the oldest
    // handle would return the wrong one. Swapping the two further down shows that visibility
    // decides.
    createWindowHandle(&closed, "#32768", WS_POPUP, 0);
    const HWND shown = createWindowHandle(&open, "#32768", WS_POPUP, 0);
    open.show();
    EXPECT_EQ(FindWindowA("#32768", nullptr), shown);
    open.hide();
    closed.show();
    EXPECT_EQ(FindWindowA("#32768", nullptr), hwndOf(&closed));
}

TEST(WindowQueries, GeometryAndPointsInScreenCoordinates)
{
    QWidget window;
    QWidget child(&window);
    window.setGeometry(100, 80, 300, 200);
    child.setGeometry(10, 20, 50, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const HWND hwnd = hwndOf(&child);

    RECT rect;
    ASSERT_TRUE(GetWindowRect(hwnd, &rect));
    const QPoint origin = child.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(rect.left, origin.x());
    EXPECT_EQ(rect.top, origin.y());
    EXPECT_EQ(rect.right - rect.left, 50);
    EXPECT_EQ(rect.bottom - rect.top, 40);
    POINT point{3, 4};
    ASSERT_TRUE(ClientToScreen(hwnd, &point));
    EXPECT_EQ(point.x, origin.x() + 3);
    EXPECT_EQ(point.y, origin.y() + 4);
    // The point now holds screen coordinates inside the child, so the lookup must return the child
    // and not the window around it.
    EXPECT_EQ(WindowFromPoint(point), hwnd);
    ASSERT_TRUE(ScreenToClient(hwnd, &point));
    EXPECT_EQ(point.x, 3);

    QCursor::setPos(origin + QPoint(5, 5));
    POINT cursor;
    ASSERT_TRUE(GetCursorPos(&cursor));
    EXPECT_EQ(cursor.x, origin.x() + 5);
    EXPECT_TRUE(IsWindow(GetDesktopWindow()));
    EXPECT_TRUE(GetWindowRect(GetDesktopWindow(), &rect));
    EXPECT_GT(rect.right, rect.left);
}

TEST(WindowPlacement, ProceduresMayAmendThePositionAndTakeAFrame)
{
    QWidget window;
    window.setGeometry(0, 0, 200, 200);
    QWidget child(&window);
    const HWND hwnd = hwndOf(&child);
    MessageLog log(hwnd);
    log.answer = [](const MessageLog::Entry& e, LRESULT& result) {
        if (e.message == WM_WINDOWPOSCHANGING)
            reinterpret_cast<WINDOWPOS*>(e.lParam)->y = 33;
        // With a nonzero wParam, lParam points to NCCALCSIZE_PARAMS; with zero it points to a
        // single RECT, and this cast would be wrong. Taking 1 + 4 from the width and 2 + 2 from
        // the height turns 120 x 60 into a client area of 115 x 56.
        if (e.message == WM_NCCALCSIZE && e.wParam) {
            RECT& r = reinterpret_cast<NCCALCSIZE_PARAMS*>(e.lParam)->rgrc[0];
            r.left += 1;
            r.top += 2;
            r.right -= 4;
            r.bottom -= 2;
            result = 0;
            return true;
        }
        return false;
    };
    // SWP_FRAMECHANGED asks for WM_NCCALCSIZE, through which the frame is taken. The y of 10
    // passed here is replaced by the procedure's 33.
    ASSERT_TRUE(SetWindowPos(hwnd, 0, 10, 10, 120, 60, SWP_NOZORDER | SWP_FRAMECHANGED));
    EXPECT_EQ(child.geometry(), QRect(10, 33, 120, 60));
    RECT client;
    ASSERT_TRUE(GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 115);
    EXPECT_EQ(client.bottom, 56);
    // The frame is 1 wide on the left and 2 high at the top, so client point (0, 0) is point (1,
    // 2) of the widget.
    POINT point{0, 0};
    ClientToScreen(hwnd, &point);
    EXPECT_EQ(point.x, child.mapToGlobal(QPoint(1, 2)).x());
    EXPECT_EQ(point.y, child.mapToGlobal(QPoint(1, 2)).y());
    const std::vector<UINT> order{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED};
    std::vector<UINT> got;
    for (const auto& e : log.only({WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}))
        got.push_back(e.message);
    EXPECT_EQ(got, order);

    // The answer function is still in place, so the requested y of 6 becomes 33 again.
    ASSERT_TRUE(MoveWindow(hwnd, 5, 6, 120, 60, 1));
    EXPECT_EQ(child.pos(), QPoint(5, 33));
}

} // namespace
