/*
 * Reads and changes a window's procedure, styles, class style, class name and opacity by its
 * handle. The values are kept in the WindowRecord, except that the visible and disabled bits are
 * taken from the widget on each read and the class style is shared through the class name.
 * SetWindowLongA checks the handle and hands style changes to setStyle, which lets the procedure
 * adjust the value before it is stored and informs it afterwards. The apply helpers turn style
 * bits into Qt flags, for a new window through applyWindowStyles and later when a relevant bit
 * flips.
 */
#include "platform/win/WindowLongs.h"

#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WinStructs.h"
#include "platform/win/WindowClass.h"
#include "platform/win/WindowRegistry.h"

#include <QWidget>
#include <algorithm>
#include <QWindow>

namespace velmora {

namespace {

// The bits whose truth lies in the widget. They are masked out of the stored style on reading and
// of the new style on writing, so the two can't disagree.
constexpr DWORD kLiveStyles = WS_VISIBLE | WS_DISABLED;
constexpr char kDesktopClassName[] = "#32769";

DWORD liveStyle(const WindowRecord& record)
{
    DWORD style = record.style & ~kLiveStyles;
    if (const QWidget* widget = record.widget) {
        // isHidden rather than !isVisible: a child that is itself shown keeps WS_VISIBLE while its
        // parent is hidden. WA_ForceDisabled likewise marks a widget disabled in its own right,
        // not through an ancestor.
        if (!widget->isHidden())
            style |= WS_VISIBLE;
        if (widget->testAttribute(Qt::WA_ForceDisabled))
            style |= WS_DISABLED;
    }
    return style;
}

// A flag of a top-level window, changed without hiding it when it is on screen.
void setWindowFlag(QWidget* widget, Qt::WindowType flag, bool on)
{
    if (widget->windowFlags().testFlag(flag) == on)
        return;
    // This changes only the flags the widget remembers and does not reach the window system, so an
    // existing native window gets the flag separately below. Before the native window exists, the
    // stored flags are enough.
    widget->overrideWindowFlags(widget->windowFlags().setFlag(flag, on));
    if (QWindow* window = widget->windowHandle())
        window->setFlag(flag, on);
}

void applyActivationStyle(QWidget* widget, DWORD style)
{
    if (!widget->isWindow())
        return;
    const bool cannotActivate = (style & WS_CHILD) != 0;
    widget->setAttribute(Qt::WA_ShowWithoutActivating, cannotActivate);
    setWindowFlag(widget, Qt::WindowDoesNotAcceptFocus, cannotActivate);
}

void applyClassStyle(QWidget* widget)
{
    const QByteArray className = windowClassName(widget);
    // An unnamed widget is left alone: its empty class has no style by default, which would
    // otherwise cost it its shadow.
    if (widget->isWindow() && !className.isEmpty())
        setWindowFlag(widget, Qt::NoDropShadowWindowHint, !(classStyle(className) & CS_DROPSHADOW));
}

// The handle must be live, as the first lookup is used unchecked; SetWindowLongA has tested it.
// Returns the style from before the change, with the live bits filled in.
LONG_PTR setStyle(HWND hwnd, int index, DWORD value)
{
    WindowRegistry& registry = WindowRegistry::instance();
    WindowRecord* record = registry.find(hwnd);
    const DWORD old = index == GWL_STYLE ? liveStyle(*record) : record->exStyle;
    STYLESTRUCT change{old, value};
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    // The procedure may have destroyed the window while handling WM_STYLECHANGING, so the earlier
    // pointer can't be used any more.
    record = registry.find(hwnd);
    if (!record)
        return 0;
    // Writing WS_CHILD | WS_VISIBLE over a stored 0 leaves WS_CHILD: the live bit of the new value
    // is dropped, and the record's own live bits stay as they were.
    if (index == GWL_STYLE)
        record->style = (change.styleNew & ~kLiveStyles) | (record->style & kLiveStyles);
    else
        record->exStyle = change.styleNew;
    if (index == GWL_STYLE && ((old ^ record->style) & WS_CHILD) && record->widget)
        applyActivationStyle(record->widget, record->style);
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    return static_cast<LONG_PTR>(old);
}

} // namespace

LONG_PTR GetWindowLongA(HWND hwnd, int index)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    if (!record)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(record->procedure);
    case GWL_STYLE: return static_cast<LONG_PTR>(liveStyle(*record));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(record->exStyle);
    default: return 0;
    }
}

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value)
{
    WindowRecord* record = WindowRegistry::instance().find(hwnd);
    if (!record)
        return 0;
    switch (index) {
    case GWL_WNDPROC: {
        const WNDPROC previous = record->procedure;
        record->procedure = reinterpret_cast<WNDPROC>(value);
        // Tracking is only switched on here; putting the class procedure back does not switch it
        // off.
        if (record->widget && record->procedure != record->classProcedure)
            record->widget->setMouseTracking(true);
        return reinterpret_cast<LONG_PTR>(previous);
    }
    case GWL_STYLE:
    case GWL_EXSTYLE:
        return setStyle(hwnd, index, static_cast<DWORD>(value));
    default:
        return 0;
    }
}

