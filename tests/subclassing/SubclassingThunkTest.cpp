/*
 * Sends real window messages through cSubclassingThunk and checks which of them its sink sees,
 * what the sender gets back and when the blocks behind the thunks are freed. The window's own
 * procedure answers with a sum, so a message that took a wrong path shows up as a wrong number. A
 * test fills the message lists, subclasses the window with a Sink, sends kA, kB or kC and compares
 * the records kept by Sink and Window. The window's record is static and the block count is
 * global, so SetUp clears the one and notes the other for TearDown to compare.
 */
#include "platform/win/Win.h"
#include "subclassing/cSubclassingThunk.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace velmora;

namespace {

// Both recorders ignore messages below WM_USER, so test messages have to lie at or above it;
// system traffic such as WM_NCDESTROY then stays out of the records.
constexpr UINT kA = WM_USER + 1;
constexpr UINT kB = WM_USER + 2;
constexpr UINT kC = WM_USER + 3;

struct Call {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Entries made by the window or by Before keep 0 here, as there is no answer yet.
    LRESULT result; // After: the result it was given
};

// The window's own procedure: answers every message with wParam + lParam and notes what it saw.
struct Window {
    static std::vector<Call>& seen()
    {
        // The procedure is a static function with no object to write to, so the list is static too
        // and carries over from test to test until SetUp clears it.
        static std::vector<Call> calls;
        return calls;
    }
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message >= WM_USER) {
            seen().push_back({message, wParam, lParam, 0});
            return static_cast<LRESULT>(wParam) + lParam;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};
// The window holds the address of this object, not of the function, so it must outlive every
// window; namespace scope ensures that.
FunctionProcedure windowProcedure{&Window::procedure};

class Sink final : public ISubclassingSink {
public:
    void After(LRESULT& lReturn, HWND, UINT uMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (uMsg >= WM_USER)
            after.push_back({uMsg, wParam, lParam, lReturn});
    }
    void Before(bool& bHandled, LRESULT& lReturn, HWND&, UINT& uMsg, WPARAM& wParam,
                LPARAM& lParam) override
    {
        // Recorded ahead of onBefore, so the entry shows the arguments as they arrived, not as the
        // callback changes them.
        if (uMsg >= WM_USER)
            before.push_back({uMsg, wParam, lParam, 0});
        // Kept last because the callback may unsubclass or even delete the thunk that is calling;
        // no member is used afterwards.
        if (onBefore)
            onBefore(bHandled, lReturn, uMsg, wParam);
    }

    std::vector<UINT> beforeMessages() const { return messagesOf(before); }
    std::vector<UINT> afterMessages() const { return messagesOf(after); }

    std::vector<Call> before;
    std::vector<Call> after;
    std::function<void(bool&, LRESULT&, UINT, WPARAM&)> onBefore;

private:
    static std::vector<UINT> messagesOf(const std::vector<Call>& calls)
    {
        std::vector<UINT> result;
        for (const Call& c : calls)
            result.push_back(c.message);
        return result;
    }
};

class SubclassingThunk : public ::testing::Test {
protected:
    void SetUp() override
    {
        Window::seen().clear();
        // A baseline instead of zero, so the check in TearDown concerns only the blocks of this
        // test.
        blocksBefore = SubclassingBlock::liveCount();
        widget = std::make_unique<QWidget>();
        hwnd = createWindowHandle(widget.get(), "Test", WS_POPUP, 0, &windowProcedure);
        sink = std::make_shared<Sink>();
    }
    void TearDown() override
    {
        // The window goes first, so a thunk still attached also has to cope with losing it. The
        // count is compared after both are gone, because a block can live until its window is
        // destroyed.
        widget.reset();
        thunks.clear();
        EXPECT_EQ(SubclassingBlock::liveCount(), blocksBefore) << "every block is freed";
    }
    cSubclassingThunk& thunk()
    {
        // The vector stores pointers, so a reference handed out earlier stays valid when a later
        // call makes the vector grow. Tests with two thunks rely on this.
        thunks.push_back(std::make_unique<cSubclassingThunk>());
        return *thunks.back();
    }
    void sendAll()
    {
        for (const UINT m : {kA, kB, kC})
            SendMessageA(hwnd, m, 1, 2);
    }

