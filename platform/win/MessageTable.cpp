#include "platform/win/MessageTable.h"

#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>

namespace velmora {

// How the Qt events of a window with procedures installed reach those procedures.
//
// Each row gives the messages of one event in the order they are sent, with wParam and lParam.
// The message marked * carries the event: when it reaches DefWindowProcA the window's own Qt
// handling runs; when a procedure answers it without passing it on, Qt never sees the event
// (a close is then refused). "sent" messages are seen by WH_CALLWNDPROC hooks, "queued" ones,
// which Windows would post, are not. Client coordinates are relative to the client area; screen
// coordinates are global pixels; both are signed 16-bit halves of lParam.
//
// | Qt event            | messages                                | wParam               | lParam                      |
// |---------------------|-----------------------------------------|----------------------|-----------------------------|
// | MouseMove           | WM_NCHITTEST (sent) [1]                 | 0                    | screen x, y                 |
// |                     | WM_SETCURSOR (sent) [1]                 | the window           | hit-test result, WM_MOUSEMOVE |
// |                     | WM_MOUSEMOVE* (queued)                  | MK_ flags            | client x, y                 |
// | MouseButtonPress    | WM_NCHITTEST, WM_SETCURSOR [1], then    |                      |                             |
// |                     | WM_L/R/MBUTTONDOWN* (queued)            | MK_ flags            | client x, y                 |
// | MouseButtonRelease  | WM_L/R/MBUTTONUP* (queued)              | MK_ flags            | client x, y                 |
// | MouseButtonDblClick | WM_NCHITTEST, WM_SETCURSOR [1], then    |                      |                             |
// |                     | WM_L/R/MBUTTONDBLCLK* (queued)          | MK_ flags            | client x, y                 |
// | Wheel (vertical)    | WM_MOUSEWHEEL* (queued)                 | MK_ flags, delta [2] | screen x, y                 |
// | ContextMenu         | WM_CONTEXTMENU* (sent)                  | the window           | screen x, y; -1 from keys   |
// | KeyPress [9]        | WM_KEYDOWN* / WM_SYSKEYDOWN* [3] (queued) | virtual-key code   | key data [4]                |
// | KeyRelease [9]      | WM_KEYUP* / WM_SYSKEYUP* [3] (queued)   | virtual-key code     | key data [4]                |
// | FocusIn             | WM_SETFOCUS* (sent)                     | window losing focus  | 0                           |
// | FocusOut            | WM_KILLFOCUS* (sent)                    | window gaining focus | 0                           |
// | WindowActivate [5]  | WM_NCACTIVATE (sent)                    | 1                    | 0                           |
// |                     | WM_ACTIVATE* (sent)                     | WA_ACTIVE            | 0                           |
// | WindowDeactivate [5]| WM_NCACTIVATE (sent)                    | 0                    | 0                           |
// |                     | WM_ACTIVATE* (sent)                     | WA_INACTIVE          | 0                           |
// | Paint [10]          | WM_ERASEBKGND (sent)                    | 0 [6]                | 0                           |
// |                     | WM_PAINT* (queued)                      | 0                    | 0                           |
// |                     | WM_NCPAINT (sent) [11]                  | 1 (the whole window) | 0                           |
// | Resize              | WM_SIZE* (sent)                         | SIZE_ kind           | client width, height        |
// | Move                | WM_MOVE* (sent)                         | 0                    | client origin [7]           |
// | Show [5]            | WM_SHOWWINDOW* (sent)                   | 1                    | 0                           |
// | Hide [5]            | WM_SHOWWINDOW* (sent)                   | 0                    | 0                           |
// | ApplicationPaletteChange [5] | WM_SYSCOLORCHANGE* (sent)      | 0                    | 0                           |
// | Close, from the window system (close box)                    |                      |                             |
// |                     | WM_SYSCOMMAND* (sent) [8]               | SC_CLOSE             | screen x, y of the cursor   |
// | Close, from the program                                      |                      |                             |
// |                     | WM_CLOSE* (sent)                        | 0                    | 0                           |
//
// [1] Only while no mouse button is held: with a button down Qt has grabbed the mouse for the
//     window, as SetCapture does, and captured mouse messages come without hit testing.
// [2] wParam: MK_ flags in the low word, the wheel's movement in the high word (120 per notch).
// [3] The SYS forms while Alt is held without Ctrl, and for F10.
// [4] Repeat count, scan code, extended-key flag, Alt flag, previous state, transition state.
// [5] Top-level windows only: Qt also sends these events to child widgets, Windows does not.
// [6] There is no device context before painting begins; a procedure that needs one takes it.
// [7] Screen coordinates for a top-level window, the parent's client coordinates for a child.
// [8] Its DefWindowProcA sends WM_CLOSE, which carries the event on.
// [9] Only at the widget that Qt gave the key to first: a key that it leaves alone goes on to
//     its parents in Qt, never in Windows, so the parents get no message for it.
// [10] Not when all that is painted lies under child widgets: Qt paints a parent behind its
//     children when they repaint, Windows leaves a parent alone there (WS_CLIPCHILDREN).
// [11] Only for a window with a frame of its own (what WM_NCCALCSIZE took from it). Qt paints
//     the whole widget, frame included, so the frame is drawn after the client area, over it.
//
// Windows sends WM_MOUSELEAVE only to a window that asks for it, so Qt's Leave has no row.
// A button pressed over a child window reaches its parents first as WM_PARENTNOTIFY (sent),
// low word of wParam the button-down message, lParam the point in the parent's client area;
// ParentNotifier.cpp sends it.
//
// Messages for which Qt has no event (WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_WINDOWPOSCHANGING,
// WM_NCCALCSIZE, WM_STYLECHANGING, ...) are sent by the layer itself where they happen.

namespace {

constexpr bool kSent = true;
constexpr bool kQueued = false;

WPARAM keyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons.testFlag(Qt::LeftButton))
        flags |= MK_LBUTTON;
    if (buttons.testFlag(Qt::RightButton))
        flags |= MK_RBUTTON;
    if (buttons.testFlag(Qt::MiddleButton))
        flags |= MK_MBUTTON;
    if (buttons.testFlag(Qt::BackButton))
        flags |= MK_XBUTTON1;
    if (buttons.testFlag(Qt::ForwardButton))
        flags |= MK_XBUTTON2;
    if (modifiers.testFlag(Qt::ShiftModifier))
        flags |= MK_SHIFT;
    if (modifiers.testFlag(Qt::ControlModifier))
        flags |= MK_CONTROL;
    return flags;
}

