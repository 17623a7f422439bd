/*
 * Turns the Qt events of watched widgets into window messages and runs the window procedures for
 * them, and for messages that the program sends or posts. Each message passes through dispatch(),
 * which pushes a frame with the window, the message and the Qt event it carries, then calls the
 * procedure. If default handling is reached, runOwnHandling() finds that frame on top of the stack
 * and gives the event to the widget; the frame then tells eventFilter() whether this happened.
 * Procedures may destroy windows or send further messages, so windows are looked up by handle and
 * frames reached by index.
 */
#include "platform/win/MessageDispatcher.h"

#include "platform/win/HookChain.h"
#include "platform/win/MenuWindows.h"
#include "platform/win/MessageTable.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/ParentNotifier.h"
#include "platform/win/WinStructs.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace velmora {

namespace {

// Holds one posted message while it waits in Qt's event queue, which owns the object and deletes
// it after delivery.
class PostedMessage final : public QEvent {
public:
    PostedMessage(int type, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(static_cast<QEvent::Type>(type)), hwnd(hwnd), message(message), wParam(wParam),
          lParam(lParam)
    {
    }

    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

} // namespace

MessageDispatcher& MessageDispatcher::instance()
{
    // Never deleted: widgets may outlive the application object at exit.
    static MessageDispatcher* dispatcher = new MessageDispatcher;
    return *dispatcher;
}

// The application object must exist before the first instance() call, since its signal is
// connected here. focus_ is seeded by hand because focusChanged reports later changes only.
MessageDispatcher::MessageDispatcher() : postedType_(QEvent::registerEventType())
{
    focus_ = QApplication::focusWidget();
    ParentNotifier::install();
    MenuWindows::install();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focus_ = now; });
}

void MessageDispatcher::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, &MessageDispatcher::onDestroyed);
}

LRESULT MessageDispatcher::send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return dispatch(hwnd, message, wParam, lParam, nullptr, true, 1, nullptr);
}

// The window is checked twice: here, to report failure to the caller, and again in dispatch() on
// delivery, because it may be destroyed while the message is queued.
bool MessageDispatcher::post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!WindowRegistry::instance().find(hwnd))
        return false;
    QCoreApplication::postEvent(this, new PostedMessage(postedType_, hwnd, message, wParam, lParam));
    return true;
}

// Returns 0 without calling a procedure when the window is gone. The outcome is then left as the
// caller set it, so a carried event counts as not delivered.
LRESULT MessageDispatcher::dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    QEvent* event, bool hooked, WPARAM sentByThread,
                                    Outcome* outcome)
{
    WindowRegistry& registry = WindowRegistry::instance();
    const WindowRecord* record = registry.find(hwnd);
    if (!record)
        return 0;
    if (hooked) {
        HookChain& hooks = HookChain::instance();
        if (hooks.has(WH_CALLWNDPROC)) {
            CWPSTRUCT call{lParam, wParam, message, hwnd};
            hooks.callFirst(WH_CALLWNDPROC, HC_ACTION, sentByThread,
                            reinterpret_cast<LPARAM>(&call));
            record = registry.find(hwnd); // the hook may have destroyed it
            if (!record)
                return 0;
        }
    }
    // Copied out of the record, which may be removed while the procedure runs.
    const WNDPROC procedure = record->procedure;

    frames_.push_back(Frame{hwnd, message, event, false, false});
    // An index, not a reference: a nested dispatch pushes onto the same vector and may move its
    // storage. Nested frames are popped before their call returns, so this one is last again
    // afterwards.
    const size_t index = frames_.size() - 1;
    struct Pop {
        std::vector<Frame>& frames;
        ~Pop() { frames.pop_back(); }
    } pop{frames_};
    const LRESULT result = CallWindowProcA(procedure, hwnd, message, wParam, lParam);
    if (outcome) {
        outcome->delivered = frames_[index].delivered;
        outcome->consumed = frames_[index].consumed;
    }
    return result;
}

