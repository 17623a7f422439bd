/*
 * Checks the order in which a hooked message passes through a sink's Before, the next hook in the
 * chain and the sink's After, and what installing, removing or destroying the thunk object does to
 * that chain. Tests send a probe message to a widget's window, and HookSink and NextHook record
 * only that message, since the hook also sees other traffic of the thread. The last test covers
 * the helpers that copy records from an address.
 */
#include "platform/win/Win.h"
#include "subclassing/cHookingThunk.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace velmora;

namespace {

constexpr UINT kProbe = WM_USER + 21;

class HookSink final : public IHookingSink {
public:
    void After(LRESULT& lReturn, int nCode, WPARAM, LPARAM lParam) override
    {
        if (cHookingThunk::CWPSTRUCT(lParam).message == kProbe)
            calls.push_back("after " + std::to_string(nCode) + " " + std::to_string(lReturn));
    }
    void Before(bool& bHandled, LRESULT& lReturn, int& nCode, WPARAM&, LPARAM& lParam) override
    {
        if (cHookingThunk::CWPSTRUCT(lParam).message != kProbe)
            return;
        calls.push_back("before " + std::to_string(nCode));
        // With an answer set, the sink marks the message as handled and supplies its result, which
        // keeps it from the next hook and from After.
        if (answer) {
            bHandled = true;
            lReturn = *answer;
        }
    }

    std::vector<std::string> calls;
    std::optional<LRESULT> answer;
};

// A plain hook installed first, so that it is the next one after a cHookingThunk's.
class NextHook final : public HookProcedure {
public:
    // The newest hook is called first, so this object must be created before the thunk's Hook() to
    // come after it in the chain.
    NextHook() : hook(SetWindowsHookExA(WH_CALLWNDPROC, this, GetCurrentThreadId())) {}
    ~NextHook() { UnhookWindowsHookEx(hook); }
    LRESULT hookProc(int nCode, WPARAM wParam, LPARAM lParam) override
    {
        const CWPSTRUCT record = cHookingThunk::CWPSTRUCT(lParam);
        if (record.message == kProbe) {
            ++calls;
            // Copied, because the address in lParam need only be valid during the call.
            seen = record;
            // The chain goes on, but its result is dropped for a fixed 5, a value that After can
            // be seen to receive.
            CallNextHookEx(hook, nCode, wParam, lParam);
            return 5;
        }
        return CallNextHookEx(hook, nCode, wParam, lParam);
    }
    HHOOK hook;
    int calls = 0;
    CWPSTRUCT seen;
};

TEST(HookingThunk, BeforeThenTheNextHookThenAfterWithItsResult)
{
    QWidget widget;
    const HWND hwnd = hwndOf(&widget);
    NextHook next;
    HookSink sink;
    // Declared after the sink, so it is destroyed, and its hook removed, while the sink still
    // exists.
    cHookingThunk thunk;
    ASSERT_TRUE(thunk.Hook(WH_CALLWNDPROC, &sink));
    EXPECT_EQ(thunk.HookType(), WH_CALLWNDPROC);
    EXPECT_NE(thunk.ThunkAddress(), 0u);

    SendMessageA(hwnd, kProbe, 8, 9);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"before 0", "after 0 5"}));
    EXPECT_EQ(next.calls, 1);
    EXPECT_EQ(next.seen.hwnd, hwnd);
    EXPECT_EQ(next.seen.wParam, 8u);
    EXPECT_EQ(next.seen.lParam, 9);
}

TEST(HookingThunk, HandledInBeforeReturnsItsResultAndStopsTheChain)
{
    QWidget widget;
    NextHook next;
    HookSink sink;
    sink.answer = 1;
    cHookingThunk thunk;
    ASSERT_TRUE(thunk.Hook(WH_CALLWNDPROC, &sink));
    SendMessageA(hwndOf(&widget), kProbe, 0, 0);
    EXPECT_EQ(sink.calls, std::vector<std::string>{"before 0"});
    EXPECT_EQ(next.calls, 0);
}

TEST(HookingThunk, HookingTwiceKeepsTheFirstHookAndSink)
{
    QWidget widget;
    HookSink first;
    HookSink second;
    cHookingThunk thunk;
    ASSERT_TRUE(thunk.Hook(WH_CALLWNDPROC, &first));
    EXPECT_FALSE(thunk.Hook(WH_CALLWNDPROC, &second));
    SendMessageA(hwndOf(&widget), kProbe, 0, 0);
    // One message gives the first sink two calls, "before" and "after".
    EXPECT_EQ(first.calls.size(), 2u);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_TRUE(thunk.Unhook());
    EXPECT_FALSE(thunk.Unhook());
    EXPECT_TRUE(thunk.Hook(WH_CALLWNDPROC, &second)) << "hooked again after Unhook";
}

TEST(HookingThunk, DestroyingAHookedObjectRemovesItsHook)
{
    QWidget widget;
    NextHook next;
    HookSink sink;
    auto thunk = std::make_unique<cHookingThunk>();
    ASSERT_TRUE(thunk->Hook(WH_CALLWNDPROC, &sink));
    thunk.reset();
    SendMessageA(hwndOf(&widget), kProbe, 0, 0);
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_EQ(next.calls, 1);
}

TEST(HookingThunk, AFailedHookKeepsItsTypeAndIsNotHooked)
{
    HookSink sink;
    cHookingThunk thunk;
    EXPECT_FALSE(thunk.Hook(2, &sink));
    EXPECT_EQ(thunk.HookType(), 2);
    EXPECT_FALSE(thunk.Unhook());
}

TEST(HookingThunk, RecordsAreCopiedFromTheirAddress)
{
    const RECT rect{1, 2, 3, 4};
    const velmora::RECT copy = cHookingThunk::RECT(reinterpret_cast<LPARAM>(&rect));
    EXPECT_EQ(copy.left, 1);
    EXPECT_EQ(copy.bottom, 4);
    CREATESTRUCT create;
    create.lpszClass = "#32768";
    create.cx = 120;
    CBT_CREATEWND cbt{&create, 0};
    const velmora::CBT_CREATEWND cbtCopy = cHookingThunk::CBT_CREATEWND(reinterpret_cast<LPARAM>(&cbt));
    // lParam leads to the CBT record, whose lpcs leads in turn to the creation record, so two
    // copies are needed to reach cx and the class name.
    const velmora::CREATESTRUCT createCopy =
        cHookingThunk::CREATESTRUCT(reinterpret_cast<LPARAM>(cbtCopy.lpcs));
    EXPECT_EQ(createCopy.cx, 120);
    EXPECT_EQ(cHookingThunk::STR(reinterpret_cast<ULONG_PTR>(createCopy.lpszClass)), "#32768");
    EXPECT_EQ(cHookingThunk::STR(0), QByteArray());
    EXPECT_EQ(cHookingThunk::MSG(0).message, 0u) << "no address, an empty record";
}

} // namespace
