/*
 * Feeds mouse, key, focus, paint and close events to Qt widgets and checks which window messages
 * they become, in what order and with which parameters. A MessageLog in front of a widget's handle
 * records what arrives, and its answer function shows that an answered message keeps Qt's own
 * handling from running. Mouse events enter through the top-level QWindow, so that Qt picks the
 * child, while keys are sent to the edit box directly. The Translation fixture waits until its
 * window is active, because keyboard focus depends on that.
 */
#include "platform/win/Win.h"
#include "tests/platform/win/MessageLog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A top-level window with two edit boxes, shown and active.
class Translation : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.setGeometry(40, 50, 200, 120);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

TEST_F(Translation, AMouseMoveArrivesAsHitTestSetCursorAndMouseMove)
{
    const HWND hwnd = hwndOf(first);
    MessageLog log(hwnd);
    // One spot is needed in three systems: window coordinates for the event sent here, screen
    // coordinates for WM_NCHITTEST, and the edit box's own (7, 5) for WM_MOUSEMOVE.
    const QPoint inWindow = first->mapTo(&window, QPoint(7, 5));
    QTest::mouseMove(window.windowHandle(), inWindow);

    const auto mouse = log.only({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE});
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_EQ(mouse[0].message, WM_NCHITTEST);
    const QPoint screen = first->mapToGlobal(QPoint(7, 5));
    EXPECT_EQ(GET_X_LPARAM(mouse[0].lParam), screen.x());
    EXPECT_EQ(GET_Y_LPARAM(mouse[0].lParam), screen.y());
    EXPECT_EQ(mouse[1].message, WM_SETCURSOR);
    EXPECT_EQ(mouse[1].wParam, hwnd);
    EXPECT_EQ(LOWORD(static_cast<uintptr_t>(mouse[1].lParam)), HTCLIENT);
    EXPECT_EQ(HIWORD(static_cast<uintptr_t>(mouse[1].lParam)), WM_MOUSEMOVE);
    EXPECT_EQ(mouse[2].message, WM_MOUSEMOVE);
    EXPECT_EQ(mouse[2].wParam, 0u);
    EXPECT_EQ(GET_X_LPARAM(mouse[2].lParam), 7);
    EXPECT_EQ(GET_Y_LPARAM(mouse[2].lParam), 5);
}

TEST_F(Translation, AButtonHeldCapturesTheMouse)
{
    const QPoint at = first->mapTo(&window, QPoint(4, 4));
    // This move is made before the log exists, so the hit test and cursor message recorded below
    // belong to the press.
    QTest::mouseMove(window.windowHandle(), at);
    MessageLog log(hwndOf(first));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseMove(window.windowHandle(), at + QPoint(3, 0));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at + QPoint(3, 0));
    // The move with the button held and the release bring no WM_NCHITTEST or WM_SETCURSOR of their
    // own: while the mouse is captured, its window is already settled.
    const std::vector<UINT> expected{WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_MOUSEMOVE,
                                     WM_LBUTTONUP};
    const auto mouse = log.only({WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP});
    std::vector<UINT> got;
    for (const auto& e : mouse)
        got.push_back(e.message);
    EXPECT_EQ(got, expected);
    // wParam gives the buttons down after the event. The press therefore counts its own button,
    // and the release no longer does.
    EXPECT_EQ(mouse[2].wParam, MK_LBUTTON);
    EXPECT_EQ(mouse[3].wParam, MK_LBUTTON);
    EXPECT_EQ(mouse[4].wParam, 0u);
}

// One key press and the message it must arrive as. The modifiers are part of the press, since Alt
// changes the message and the keypad flag changes the virtual key.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    UINT message;
    UINT virtualKey;
};

class KeyTranslation : public Translation, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTranslation, AKeyPressArrivesWithItsVirtualKeyCode)
{
    const KeyCase& c = GetParam();
    first->setFocus();
    MessageLog log(hwndOf(first));
    QTest::keyPress(first, c.key, c.modifiers);
    const auto keys = log.only({WM_KEYDOWN, WM_SYSKEYDOWN});
    ASSERT_FALSE(keys.empty()); // the modifier keys go down first
    EXPECT_EQ(keys.back().message, c.message);
    EXPECT_EQ(keys.back().wParam, c.virtualKey);
    EXPECT_EQ(keys.back().lParam & 0xFFFF, 1) << "repeat count";
    // Bit 31 of lParam is the transition bit, which is 0 for a press and 1 for a release.
    EXPECT_EQ((keys.back().lParam >> 31) & 1, 0) << "a key going down";
}