QPoint clientOrigin(const TranslationContext& context)
{
    return {context.nonClient.left(), context.nonClient.top()};
}

LPARAM pointParam(QPoint point)
{
    return MAKELPARAM(point.x(), point.y());
}

// WM_xBUTTONDOWN for the left button; the up and double-click forms follow it in number.
UINT buttonDownMessage(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton: return WM_LBUTTONDOWN;
    case Qt::RightButton: return WM_RBUTTONDOWN;
    case Qt::MiddleButton: return WM_MBUTTONDOWN;
    default: return 0;
    }
}

void mouse(const TranslationContext& context, QEvent* event, Translation& out)
{
    const auto* e = static_cast<QMouseEvent*>(event);
    UINT message = WM_MOUSEMOVE;
    Qt::MouseButtons heldBefore = e->buttons();
    if (event->type() != QEvent::MouseMove) {
        const UINT down = buttonDownMessage(e->button());
        if (down == 0)
            return;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            message = down;
            heldBefore &= ~e->button();
            break;
        case QEvent::MouseButtonRelease:
            message = down + 1;
            heldBefore |= e->button();
            break;
        default: // double click
            message = down + 2;
            heldBefore &= ~e->button();
            break;
        }
    }
    if (heldBefore == Qt::NoButton) {
        out.add({WM_NCHITTEST, 0, pointParam(e->globalPosition().toPoint()), kSent, false, false});
        out.add({WM_SETCURSOR, context.hwnd, MAKELPARAM(0, static_cast<int>(message)), kSent, false,
                 true});
    }
    out.add({message, keyFlags(e->buttons(), e->modifiers()),
             pointParam(e->position().toPoint() - clientOrigin(context)), kQueued, true, false});
}

void wheel(const TranslationContext&, QEvent* event, Translation& out)
{
    const auto* e = static_cast<QWheelEvent*>(event);
    const int delta = e->angleDelta().y();
    if (delta == 0)
        return;
    const WPARAM flags = keyFlags(e->buttons(), e->modifiers());
    out.add({WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(flags), delta),
             pointParam(e->globalPosition().toPoint()), kQueued, true, false});
}

void contextMenu(const TranslationContext& context, QEvent* event, Translation& out)
{
    const auto* e = static_cast<QContextMenuEvent*>(event);
    const LPARAM where = e->reason() == QContextMenuEvent::Keyboard ? MAKELPARAM(-1, -1)
                                                                     : pointParam(e->globalPos());
    out.add({WM_CONTEXTMENU, context.hwnd, where, kSent, true, false});
}

