/*
 * Checks the WH_CALLWNDPROC hooks of a Win32 layer over Qt widgets: which messages reach them, in
 * what order they run and which installations are refused. CallRecorder is both the hook procedure
 * and its log. A test installs it, stores the returned handle in the recorder, causes messages and
 * then reads what was kept. The handle has to be stored because the recorder uses it both to pass
 * calls on and to unhook itself.
 */
#include "platform/win/Win.h"
#include "tests/platform/win/MessageLog.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

using namespace velmora;

namespace {

constexpr UINT kProbe = WM_USER + 11;

// Writes down the CWPSTRUCT of every call, then passes the call on.
class CallRecorder final : public HookProcedure {
public:
    explicit CallRecorder(std::vector<int>* order = nullptr, int name = 0) : order_(order), name_(name) {}
    // The hook was installed with a plain pointer to this object, so it must be gone before the
    // object is.
    ~CallRecorder() { UnhookWindowsHookEx(hook); }

    LRESULT hookProc(int nCode, WPARAM wParam, LPARAM lParam) override
    {
        if (order_)
            order_->push_back(name_);
        const auto* record = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // Only these two are kept, so that other messages do not upset the exact counts in the
        // tests. sentByProgram below gets an entry for every call, so its indexes need not match
        // those of seen.
        if (record->message == kProbe || record->message == WM_KILLFOCUS)
            seen.push_back(*record);
        sentByProgram.push_back(wParam != 0);
        // Runs before the call is passed on, so a hook removed in here still has to reach the next
        // one through its old handle.
        if (onCall)
            onCall();
        return CallNextHookEx(hook, nCode, wParam, lParam);
    }

    HHOOK hook = 0;
    std::vector<CWPSTRUCT> seen;
    std::vector<bool> sentByProgram;
    std::function<void()> onCall;

private:
    std::vector<int>* order_;
    int name_;
};

TEST(CallWndProcHook, SeesEverySentMessageWithItsRecordButNoPostedOnes)
{
    QWidget widget;
    const HWND hwnd = hwndOf(&widget);
    CallRecorder recorder;
    recorder.hook = SetWindowsHookExA(WH_CALLWNDPROC, &recorder, GetCurrentThreadId());
    ASSERT_NE(recorder.hook, 0u);

    SendMessageA(hwnd, kProbe, 5, 6);
    PostMessageA(hwnd, kProbe, 7, 8);
    // Delivers the posted message, which the window gets without the hook seeing it: seen stays at
    // one entry.
    QApplication::processEvents();
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].hwnd, hwnd);
    EXPECT_EQ(recorder.seen[0].message, kProbe);
    EXPECT_EQ(recorder.seen[0].wParam, 5u);
    EXPECT_EQ(recorder.seen[0].lParam, 6);
    EXPECT_TRUE(recorder.sentByProgram.back());
}

TEST(CallWndProcHook, SeesTheMessagesOfQtEventsMarkedAsNotSentByTheProgram)
{
    QWidget window;
    QLineEdit first(&window);
    QLineEdit second(&window);
    second.move(0, 40);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The focus is settled before the recorder is installed, so the loss of focus by the first
    // field is the only one it sees.
    first.setFocus();
    const HWND firstHwnd = hwndOf(&first);
    CallRecorder recorder;
    recorder.hook = SetWindowsHookExA(WH_CALLWNDPROC, &recorder, GetCurrentThreadId());

    second.setFocus();
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(recorder.seen[0].message, WM_KILLFOCUS);
    EXPECT_EQ(recorder.seen[0].hwnd, firstHwnd);
    // The wParam of WM_KILLFOCUS names the window that receives the focus.
    EXPECT_EQ(recorder.seen[0].wParam, hwndOf(&second));
    EXPECT_FALSE(recorder.sentByProgram.front());
}

TEST(CallWndProcHook, NewestHookRunsFirstAndAHookMayUnhookItselfDuringItsCall)
{
    QWidget widget;
    std::vector<int> order;
    CallRecorder older(&order, 1);
    CallRecorder newer(&order, 2);
    older.hook = SetWindowsHookExA(WH_CALLWNDPROC, &older, GetCurrentThreadId());
    newer.hook = SetWindowsHookExA(WH_CALLWNDPROC, &newer, GetCurrentThreadId());
    newer.onCall = [&newer] { EXPECT_EQ(UnhookWindowsHookEx(newer.hook), 1); };

    SendMessageA(hwndOf(&widget), kProbe, 0, 0);
    EXPECT_EQ(order, (std::vector<int>{2, 1})) << "CallNextHookEx still finds the older hook";
    order.clear();
    newer.onCall = nullptr;
    SendMessageA(hwndOf(&widget), kProbe, 0, 0);
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(UnhookWindowsHookEx(newer.hook), 0) << "already removed";
}

TEST(CallWndProcHook, OnlyThreadHooksOfCallWndProcAreInstalled)
{
    CallRecorder recorder;
    EXPECT_EQ(SetWindowsHookExA(WH_CALLWNDPROC, &recorder, 0), 0u) << "system-wide";
    EXPECT_EQ(SetWindowsHookExA(2, &recorder, GetCurrentThreadId()), 0u) << "another kind";
    EXPECT_EQ(SetWindowsHookExA(WH_CALLWNDPROC, nullptr, GetCurrentThreadId()), 0u);
}

} // namespace
