/*
 * Checks when windows of a Win32 layer over Qt widgets get WM_CREATE, WM_DESTROY and WM_NCDESTROY,
 * and when their handles stop being valid. Most tests create windows with sequenceProcedure, which
 * writes these messages to one static log; the last one puts a MessageLog in front of a window
 * instead. The log and the answer to WM_CREATE are shared by all windows and outlive a test, so
 * SetUp resets both.
 */
#include "platform/win/Win.h"
#include "tests/platform/win/MessageLog.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace velmora;

namespace {

// Writes down the WM_CREATE / WM_DESTROY / WM_NCDESTROY that reach windows of its class.
struct Sequence {
    static std::vector<std::pair<UINT, HWND>>& log()
    {
        static std::vector<std::pair<UINT, HWND>> entries;
        return entries;
    }
    static inline QByteArray createdClass;
    static inline LRESULT createAnswer = 0;

    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_CREATE || message == WM_DESTROY || message == WM_NCDESTROY) {
            log().emplace_back(message, hwnd);
            // The window is still whole and can be asked about itself.
            EXPECT_TRUE(IsWindow(hwnd));
            // Holds for WM_NCDESTROY too: the handle still leads to its widget during the last
            // message.
            EXPECT_NE(widgetOf(hwnd), nullptr);
        }
        if (message == WM_CREATE) {
            // The QByteArray copies the name, so it can be read after the creation is over.
            createdClass = reinterpret_cast<const CREATESTRUCT*>(lParam)->lpszClass;
            return createAnswer;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};

FunctionProcedure sequenceProcedure{&Sequence::procedure};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        Sequence::log().clear();
        Sequence::createAnswer = 0;
    }
};

TEST_F(Lifecycle, CreationSendsCreateAndDeletionDestroysParentsFirstThenChildrenFirst)
{
    auto parent = std::make_unique<QWidget>();
    auto* child = new QWidget(parent.get());
    auto* grandchild = new QWidget(child);
    const HWND p = createWindowHandle(parent.get(), "Frame", WS_OVERLAPPEDWINDOW, 0, &sequenceProcedure);
    const HWND c = createWindowHandle(child, "Pane", WS_CHILD, 0, &sequenceProcedure);
    const HWND g = createWindowHandle(grandchild, "Pane", WS_CHILD, 0, &sequenceProcedure);
    ASSERT_NE(p, 0u);
    EXPECT_EQ(Sequence::createdClass, "Pane");
    EXPECT_EQ(GetParent(g), c);
    // The refused second creation also adds nothing to the log, as the expected list below shows.
    EXPECT_EQ(createWindowHandle(child, "Pane", WS_CHILD, 0), 0u) << "a window is created once";

    // Deleting the top widget is enough, since QWidget deletes its children; from here on only the
    // handles may be used.
    parent.reset();
    const std::vector<std::pair<UINT, HWND>> expected{
        {WM_CREATE, p}, {WM_CREATE, c}, {WM_CREATE, g},
        {WM_DESTROY, p}, {WM_DESTROY, c}, {WM_DESTROY, g},
        {WM_NCDESTROY, g}, {WM_NCDESTROY, c}, {WM_NCDESTROY, p}};
    EXPECT_EQ(Sequence::log(), expected);
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(g));
    EXPECT_EQ(widgetOf(c), nullptr);
}

TEST_F(Lifecycle, DestroyWindowSendsTheMessagesAtOnceAndDeletesTheWidgetLater)
{
    QPointer<QWidget> widget = new QWidget;
    const HWND hwnd = createWindowHandle(widget, "Frame", WS_POPUP, 0, &sequenceProcedure);
    EXPECT_EQ(DestroyWindow(hwnd), 1);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(Sequence::log().back(), std::make_pair(WM_NCDESTROY, hwnd));
    EXPECT_FALSE(widget.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(widget.isNull());
    // The three are WM_CREATE, WM_DESTROY and WM_NCDESTROY, all sent before DestroyWindow
    // returned.
    EXPECT_EQ(Sequence::log().size(), 3u) << "the late deletion sends nothing more";
    EXPECT_EQ(DestroyWindow(hwnd), 0);
}

TEST_F(Lifecycle, CreateAnsweringMinusOneFailsAndLeavesNoHandle)
{
    QWidget widget;
    Sequence::createAnswer = -1;
    EXPECT_EQ(createWindowHandle(&widget, "Frame", WS_POPUP, 0, &sequenceProcedure), 0u);
    // A refused creation still goes through destruction, so two more messages follow the
    // WM_CREATE.
    ASSERT_EQ(Sequence::log().size(), 3u);
    EXPECT_EQ(Sequence::log()[1].first, static_cast<UINT>(WM_DESTROY));
    // The widget outlives the failure and can be asked for a handle again; the failed one is known
    // only from the log's first entry.
    const HWND later = hwndOf(&widget);
    EXPECT_NE(later, Sequence::log()[0].second) << "handles are never reused";
}

TEST_F(Lifecycle, ProceduresOfADeletedWindowSeeItsLastMessages)
{
    auto widget = std::make_unique<QWidget>();
    const HWND hwnd = hwndOf(widget.get());
    // The log outlives its window here. Its destructor then reads 0 as the window's procedure,
    // which is not its own, and puts nothing back.
    auto log = std::make_unique<MessageLog>(hwnd);
    widget.reset();
    EXPECT_EQ(log->only({WM_DESTROY, WM_NCDESTROY}).size(), 2u);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_WNDPROC), 0);
}

} // namespace
