/*
 * Checks how messages to a window are diverted to a handler and how that diversion ends. The
 * window's own procedure and the handler each keep a record, and the interception sits between
 * them, so comparing the records shows who saw a message and in what order. A window must be
 * subclassed before messages are listed for it, and the list decides whether the handler is called
 * before the window's procedure, after it or both. Further tests release from inside a call, let
 * the window or the owner go first, and read reported errors from the caught message boxes.
 */
#include "platform/dialogs/Dialogs.h"
#include "platform/win/Win.h"
#include "tests/toolbar_skin/MessageBoxCatcher.h"
#include "toolbar_skin/ToolbarInterception.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace velmora;

namespace {

constexpr UINT kA = WM_USER + 1;
constexpr UINT kB = WM_USER + 2;

// The toolbar window's own procedure: answers 100 + wParam and notes what it saw.
struct Toolbar {
    // Static because the procedure is a plain function. It outlasts a single test, so SetUp clears
    // it.
    static std::vector<UINT>& seen()
    {
        static std::vector<UINT> messages;
        return messages;
    }
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Other system messages are left out, since those sent while a window is created would
        // make the expected lists unpredictable.
        if (message >= WM_USER || message == WM_DESTROY || message == WM_NULL)
            seen().push_back(message);
        // The answer carries wParam, so a test can tell it from a handler's result or a default 0:
        // wParam 2 gives 102.
        if (message >= WM_USER)
            return 100 + static_cast<LRESULT>(wParam);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};
FunctionProcedure toolbarProcedure{&Toolbar::procedure};

struct Offer {
    bool before;
    UINT message;
    LRESULT result;
    LONG_PTR userValue;
};

// Stands for the skinner: notes every offer and may act on it.
class Skinner final : public InterceptionHandler {
public:
    void interceptMessage(bool before, bool& handled, LRESULT& result, HWND, UINT message,
                          WPARAM, LPARAM, LONG_PTR& userValue) override
    {
        // Noted before anything is changed, so the record holds what the interception handed over.
        offers.push_back({before, message, result, userValue});
        // The value comes by reference. The increase shows up in the next offer only if the
        // interception keeps it.
        userValue += 1;
        if (onOffer)
            onOffer(before, handled, result, message);
    }

    std::vector<Offer> offers;
    std::function<void(bool, bool&, LRESULT&, UINT)> onOffer;
};

class Interception : public ::testing::Test {
protected:
    void SetUp() override
    {
        Toolbar::seen().clear();
        toolbar = std::make_unique<QWidget>();
        hwnd = createWindowHandle(toolbar.get(), "ToolbarWindow32", WS_CHILD, 0, &toolbarProcedure);
        skinner = std::make_unique<Skinner>();
        interception = std::make_unique<ToolbarInterception>(skinner.get());
    }

    // Tells whether the interception is installed, by checking that the window's procedure is no
    // longer the one it was created with.
    bool ourProcedure() const
    {
        return GetWindowLongA(hwnd, GWL_WNDPROC) != reinterpret_cast<LONG_PTR>(&toolbarProcedure);
    }

    // Members are destroyed from the last to the first: the interception, then the handler it
    // points to, then the window.
    std::unique_ptr<QWidget> toolbar;
    HWND hwnd = 0;
    std::unique_ptr<Skinner> skinner;
    std::unique_ptr<ToolbarInterception> interception;
};

TEST_F(Interception, ListedMessagesAreOfferedBeforeAndAfterTheWindowsProcedure)
{
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 0));
    interception->addMessage(hwnd, kA, ToolbarInterception::MSG_BEFORE);
    interception->addMessage(hwnd, kB, ToolbarInterception::MSG_BEFORE_AND_AFTER);
    EXPECT_EQ(SendMessageA(hwnd, kA, 1, 0), 101);
    EXPECT_EQ(SendMessageA(hwnd, kB, 2, 0), 102);
    // One offer for kA, which is listed for before only, and two for kB.
    ASSERT_EQ(skinner->offers.size(), 3u);
    EXPECT_TRUE(skinner->offers[0].before);
    EXPECT_EQ(skinner->offers[1].message, kB);
    EXPECT_FALSE(skinner->offers[2].before);
    EXPECT_EQ(skinner->offers[2].result, 102) << "the after offer sees the answer";
    EXPECT_EQ(Toolbar::seen(), (std::vector<UINT>{kA, kB}));
}