// Letters and digits have their character code as virtual key, keypad digits count up from
// VK_NUMPAD0, and function keys from VK_F1, so F5 is VK_F1 + 4. A key with Alt, and F10 even
// without it, arrives as WM_SYSKEYDOWN.
INSTANTIATE_TEST_SUITE_P(Keys, KeyTranslation, ::testing::Values(
    KeyCase{Qt::Key_Down, Qt::NoModifier, WM_KEYDOWN, VK_DOWN},
    KeyCase{Qt::Key_Up, Qt::NoModifier, WM_KEYDOWN, VK_UP},
    KeyCase{Qt::Key_Return, Qt::NoModifier, WM_KEYDOWN, VK_RETURN},
    KeyCase{Qt::Key_Escape, Qt::NoModifier, WM_KEYDOWN, VK_ESCAPE},
    KeyCase{Qt::Key_A, Qt::NoModifier, WM_KEYDOWN, 'A'},
    KeyCase{Qt::Key_7, Qt::NoModifier, WM_KEYDOWN, '7'},
    KeyCase{Qt::Key_5, Qt::KeypadModifier, WM_KEYDOWN, VK_NUMPAD0 + 5},
    KeyCase{Qt::Key_F5, Qt::NoModifier, WM_KEYDOWN, VK_F1 + 4},
    KeyCase{Qt::Key_Comma, Qt::NoModifier, WM_KEYDOWN, VK_OEM_COMMA},
    KeyCase{Qt::Key_F, Qt::AltModifier, WM_SYSKEYDOWN, 'F'},
    KeyCase{Qt::Key_F10, Qt::NoModifier, WM_SYSKEYDOWN, VK_F10}));

TEST_F(Translation, AKeyDownAnsweredByAProcedureNeverReachesTheWindow)
{
    first->setFocus();
    MessageLog log(hwndOf(first));
    log.answer = [](const MessageLog::Entry& e, LRESULT& result) {
        result = 0;
        return e.message == WM_KEYDOWN;
    };
    QTest::keyClick(first, Qt::Key_X);
    EXPECT_TRUE(first->text().isEmpty());
    log.answer = nullptr;
    // The second key shows that the box does take input once the answer is gone, so the empty text
    // above is due to the answered WM_KEYDOWN.
    QTest::keyClick(first, Qt::Key_Y);
    EXPECT_EQ(first->text(), "y");
}

TEST_F(Translation, KeysThatTheFocusWindowLeavesAloneDoNotReachItsParent)
{
    first->setFocus();
    MessageLog parent(hwndOf(&window));
    MessageLog focused(hwndOf(first));
    QTest::keyClick(first, Qt::Key_F5); // an edit box has no use for it: Qt offers it to the parent
    EXPECT_EQ(focused.only({WM_KEYDOWN, WM_KEYUP}).size(), 2u);
    // A key message belongs to the window with the focus. Qt's passing the unused event up to the
    // parent must not turn into a second pair of messages.
    EXPECT_TRUE(parent.only({WM_KEYDOWN, WM_KEYUP}).empty());
}

TEST_F(Translation, LosingTheFocusArrivesAsKillFocusNamingTheNewFocus)
{
    first->setFocus();
    ASSERT_TRUE(first->hasFocus());
    const HWND firstHwnd = hwndOf(first);
    const HWND secondHwnd = hwndOf(second);
    EXPECT_EQ(GetFocus(), firstHwnd);
    MessageLog losing(firstHwnd);
    MessageLog gaining(secondHwnd);
    // Both logs are in place before the focus moves. Each message names the other side:
    // WM_KILLFOCUS the window that gains the focus, WM_SETFOCUS the one that lost it.
    second->setFocus();

    const auto killed = losing.only({WM_KILLFOCUS});
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].wParam, secondHwnd);
    const auto set = gaining.only({WM_SETFOCUS});
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].wParam, firstHwnd);
    EXPECT_EQ(GetFocus(), secondHwnd);
}