    int blocksBefore = 0;
    std::unique_ptr<QWidget> widget;
    HWND hwnd = 0;
    std::shared_ptr<Sink> sink;
    std::vector<std::unique_ptr<cSubclassingThunk>> thunks;
};

TEST_F(SubclassingThunk, AllBeforeWithAnEmptyListTakesEveryMessageUntilSwitchedBack)
{
    cSubclassingThunk& t = thunk();
    t.setAllBeforeMsgs(true);
    ASSERT_TRUE(t.Subclass(hwnd, sink, false, false));
    sendAll();
    EXPECT_EQ(sink->beforeMessages(), (std::vector<UINT>{kA, kB, kC}));

    sink->before.clear();
    // The list is filled while the switch still overrides it; only switching off makes it count,
    // and then kB alone is left.
    t.AddBeforeMsgs({kB});
    t.setAllBeforeMsgs(false);
    sendAll();
    EXPECT_EQ(sink->beforeMessages(), std::vector<UINT>{kB});
    EXPECT_TRUE(sink->after.empty());
}

TEST_F(SubclassingThunk, AllBeforeLeavesTheAfterListAsItIs)
{
    cSubclassingThunk& t = thunk();
    t.AddBeforeMsgs({kA});
    t.AddAfterMsgs({kC});
    // kA is now both listed and covered by the switch, yet it must be reported once.
    t.setAllBeforeMsgs(true);
    ASSERT_TRUE(t.Subclass(hwnd, sink, false, false));
    sendAll();
    EXPECT_EQ(sink->beforeMessages(), (std::vector<UINT>{kA, kB, kC}));
    EXPECT_EQ(sink->afterMessages(), std::vector<UINT>{kC});
    EXPECT_EQ(sink->after[0].result, 3) << "After sees the window's answer";
}

TEST_F(SubclassingThunk, HandledInBeforeAnswersForTheWindow)
{
    cSubclassingThunk& t = thunk();
    t.AddBeforeMsgs({kA});
    t.AddAfterMsgs({kA});
    // The window would answer 1 + 2 = 3, so 77 can only come from the sink. Handling the message
    // also skips After, although kA is on that list.
    sink->onBefore = [](bool& handled, LRESULT& result, UINT, WPARAM&) {
        handled = true;
        result = 77;
    };
    ASSERT_TRUE(t.Subclass(hwnd, sink, false, false));
    EXPECT_EQ(SendMessageA(hwnd, kA, 1, 2), 77);
    EXPECT_TRUE(Window::seen().empty());
    EXPECT_TRUE(sink->after.empty());
}

TEST_F(SubclassingThunk, ArgumentsChangedInBeforeReachTheWindowAndAfter)
{
    cSubclassingThunk& t = thunk();
    t.AddBeforeMsgs({kA});
    t.AddAfterMsgs({kA});
    // wParam is a reference into the message under way: 40 replaces the 1 that was sent, and the
    // window answers 40 + 2 = 42.
    sink->onBefore = [](bool&, LRESULT&, UINT, WPARAM& wParam) { wParam = 40; };
    ASSERT_TRUE(t.Subclass(hwnd, sink, false, false));
    EXPECT_EQ(SendMessageA(hwnd, kA, 1, 2), 42);
    ASSERT_EQ(Window::seen().size(), 1u);
    EXPECT_EQ(Window::seen()[0].wParam, 40u);
    ASSERT_EQ(sink->after.size(), 1u);
    EXPECT_EQ(sink->after[0].wParam, 40u);
    EXPECT_EQ(sink->after[0].result, 42);
}

TEST_F(SubclassingThunk, MessageListsAddSkipAndRemove)
{
    cSubclassingThunk& t = thunk();
    EXPECT_TRUE(t.AddBeforeMsgs({kA}));
    // The result reports the duplicate, but kB from the same call is still added, as the next line
    // checks.
    EXPECT_FALSE(t.AddBeforeMsgs({kA, kB})) << "kA was listed already";
    EXPECT_TRUE(t.HasBeforeMsgs(kB));
    EXPECT_FALSE(t.HasAfterMsgs(kB));
    EXPECT_TRUE(t.RemoveBeforeMsg(kA));
    EXPECT_FALSE(t.RemoveBeforeMsg(kA));
    EXPECT_TRUE(t.AddAfterMsgs({kC}));
    EXPECT_TRUE(t.RemoveAfterMsg(kC));

    ASSERT_TRUE(t.Subclass(hwnd, sink, false, false));
    sendAll();
    EXPECT_EQ(sink->beforeMessages(), std::vector<UINT>{kB});
    EXPECT_TRUE(t.RemoveBeforeMsg(kB)) << "the only entry";
    EXPECT_FALSE(t.HasBeforeMsgs(kB));
    sink->before.clear();
    sendAll();
    EXPECT_TRUE(sink->before.empty());
    EXPECT_EQ(Window::seen().size(), 6u) << "everything still reaches the window";
}

TEST_F(SubclassingThunk, SubclassAndUnsubclassGiveTheWindowBackItsProcedure)
{
    cSubclassingThunk& t = thunk();
    EXPECT_FALSE(t.CallOrigWndProc(kA, 1, 2).has_value()) << "no window yet";
    EXPECT_FALSE(t.Unsubclass());
    // Read before subclassing, as the value that Unsubclass has to put back.
    const LONG_PTR original = GetWindowLongA(hwnd, GWL_WNDPROC);
    ASSERT_TRUE(t.Subclass(hwnd, sink, false, false));
    // The refused call must leave the first subclassing intact, which the checks after it confirm.
    EXPECT_FALSE(t.Subclass(hwnd, sink, false, false)) << "one window at a time";
    EXPECT_EQ(t.hwnd(), hwnd);
    EXPECT_EQ(static_cast<ULONG_PTR>(GetWindowLongA(hwnd, GWL_WNDPROC)), t.ThunkAddress());
    // The optional equals 11 only if it holds a value, here the window's 5 + 6.
    EXPECT_EQ(t.CallOrigWndProc(kA, 5, 6), 11);
    EXPECT_TRUE(t.Unsubclass());
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_WNDPROC), original);
    EXPECT_EQ(t.hwnd(), 0u);
    t.setTag(QVariant::fromValue(QList<qint64>{1, 2}));
    EXPECT_EQ(t.Tag().value<QList<qint64>>(), (QList<qint64>{1, 2}));
}