TEST_F(Interception, AHandledMessageGetsTheHandlersResultAndGoesNoFurther)
{
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 0));
    interception->addMessage(hwnd, kA, ToolbarInterception::MSG_BEFORE_AND_AFTER);
    interception->addMessage(hwnd, WM_ERASEBKGND, ToolbarInterception::MSG_BEFORE);
    skinner->onOffer = [](bool, bool& handled, LRESULT& result, UINT message) {
        handled = true;
        if (message == kA)
            result = 7;
    };
    EXPECT_EQ(SendMessageA(hwnd, kA, 1, 0), 7);
    EXPECT_EQ(SendMessageA(hwnd, WM_ERASEBKGND, 0, 0), 0) << "0 unless the handler sets it";
    // Each message was handled in its before call, so the entry that kA has in the after list is
    // not used.
    EXPECT_EQ(skinner->offers.size(), 2u) << "no after offer";
    EXPECT_TRUE(Toolbar::seen().empty());
}

TEST_F(Interception, DestroyReachesTheWindowEvenWhenHandledAndTheRecordGoes)
{
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 0));
    interception->addMessage(hwnd, WM_DESTROY, ToolbarInterception::MSG_BEFORE);
    skinner->onOffer = [](bool, bool& handled, LRESULT&, UINT) { handled = true; };
    // A weak pointer, because a shared one would keep the record alive and hide whether it was
    // given up.
    const std::weak_ptr<InterceptionRecord> record = interception->zMap_VFunction(hwnd, 0);
    ASSERT_FALSE(record.expired());
    // Only the message is sent and the window goes on existing, so its procedure can still be read
    // below.
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    EXPECT_EQ(Toolbar::seen(), std::vector<UINT>{WM_DESTROY});
    EXPECT_FALSE(ourProcedure());
    EXPECT_TRUE(record.expired());
}

TEST_F(Interception, ReleasingADestroyedWindowOnlyDropsItsKey)
{
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 0));
    toolbar.reset();
    MessageBoxCatcher catcher;
    // The window is dead, but its key is still in the collection. This release removes the key
    // without a report; the next one finds no key and shows an error.
    interception->releaseOne(hwnd);
    EXPECT_TRUE(catcher.boxes().empty());
    interception->releaseOne(hwnd);
    ASSERT_EQ(catcher.boxes().size(), 1u) << "the key has gone";
    EXPECT_EQ(catcher.boxes()[0].text, QStringLiteral("Thunk type for ID of %1 does not exist.").arg(hwnd));
}

TEST_F(Interception, AReleaseInsideTheBeforeCallTakesEffectWhenThatMessageReturns)
{
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 0));
    interception->addMessage(hwnd, kA, ToolbarInterception::MSG_BEFORE_AND_AFTER);
    bool stillOursInside = false;
    skinner->onOffer = [&](bool before, bool&, LRESULT&, UINT) {
        // The release belongs to the before call only. If an after offer came all the same, it
        // would be counted below but not release a second time.
        if (!before)
            return;
        interception->releaseOne(hwnd);
        stillOursInside = ourProcedure();
    };
    // The message being handled still gets to the window, which answers 100 + 3.
    EXPECT_EQ(SendMessageA(hwnd, kA, 3, 0), 103);
    EXPECT_TRUE(stillOursInside);
    EXPECT_FALSE(ourProcedure());
    EXPECT_EQ(skinner->offers.size(), 1u) << "no after offer once released";
    // WM_NULL reached the window during the before call, ahead of kA, which is passed on only when
    // that call has returned.
    EXPECT_EQ(Toolbar::seen(), (std::vector<UINT>{WM_NULL, kA}));
}