// Only the innermost frame counts. A message sent from inside a procedure has a frame of its own
// without an event, so it cannot set off the event of the outer message.
bool MessageDispatcher::runOwnHandling(HWND hwnd, UINT message)
{
    if (frames_.empty())
        return false;
    const size_t index = frames_.size() - 1;
    Frame& frame = frames_[index];
    if (frame.hwnd != hwnd || frame.message != message || !frame.event || frame.delivered)
        return false;
    // Set before the event runs, so that a procedure passing the same message on twice does not
    // handle the event twice.
    frame.delivered = true;
    QEvent* event = frame.event;
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    if (QObject* widget = record ? record->widget : nullptr) {
        const bool consumed = widget->event(event); // past the filters: they have run already
        frames_[index].consumed = consumed;
    }
    return true;
}

void MessageDispatcher::sendClose(HWND hwnd)
{
    if (frames_.empty()) {
        send(hwnd, WM_CLOSE, 0, 0);
        return;
    }
    const size_t index = frames_.size() - 1;
    Frame& frame = frames_[index];
    if (frame.hwnd != hwnd || frame.message != WM_SYSCOMMAND || !frame.event || frame.delivered) {
        send(hwnd, WM_CLOSE, 0, 0);
        return;
    }
    // The event moves from the WM_SYSCOMMAND frame to the WM_CLOSE frame. What became of it there
    // is copied back, so a WM_CLOSE that the procedure keeps to itself leaves the event
    // undelivered and eventFilter() refuses the close.
    QEvent* event = frame.event;
    frame.delivered = true;
    Outcome outcome;
    dispatch(hwnd, WM_CLOSE, 0, 0, event, true, 0, &outcome);
    frames_[index].delivered = outcome.delivered;
    frames_[index].consumed = outcome.consumed;
}

// The close event raised here passes eventFilter() untranslated; otherwise it would become another
// WM_CLOSE. The earlier value is put back so that nested calls work.
void MessageDispatcher::closeQuietly(QWidget* widget)
{
    QWidget* const previous = quietClose_;
    quietClose_ = widget;
    widget->close();
    quietClose_ = previous;
}

bool MessageDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    WindowRegistry& registry = WindowRegistry::instance();
    const WindowRecord* record = registry.findWidget(watched);
    if (!record || record->destroying || !record->widget)
        return false;
    // With the class's own procedure in place and no hook to inform, Qt handles the event
    // directly.
    if (record->procedure == record->classProcedure && !HookChain::instance().has(WH_CALLWNDPROC))
        return false;
    if (watched == quietClose_ && event->type() == QEvent::Close)
        return false;
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // Keys go to the focus window only; Qt hands the ones it leaves alone to the parents.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && focus != watched && record->widget->isAncestorOf(focus))
            return false;
    }

    TranslationContext context;
    context.hwnd = record->handle;
    context.widget = record->widget;
    context.nonClient = record->nonClient;
    // Qt emits focusChanged after the focus events, so during FocusIn focus_ still names the
    // widget that lost the focus, while during FocusOut focusWidget() already names the one
    // gaining it.
    if (event->type() == QEvent::FocusIn)
        context.otherFocus = focus_ && focus_ != record->widget ? hwndOf(focus_) : 0;
    else if (event->type() == QEvent::FocusOut)
        context.otherFocus = QApplication::focusWidget() ? hwndOf(QApplication::focusWidget()) : 0;
    const Translation translation = translateEvent(context, event);
    if (translation.count == 0)
        return false;

    // The record may go away while the messages run; only the handle is used from here on.
    const HWND hwnd = context.hwnd;
    LRESULT previous = 0;
    Outcome outcome;
    for (int i = 0; i < translation.count; ++i) {
        const TranslatedMessage& m = translation.messages[static_cast<size_t>(i)];
        LPARAM lParam = m.lParam;
        // WM_SETCURSOR takes the result of the WM_NCHITTEST before it as its low word: a result of
        // 1 with WM_MOUSEMOVE (0x0200) in the high word gives 0x02000001.
        if (m.hitTestLow)
            lParam = MAKELPARAM(LOWORD(static_cast<uintptr_t>(previous)),
                                HIWORD(static_cast<uintptr_t>(lParam)));
        previous = dispatch(hwnd, m.message, m.wParam, lParam, m.carriesEvent ? event : nullptr,
                            m.sent, 0, m.carriesEvent ? &outcome : nullptr);
    }
    if (!outcome.delivered) {
        // A procedure answered the message itself: the window never sees the event.
        if (event->type() == QEvent::Close)
            event->ignore();
        else
            event->accept();
    }
    // True even when the widget handled the event, since runOwnHandling() has already run it and
    // Qt would otherwise deliver it a second time.
    return true;
}