// Fills itself red when its own painting runs.
class RedWidget : public QWidget {
public:
    using QWidget::QWidget;
    // Counts the runs of paintEvent(), so that a test can tell whether Qt's painting was reached
    // or held back.
    int painted = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++painted;
        QPainter(this).fillRect(rect(), Qt::red);
    }
};

TEST(PaintTranslation, PaintArrivesAsEraseThenPaintAndAnAnsweredPaintKeepsQtOut)
{
    RedWidget widget;
    widget.resize(30, 20);
    MessageLog log(hwndOf(&widget));
    // grab() renders the widget into a pixmap at once, without showing it, so the messages are in
    // the log when it returns.
    widget.grab();
    EXPECT_EQ(log.only({WM_ERASEBKGND, WM_PAINT}).size(), 2u);
    EXPECT_EQ(log.only({WM_ERASEBKGND, WM_PAINT})[0].message, WM_ERASEBKGND);
    EXPECT_EQ(widget.painted, 1);

    log.answer = [](const MessageLog::Entry& e, LRESULT& result) {
        result = 0;
        return e.message == WM_PAINT;
    };
    // With WM_PAINT answered, paintEvent() must not run, and the count stays at 1 from the first
    // grab.
    widget.grab();
    EXPECT_EQ(widget.painted, 1);
}

// What the window system sends when the user clicks the close box.
bool closeBox(QWidget& widget)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(&widget, &close); // sendEvent would clear the flag
    // The accept flag carries the outcome: it is false when a procedure refused the close.
    return close.isAccepted();
}

TEST(PaintTranslation, AParentPaintedOnlyBehindAChildGetsNoMessage)
{
    RedWidget parent;
    parent.resize(60, 40);
    QWidget child(&parent);
    child.setGeometry(5, 5, 20, 10);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    MessageLog log(hwndOf(&parent));
    // Counted after the window is exposed, so that the first painting does not blur the
    // comparison.
    const int painted = parent.painted;
    child.repaint();
    EXPECT_GT(parent.painted, painted) << "Qt paints the parent behind its child";
    EXPECT_TRUE(log.only({WM_ERASEBKGND, WM_PAINT}).empty());
    // This rectangle starts at x 30 and y 20, clear of the child, which ends at x 24 and y 14. The
    // parent is thus painted for its own sake and gets its message.
    parent.repaint(QRect(30, 20, 5, 5));
    EXPECT_EQ(log.only({WM_PAINT}).size(), 1u);
}

TEST(CloseTranslation, TheCloseBoxSendsSysCommandAndAnAnswerRefusesTheClose)
{
    QWidget widget;
    MessageLog log(hwndOf(&widget));
    log.answer = [](const MessageLog::Entry& e, LRESULT& result) {
        result = 0;
        // The system uses the low four bits of a WM_SYSCOMMAND wParam for itself, so they are
        // masked off before the comparison.
        return e.message == WM_SYSCOMMAND && (e.wParam & 0xFFF0) == SC_CLOSE;
    };
    EXPECT_FALSE(closeBox(widget));
    EXPECT_EQ(log.only({WM_SYSCOMMAND}).size(), 1u);
    EXPECT_TRUE(log.only({WM_CLOSE}).empty());

    log.answer = nullptr;
    EXPECT_TRUE(closeBox(widget));
    EXPECT_EQ(log.only({WM_CLOSE}).size(), 1u) << "the default handling sends WM_CLOSE";
}

TEST(CloseTranslation, ClosingFromTheProgramSendsCloseOnly)
{
    QWidget widget;
    widget.show();
    MessageLog log(hwndOf(&widget));
    widget.close();
    EXPECT_FALSE(widget.isVisible());
    // One message among both kinds, and one WM_CLOSE on the next line, together mean that no
    // WM_SYSCOMMAND was sent.
    EXPECT_EQ(log.only({WM_SYSCOMMAND, WM_CLOSE}).size(), 1u);
    EXPECT_EQ(log.only({WM_CLOSE}).size(), 1u);

    widget.show();
    SendMessageA(hwndOf(&widget), WM_CLOSE, 0, 0);
    EXPECT_FALSE(widget.isVisible());
    // The log was not cleared, so the 2 is one WM_CLOSE from close() and one from SendMessageA().
    EXPECT_EQ(log.only({WM_CLOSE}).size(), 2u) << "the default procedure closes without a second message";
}

} // namespace
