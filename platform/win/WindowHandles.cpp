/*
 * Gives widgets their window handles and takes them back. hwndOf and createWindowHandle both add a
 * record to WindowRegistry and have MessageDispatcher watch the widget; the first does so silently
 * for a widget it has not met, while the second also names the class, applies the styles and sends
 * WM_CREATE. DestroyWindow ends the handle through the dispatcher before it disposes of the
 * widget. The other lookups go through the registry, with the desktop handle as a special case.
 */
#include "platform/win/WindowHandles.h"

#include "platform/win/MessageDispatcher.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WinStructs.h"
#include "platform/win/WindowClass.h"
#include "platform/win/WindowLongs.h"
#include "platform/win/WindowRegistry.h"

#include <QWidget>
#include <unistd.h>

namespace velmora {

namespace {

FunctionProcedure defaultProcedure{&DefWindowProcA};

DWORD implicitStyle(const QWidget* widget)
{
    if (!widget->isWindow())
        return WS_CHILD;
    const Qt::WindowFlags flags = widget->windowFlags();
    const Qt::WindowType type = widget->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || flags.testFlag(Qt::FramelessWindowHint))
        return WS_POPUP;
    return WS_OVERLAPPEDWINDOW;
}

// Set when the user-interface thread first touches a window.
DWORD& uiThreadId()
{
    static DWORD id = GetCurrentThreadId();
    return id;
}

} // namespace

HWND hwndOf(QWidget* widget)
{
    if (!widget)
        return 0;
    WindowRegistry& registry = WindowRegistry::instance();
    if (const WindowRecord* record = registry.findWidget(widget))
        return record->handle;
    // Called for its side effect: the first call fixes the static id, so the thread must be
    // recorded before the handle is given out.
    uiThreadId();
    WindowRecord& record = registry.add(widget, &defaultProcedure, implicitStyle(widget), 0);
    MessageDispatcher::instance().watch(widget);
    return record.handle;
}

QWidget* widgetOf(HWND hwnd)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    return record ? record->widget : nullptr;
}

HWND createWindowHandle(QWidget* widget, const QByteArray& className, DWORD style, DWORD exStyle,
                        WNDPROC classProcedure)
{
    WindowRegistry& registry = WindowRegistry::instance();
    if (!widget || registry.findWidget(widget))
        return 0;
    uiThreadId();
    // Must come before add, which copies the name from the widget's property into the new record.
    setWindowClassName(widget, className);
    WindowRecord& record = registry.add(widget, classProcedure ? classProcedure : &defaultProcedure,
                                        style, exStyle);
    // Kept by value because a procedure can destroy the window during WM_CREATE, and the record
    // reference would then dangle.
    const HWND hwnd = record.handle;
    MessageDispatcher::instance().watch(widget);
    applyWindowStyles(hwnd);

    const QByteArray title = widget->windowTitle().toLatin1();
    const QRect geometry = widget->geometry();
    CREATESTRUCT create;
    // GetParent goes through hwndOf, so a parent that had no handle receives one here.
    create.hwndParent = GetParent(hwnd);
    create.cx = geometry.width();
    create.cy = geometry.height();
    create.x = geometry.x();
    create.y = geometry.y();
    create.style = static_cast<LONG>(style);
    // Both strings point into local or caller-owned byte arrays, so a procedure must copy them if
    // it needs them after WM_CREATE returns.
    create.lpszName = title.constData();
    create.lpszClass = className.constData();
    create.dwExStyle = exStyle;
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        // The handle goes; the widget stays with whoever built it.
        MessageDispatcher::instance().destroyTree(hwnd);
        return 0;
    }
    return hwnd;
}

BOOL IsWindow(HWND hwnd)
{
    return hwnd == WindowRegistry::kDesktopHandle || WindowRegistry::instance().find(hwnd) ? 1 : 0;
}

BOOL DestroyWindow(HWND hwnd)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    if (!record)
        return 0;
    // Handlers run by destroyTree may delete the widget; the guarded pointer then turns null and
    // the hide and deleteLater are skipped.
    QPointer<QWidget> widget = record->widget;
    MessageDispatcher::instance().destroyTree(hwnd);
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
    return 1;
}

HWND GetDesktopWindow()
{
    return WindowRegistry::kDesktopHandle;
}

HWND GetParent(HWND hwnd)
{
    QWidget* widget = widgetOf(hwnd);
    return widget ? hwndOf(widget->parentWidget()) : 0;
}

DWORD GetCurrentThreadId()
{
    return static_cast<DWORD>(gettid());
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    if (!IsWindow(hwnd))
        return 0;
    if (processId)
        *processId = GetCurrentProcessId();
    return uiThreadId();
}

} // namespace velmora