void key(const TranslationContext&, QEvent* event, Translation& out)
{
    const auto* e = static_cast<QKeyEvent*>(event);
    const bool up = event->type() == QEvent::KeyRelease;
    UINT message = up ? WM_KEYUP : WM_KEYDOWN;
    if (isSystemKey(*e))
        message = up ? WM_SYSKEYUP : WM_SYSKEYDOWN;
    out.add({message, virtualKeyOf(*e), keyDataOf(*e, up), kQueued, true, false});
}

void focus(const TranslationContext& context, QEvent* event, Translation& out)
{
    const UINT message = event->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS;
    out.add({message, context.otherFocus, 0, kSent, true, false});
}

void activation(const TranslationContext& context, QEvent* event, Translation& out)
{
    if (!context.widget->isWindow())
        return;
    const bool active = event->type() == QEvent::WindowActivate;
    out.add({WM_NCACTIVATE, active ? 1u : 0u, 0, kSent, false, false});
    out.add({WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0, kSent, true, false});
}

void paint(const TranslationContext& context, QEvent* event, Translation& out)
{
    QRegion children;
    for (const QObject* child : context.widget->children()) {
        if (!child->isWidgetType())
            continue;
        const auto* widget = static_cast<const QWidget*>(child);
        if (!widget->isWindow() && widget->isVisible())
            children += widget->geometry();
    }
    if ((static_cast<QPaintEvent*>(event)->region() - children).isEmpty())
        return;
    out.add({WM_ERASEBKGND, 0, 0, kSent, false, false});
    out.add({WM_PAINT, 0, 0, kQueued, true, false});
    if (!context.nonClient.isNull())
        out.add({WM_NCPAINT, 1, 0, kSent, false, false});
}

void resize(const TranslationContext& context, QEvent* event, Translation& out)
{
    const auto* e = static_cast<QResizeEvent*>(event);
    WPARAM kind = SIZE_RESTORED;
    if (context.widget->isMinimized())
        kind = SIZE_MINIMIZED;
    else if (context.widget->isMaximized())
        kind = SIZE_MAXIMIZED;
    const QMargins& frame = context.nonClient;
    out.add({WM_SIZE, kind,
             MAKELPARAM(e->size().width() - frame.left() - frame.right(),
                        e->size().height() - frame.top() - frame.bottom()),
             kSent, true, false});
}

void move(const TranslationContext& context, QEvent* event, Translation& out)
{
    const auto* e = static_cast<QMoveEvent*>(event);
    out.add({WM_MOVE, 0, pointParam(e->pos() + clientOrigin(context)), kSent, true, false});
}

void visibility(const TranslationContext& context, QEvent* event, Translation& out)
{
    if (!context.widget->isWindow())
        return;
    out.add({WM_SHOWWINDOW, event->type() == QEvent::Show ? 1u : 0u, 0, kSent, true, false});
}

void systemColours(const TranslationContext& context, QEvent*, Translation& out)
{
    // The application palette stands for the system colours.
    if (context.widget->isWindow())
        out.add({WM_SYSCOLORCHANGE, 0, 0, kSent, true, false});
}

void close(const TranslationContext&, QEvent* event, Translation& out)
{
    if (event->spontaneous())
        out.add({WM_SYSCOMMAND, SC_CLOSE, pointParam(QCursor::pos()), kSent, true, false});
    else
        out.add({WM_CLOSE, 0, 0, kSent, true, false});
}

using Translator = void (*)(const TranslationContext&, QEvent*, Translation&);

struct Row {
    QEvent::Type event;
    Translator translate;
};

constexpr Row kTable[] = {
    {QEvent::MouseMove, mouse},
    {QEvent::MouseButtonPress, mouse},
    {QEvent::MouseButtonRelease, mouse},
    {QEvent::MouseButtonDblClick, mouse},
    {QEvent::Wheel, wheel},
    {QEvent::ContextMenu, contextMenu},
    {QEvent::KeyPress, key},
    {QEvent::KeyRelease, key},
    {QEvent::FocusIn, focus},
    {QEvent::FocusOut, focus},
    {QEvent::WindowActivate, activation},
    {QEvent::WindowDeactivate, activation},
    {QEvent::Paint, paint},
    {QEvent::Resize, resize},
    {QEvent::Move, move},
    {QEvent::Show, visibility},
    {QEvent::Hide, visibility},
    {QEvent::ApplicationPaletteChange, systemColours},
    {QEvent::Close, close},
};

} // namespace

Translation translateEvent(const TranslationContext& context, QEvent* event)
{
    Translation translation;
    for (const Row& row : kTable) {
        if (row.event == event->type()) {
            row.translate(context, event, translation);
            break;
        }
    }
    return translation;
}

} // namespace velmora