DWORD GetClassLongA(HWND hwnd, int index)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    if (!record || !record->widget || index != GCL_STYLE)
        return 0;
    return classStyle(windowClassName(record->widget));
}

DWORD SetClassLongA(HWND hwnd, int index, LONG_PTR value)
{
    WindowRegistry& registry = WindowRegistry::instance();
    const WindowRecord* record = registry.find(hwnd);
    if (!record || !record->widget || index != GCL_STYLE)
        return 0;
    const QByteArray className = windowClassName(record->widget);
    const DWORD previous = classStyle(className);
    setClassStyle(className, static_cast<DWORD>(value));
    // The XOR leaves the bits that differ, so the walk over all windows runs only when the shadow
    // bit flips, for example from 0 to CS_DROPSHADOW. A change of CS_DBLCLKS alone is just stored.
    if ((previous ^ static_cast<DWORD>(value)) & CS_DROPSHADOW) {
        // handles() returns a copy that lists live records, which is why the lookup below is used
        // unchecked. Nothing done in this loop may remove a record.
        for (const HWND other : registry.handles()) {
            const WindowRecord* each = registry.find(other);
            if (each->widget && windowClassName(each->widget) == className)
                applyClassStyle(each->widget);
        }
    }
    return previous;
}

int GetClassNameA(HWND hwnd, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    static const QByteArray desktop(kDesktopClassName);
    const QByteArray* name = &desktop;
    if (hwnd != WindowRegistry::kDesktopHandle) {
        const WindowRecord* record = WindowRegistry::instance().find(hwnd);
        if (!record || !record->widget)
            return 0;
        name = &record->className;
    }
    // One byte is reserved for the terminator. With size 8, "ToolbarWindow32" (15 bytes) is cut to
    // the 7 bytes "Toolbar" and the zero goes to index 7; "#32768" fits whole and returns 6.
    const int length = std::min(static_cast<int>(name->size()), size - 1);
    std::copy_n(name->constData(), length, buffer);
    buffer[length] = '\0';
    return length;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, DWORD /*colorKey*/, BYTE alpha, DWORD flags)
{
    WindowRecord* record = WindowRegistry::instance().find(hwnd);
    if (!record || !(record->exStyle & WS_EX_LAYERED))
        return 0;
    if (flags & LWA_ALPHA) {
        record->alpha = alpha;
        // Qt takes the opacity as 0.0 to 1.0, so an alpha of 128 becomes about 0.502. A child
        // window has only the value in its record.
        if (record->widget && record->widget->isWindow())
            record->widget->setWindowOpacity(alpha / 255.0);
    }
    return 1;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, DWORD* colorKey, BYTE* alpha, DWORD* flags)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    if (!record || !(record->exStyle & WS_EX_LAYERED))
        return 0;
    if (colorKey)
        *colorKey = 0;
    if (alpha)
        *alpha = record->alpha;
    if (flags)
        *flags = LWA_ALPHA;
    return 1;
}

void applyWindowStyles(HWND hwnd)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    if (!record || !record->widget)
        return;
    applyActivationStyle(record->widget, record->style);
    applyClassStyle(record->widget);
}

} // namespace velmora