TEST_F(SubclassingThunk, ALaterSubclasserLeavesTheFirstAsAPassThroughThatDiesWithTheWindow)
{
    cSubclassingThunk& first = thunk();
    cSubclassingThunk& second = thunk();
    auto secondSink = std::make_shared<Sink>();
    first.AddBeforeMsgs({kA});
    second.AddBeforeMsgs({kA});
    // The order matters: second is installed on top of first, so its messages go on through first
    // to the window. If first restored the original procedure on leaving, second would be cut off.
    ASSERT_TRUE(first.Subclass(hwnd, sink, false, true));
    ASSERT_TRUE(second.Subclass(hwnd, secondSink, false, true));
    const int blocks = SubclassingBlock::liveCount();

    EXPECT_TRUE(first.Unsubclass());
    EXPECT_EQ(static_cast<ULONG_PTR>(GetWindowLongA(hwnd, GWL_WNDPROC)), second.ThunkAddress());
    EXPECT_EQ(SendMessageA(hwnd, kA, 1, 2), 3) << "the window keeps working";
    EXPECT_TRUE(sink->before.empty()) << "the pass-through calls nobody";
    EXPECT_EQ(secondSink->beforeMessages(), std::vector<UINT>{kA});
    EXPECT_EQ(SubclassingBlock::liveCount(), blocks) << "the pass-through stays until the window goes";

    widget.reset();
    // Two blocks go with the window: the pass-through left by first and the one second still uses.
    EXPECT_EQ(SubclassingBlock::liveCount(), blocks - 2);
    EXPECT_EQ(second.hwnd(), hwnd) << "the object learns of it when it lets go";
    EXPECT_TRUE(second.Unsubclass());
    EXPECT_EQ(second.hwnd(), 0u);
}

