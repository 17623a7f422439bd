/*
 * Checks how messages are sent, posted and passed along a chain of replaced window procedures. The
 * MessageLog installed last sees a message first and hands it to the one it replaced, until one
 * answers or the default procedure is reached. Sent messages give their result at once, while
 * posted ones wait for the event loop.
 */
#include "platform/win/Win.h"
#include "tests/platform/win/MessageLog.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

constexpr UINT kProbe = WM_USER + 7;

TEST(WindowProcedures, ReplacingReturnsThePreviousAndCallingItPassesTheMessageOn)
{
    QWidget widget;
    const HWND hwnd = hwndOf(&widget);
    const LONG_PTR original = GetWindowLongA(hwnd, GWL_WNDPROC);
    ASSERT_NE(original, 0);

    MessageLog inner(hwnd);
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(inner.previous), original);
    MessageLog outer(hwnd);
    EXPECT_EQ(inner.answer, nullptr);
    // The result is set for whatever message comes in, but it counts only when the function
    // returns true. So kProbe with wParam 21 yields 42, while kProbe + 1 goes on to the default
    // procedure.
    inner.answer = [](const MessageLog::Entry& e, LRESULT& result) {
        result = static_cast<LRESULT>(e.wParam) * 2;
        return e.message == kProbe;
    };

    EXPECT_EQ(SendMessageA(hwnd, kProbe, 21, 0), 42);
    EXPECT_EQ(outer.messages(), std::vector<UINT>{kProbe});
    EXPECT_EQ(inner.messages(), std::vector<UINT>{kProbe});
    // Unknown messages end in the default procedure, which answers 0.
    EXPECT_EQ(SendMessageA(hwnd, kProbe + 1, 21, 0), 0);
}

TEST(WindowProcedures, SendingToNoWindowDoesNothing)
{
    EXPECT_EQ(SendMessageA(0, kProbe, 1, 2), 0);
    EXPECT_EQ(PostMessageA(0, kProbe, 1, 2), 0);
    EXPECT_EQ(CallWindowProcA(nullptr, 0, kProbe, 0, 0), 0);
}

TEST(WindowProcedures, PostedMessagesArriveFromTheEventLoopWhileTheWindowLives)
{
    auto alive = std::make_unique<QWidget>();
    auto doomed = std::make_unique<QWidget>();
    const HWND aliveHwnd = hwndOf(alive.get());
    const HWND doomedHwnd = hwndOf(doomed.get());
    MessageLog log(aliveHwnd);

    EXPECT_EQ(PostMessageA(aliveHwnd, kProbe, 3, 4), 1);
    EXPECT_EQ(PostMessageA(doomedHwnd, kProbe, 3, 4), 1);
    EXPECT_TRUE(log.only({kProbe}).empty());
    // The window is destroyed while its message is still queued. The event loop has to cope with
    // the dead handle and still deliver the other window's message.
    doomed.reset();
    EXPECT_FALSE(IsWindow(doomedHwnd));

    QApplication::processEvents();
    const auto probes = log.only({kProbe});
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].wParam, 3u);
    EXPECT_EQ(probes[0].lParam, 4);
}

TEST(WindowProcedures, RegisteredMessagesKeepTheirNumber)
{
    const UINT first = RegisterWindowMessageA("InitMenuMsg");
    EXPECT_GE(first, kFirstRegisteredMessage);
    // Names match without regard to case, so both spellings must share one number.
    EXPECT_EQ(RegisterWindowMessageA("initmenumsg"), first);
    EXPECT_NE(RegisterWindowMessageA("SomethingElse"), first);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
}

} // namespace