TEST_F(Interception, AReleaseInsideTheAfterCallTakesEffectWithTheNextMessage)
{
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 0));
    interception->addMessage(hwnd, kA, ToolbarInterception::MSG_AFTER);
    skinner->onOffer = [&](bool, bool&, LRESULT&, UINT) { interception->releaseOne(hwnd); };
    SendMessageA(hwnd, kA, 0, 0);
    EXPECT_TRUE(ourProcedure());
    // kB is in no list, yet its arrival completes the release, and it still gets the window's own
    // answer of 100 + 4.
    EXPECT_EQ(SendMessageA(hwnd, kB, 4, 0), 104);
    EXPECT_FALSE(ourProcedure());
    EXPECT_EQ(skinner->offers.size(), 1u);
}

TEST_F(Interception, ReleaseAllGivesEveryWindowItsProcedureBack)
{
    QWidget second;
    const HWND secondHwnd = createWindowHandle(&second, "ToolbarWindow32", WS_CHILD, 0, &toolbarProcedure);
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 0));
    ASSERT_TRUE(interception->ssc_Subclass(secondHwnd, 0));
    interception->releaseAll();
    EXPECT_FALSE(ourProcedure());
    EXPECT_EQ(GetWindowLongA(secondHwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&toolbarProcedure));
    MessageBoxCatcher catcher;
    // The error differs from the one for an unknown handle: releaseAll drops the whole collection,
    // while releaseOne removes a single key.
    interception->releaseOne(hwnd);
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].text, "Thunk hasn't been initialized.") << "the collection went";
}

TEST_F(Interception, TheProcedureWorksOnWithoutItsOwner)
{
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 0));
    interception->addMessage(hwnd, kA, ToolbarInterception::MSG_BEFORE_AND_AFTER);
    // The handler and the interception go while the window still has the intercepting procedure.
    // From then on that procedure may only pass messages through, so kA with 5 gives 105 and
    // nobody is called.
    skinner.reset();
    interception.reset();
    EXPECT_EQ(SendMessageA(hwnd, kA, 5, 0), 105);
    EXPECT_TRUE(ourProcedure());
    toolbar.reset(); // the record goes with the window; an ASan run shows that nothing leaks
}

TEST_F(Interception, ListsKeepOneEntryPerMessageAndAtMost32)
{
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 0));
    const std::shared_ptr<InterceptionRecord> record = interception->zMap_VFunction(hwnd, 0);
    interception->addMessage(hwnd, kA, ToolbarInterception::MSG_BEFORE);
    interception->addMessage(hwnd, kA, ToolbarInterception::MSG_BEFORE);
    // Entry 0 is the count and the messages follow from entry 1, so adding kA twice leaves a count
    // of 1.
    EXPECT_EQ(record->beforeList()[0], 1);
    interception->zDelMsg(kA, ToolbarInterception::MSG_BEFORE);
    EXPECT_EQ(record->beforeList()[1], 0) << "a free entry";
    interception->addMessage(hwnd, kB, ToolbarInterception::MSG_BEFORE);
    EXPECT_EQ(record->beforeList()[0], 1) << "the free entry is used again";
    EXPECT_EQ(record->beforeList()[1], static_cast<LONG>(kB));

    // The loop adds 31 different messages and the line after it the 32nd, which is the last that
    // fits. The next new one is the 33rd and is refused with a message box.
    for (UINT m = 1; m < 32; ++m)
        interception->addMessage(hwnd, WM_USER + 100 + m, ToolbarInterception::MSG_AFTER);
    interception->addMessage(hwnd, WM_USER + 200, ToolbarInterception::MSG_AFTER);
    EXPECT_EQ(record->afterList()[0], 32);
    MessageBoxCatcher catcher;
    interception->addMessage(hwnd, WM_USER + 201, ToolbarInterception::MSG_AFTER);
    EXPECT_EQ(record->afterList()[0], 32);
    ASSERT_EQ(catcher.boxes().size(), 1u);
    const MessageBoxCatcher::Box& box = catcher.boxes()[0];
    EXPECT_EQ(box.title, "Error in cSubclassToolBar.zAddMsg");
    EXPECT_EQ(box.text, "Message table overflow. Either increase the value of Const MSG_ENTRIES or "
                        "use ALL_MESSAGES instead of specific message values.");
    EXPECT_EQ(box.style, kMbOk | kMbIconWarning);

    // This is accepted even though the list is full, because it needs no entry: -1 takes the place
    // of the count, and adding a single message later leaves it so.
    interception->addMessage(hwnd, ToolbarInterception::ALL_MESSAGES, ToolbarInterception::MSG_AFTER);
    EXPECT_EQ(record->afterList()[0], -1);
    interception->addMessage(hwnd, kA, ToolbarInterception::MSG_AFTER);
    EXPECT_EQ(record->afterList()[0], -1) << "every message already";
}