TEST_F(SubclassingThunk, UnsubclassFromInsideBeforeStillAnswersTheMessage)
{
    cSubclassingThunk& t = thunk();
    t.AddBeforeMsgs({kA});
    t.AddAfterMsgs({kA});
    // Lets go while the message is halfway through the thunk. The window must still be called
    // after Before returns, which gives 1 + 2 = 3.
    sink->onBefore = [&t](bool&, LRESULT&, UINT, WPARAM&) { EXPECT_TRUE(t.Unsubclass()); };
    ASSERT_TRUE(t.Subclass(hwnd, sink, false, true));
    EXPECT_EQ(SendMessageA(hwnd, kA, 1, 2), 3);
    EXPECT_TRUE(sink->after.empty()) << "let go: After is not called";
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&windowProcedure));
}

TEST_F(SubclassingThunk, DestroyingTheObjectFromInsideItsOwnCallbackIsSafe)
{
    // Made with new instead of thunk(), because the callback deletes it and the fixture would
    // delete it again.
    cSubclassingThunk* t = new cSubclassingThunk;
    t->AddBeforeMsgs({kA});
    // Captured by reference, so the null set here is visible to the test and proves that the
    // callback ran.
    sink->onBefore = [&t](bool&, LRESULT&, UINT, WPARAM&) {
        delete t;
        t = nullptr;
    };
    ASSERT_TRUE(t->Subclass(hwnd, sink, false, false));
    EXPECT_EQ(SendMessageA(hwnd, kA, 1, 2), 3);
    EXPECT_EQ(t, nullptr);
}

TEST_F(SubclassingThunk, AWindowDestroyedWhileSubclassedTakesTheBlockWithIt)
{
    cSubclassingThunk& t = thunk();
    // WM_NCDESTROY is the last message a window gets, so the sink is called during the very
    // destruction that frees the block.
    t.AddBeforeMsgs({WM_NCDESTROY});
    ASSERT_TRUE(t.Subclass(hwnd, sink, false, false));
    ASSERT_NE(t.ThunkAddress(), 0u);
    widget.reset();
    EXPECT_EQ(SubclassingBlock::liveCount(), blocksBefore);
    EXPECT_TRUE(t.AddBeforeMsgs({kB})) << "the object works on without its block";
    // The first call lets go of the dead window and succeeds; the second finds nothing to release.
    EXPECT_TRUE(t.Unsubclass());
    EXPECT_FALSE(t.Unsubclass());
}

TEST_F(SubclassingThunk, AWeakReferenceStopsWhenTheSinkIsGone)
{
    cSubclassingThunk& weak = thunk();
    cSubclassingThunk& counted = thunk();
    weak.setAllBeforeMsgs(true);
    counted.setAllAfterMsgs(true);
    auto weakSink = std::make_shared<Sink>();
    auto countedSink = std::make_shared<Sink>();
    std::weak_ptr<Sink> countedWatch = countedSink;
    // The third argument is what differs: true goes with the sink that may vanish, false with the
    // one its thunk keeps alive.
    ASSERT_TRUE(weak.Subclass(hwnd, weakSink, true, false));
    ASSERT_TRUE(counted.Subclass(hwnd, countedSink, false, false));
    weakSink.reset();
    countedSink.reset();
    // The message passes both thunks. The one without a sink still has to hand it on, or the
    // answer would not be 3.
    EXPECT_EQ(SendMessageA(hwnd, kA, 1, 2), 3);
    ASSERT_FALSE(countedWatch.expired()) << "held by its subclasser";
    EXPECT_EQ(countedWatch.lock()->afterMessages(), std::vector<UINT>{kA});
    counted.Unsubclass();
    EXPECT_TRUE(countedWatch.expired());
}

} // namespace