void MessageDispatcher::customEvent(QEvent* event)
{
    if (event->type() != postedType_)
        return;
    const auto* posted = static_cast<PostedMessage*>(event);
    dispatch(posted->hwnd, posted->message, posted->wParam, posted->lParam, nullptr, false, 0,
             nullptr);
}

void MessageDispatcher::onDestroyed(QObject* object)
{
    // Emitted from the QWidget destructor before the children go, so the children are whole.
    WindowRegistry& registry = WindowRegistry::instance();
    const WindowRecord* record = registry.findWidget(object);
    if (!record)
        return;
    // A destroyTree() call is already under way for this window and works by handle, so the
    // destroy messages must not be started again.
    if (record->destroying) {
        registry.forgetWidget(object);
        return;
    }
    const HWND hwnd = record->handle;
    destroyTree(hwnd);
    registry.forgetWidget(object); // in case a procedure kept the handle alive meanwhile
}

void MessageDispatcher::destroyTree(HWND root)
{
    WindowRegistry& registry = WindowRegistry::instance();
    WindowRecord* record = registry.find(root);
    // Also ends a nested call, as when a procedure destroys its window again during WM_DESTROY.
    if (!record || record->destroying)
        return;
    std::vector<HWND> parentsFirst;
    std::vector<HWND> childrenFirst;
    if (record->widget) {
        collect(record->widget, parentsFirst, childrenFirst);
    } else {
        parentsFirst.push_back(root);
        childrenFirst.push_back(root);
    }
    // All windows are marked before the first message goes out, so that no procedure can start a
    // second destruction of one of them and their Qt events are no longer translated.
    for (const HWND hwnd : parentsFirst)
        registry.find(hwnd)->destroying = true;
    for (const HWND hwnd : parentsFirst)
        send(hwnd, WM_DESTROY, 0, 0);
    // For a window A with children B and C, WM_DESTROY goes to A, B, C and WM_NCDESTROY to B, C,
    // A.
    for (const HWND hwnd : childrenFirst) {
        send(hwnd, WM_NCDESTROY, 0, 0);
        unregister(hwnd);
    }
}

// One walk fills both lists, adding a handle before its children to one and after them to the
// other. Widgets without a record are left out, but their children are still searched.
void MessageDispatcher::collect(QWidget* widget, std::vector<HWND>& parentsFirst,
                                std::vector<HWND>& childrenFirst)
{
    const WindowRecord* record = WindowRegistry::instance().findWidget(widget);
    const bool counted = record && !record->destroying;
    if (counted)
        parentsFirst.push_back(record->handle);
    for (QObject* child : widget->children()) {
        if (child->isWidgetType())
            collect(static_cast<QWidget*>(child), parentsFirst, childrenFirst);
    }
    if (counted)
        childrenFirst.push_back(record->handle);
}

void MessageDispatcher::unregister(HWND hwnd)
{
    WindowRegistry& registry = WindowRegistry::instance();
    const WindowRecord* record = registry.find(hwnd);
    if (!record)
        return;
    // The widget may live on after its handle, so its events and its destruction must stop
    // arriving here.
    if (QWidget* widget = record->widget) {
        widget->removeEventFilter(this);
        disconnect(widget, &QObject::destroyed, this, &MessageDispatcher::onDestroyed);
    }
    registry.remove(hwnd);
}

} // namespace velmora