struct InstallError {
    // Also becomes the name of the test case, so it may hold only letters, digits and underscores.
    const char* name;
    // Makes the failing call and returns whether that call claims to have succeeded.
    std::function<bool(ToolbarInterception&, HWND)> install;
    const char* title;
    const char* text;
};

class InstallErrors : public Interception, public ::testing::WithParamInterface<InstallError> {};

TEST_P(InstallErrors, AreShownAndNothingStaysInstalled)
{
    // Read before the call, so the last check compares with the procedure the window really had.
    const LONG_PTR before = GetWindowLongA(hwnd, GWL_WNDPROC);
    MessageBoxCatcher catcher;
    ToolbarInterception& subject = *interception;
    const bool installed = GetParam().install(subject, hwnd);
    ASSERT_EQ(catcher.boxes().size(), 1u);
    EXPECT_EQ(catcher.boxes()[0].title, GetParam().title);
    EXPECT_EQ(catcher.boxes()[0].text, GetParam().text);
    EXPECT_FALSE(installed);
    // In this case the first of the two calls succeeds and stays in force when the second is
    // refused, so it has to be undone before the procedures are compared.
    if (std::string(GetParam().name) == "twice")
        interception->releaseAll();
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_WNDPROC), before);
}

// The texts are compared letter by letter, and the titles of the last two cases differ in the case
// of one letter. The case without a handler uses an interception of its own, since the fixture's
// has one.
INSTANTIATE_TEST_SUITE_P(Cases, InstallErrors, ::testing::Values(
    InstallError{"twice", [](ToolbarInterception& i, HWND h) { return i.ssc_Subclass(h, 0) && i.ssc_Subclass(h, 0); },
                 "Error in cSubclassToolBar.ssc_Subclass", "Window handle is already subclassed."},
    InstallError{"notAWindow", [](ToolbarInterception& i, HWND) { return i.ssc_Subclass(12345, 0); },
                 "Error in cSubclassToolBar.ssc_Subclass", "Invalid window handle."},
    InstallError{"noHandler", [](ToolbarInterception&, HWND h) { return ToolbarInterception(nullptr).ssc_Subclass(h, 0); },
                 "Error in cSubclassToolBar.ssc_Subclass", "Callback method not found."},
    InstallError{"badKind", [](ToolbarInterception& i, HWND h) { return i.zMap_VFunction(h, 3) != nullptr; },
                 "Error in cSubclassToolBar.zMap_Vfunction", "Invalid thunk type passed."},
    InstallError{"kindNeverFilled", [](ToolbarInterception& i, HWND h) { return i.zMap_VFunction(h, 1) != nullptr; },
                 "Error in cSubclassToolBar.zMap_VFunction", "Thunk hasn't been initialized."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Interception, TheUserValueIsKeptFromCallToCall)
{
    // The value starts at 40. Two messages with a before and an after offer each make four offers,
    // and the third still finds 42, so the value outlives the first message.
    ASSERT_TRUE(interception->ssc_Subclass(hwnd, 40));
    interception->addMessage(hwnd, kA, ToolbarInterception::MSG_BEFORE_AND_AFTER);
    SendMessageA(hwnd, kA, 0, 0);
    SendMessageA(hwnd, kA, 0, 0);
    std::vector<LONG_PTR> handed;
    for (const Offer& offer : skinner->offers)
        handed.push_back(offer.userValue);
    EXPECT_EQ(handed, (std::vector<LONG_PTR>{40, 41, 42, 43})) << "each offer adds one";
}

} // namespace
