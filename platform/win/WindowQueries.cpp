/*
 * Answers questions about focus, cursor, geometry and visibility, and searches windows by class
 * and title. Handles are turned into widgets or records, Qt supplies the answer, and widgets that
 * are found go back through hwndOf, which gives a handle to one that had none. Client coordinates
 * start inside the frame kept in the record's nonClient margins, so the conversions add or
 * subtract that offset. FindWindowExA walks the list from candidates and tests each entry with
 * matches.
 */
#include "platform/win/WindowQueries.h"

#include "platform/win/WindowClass.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowRegistry.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace velmora {

namespace {

QPoint clientOrigin(HWND hwnd)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    return record ? QPoint(record->nonClient.left(), record->nonClient.top()) : QPoint();
}

QList<QWidget*> candidates(HWND parent)
{
    if (parent == 0 || parent == GetDesktopWindow()) {
        // Shown windows lie above hidden ones: a menu on screen is found before the menus that
        // have closed (Qt keeps their windows).
        QList<QWidget*> windows = QApplication::topLevelWidgets();
        // The stable form keeps Qt's order within the shown and the hidden group, so a search
        // continued with childAfter meets the windows in a steady order.
        std::stable_partition(windows.begin(), windows.end(), [](const QWidget* w) { return w->isVisible(); });
        return windows;
    }
    QList<QWidget*> children;
    if (QWidget* widget = widgetOf(parent)) {
        for (QObject* child : widget->children()) {
            // A dialog or popup can have a QWidget parent and still be a window of its own; it
            // belongs to the top-level list, not here.
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
                children.append(static_cast<QWidget*>(child));
        }
    }
    return children;
}

bool matches(const QWidget* widget, const char* className, const char* windowName)
{
    // The class is compared without regard to case, while the title must match exactly.
    if (className && windowClassName(widget).compare(className, Qt::CaseInsensitive) != 0)
        return false;
    return !windowName || widget->windowTitle().toLatin1() == windowName;
}

} // namespace

HWND GetFocus()
{
    return hwndOf(QApplication::focusWidget());
}

HWND WindowFromPoint(POINT point)
{
    return hwndOf(QApplication::widgetAt(point.x, point.y));
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return 0;
    const QPoint position = QCursor::pos();
    *point = POINT{position.x(), position.y()};
    return 1;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    const QWidget* widget = widgetOf(hwnd);
    if (!point || !widget)
        return 0;
    // The frame offset is added in widget coordinates, before mapping: with a frame of 2 on the
    // left and top, client (0, 0) is widget (2, 2). ScreenToClient undoes the steps in reverse
    // order.
    const QPoint screen = widget->mapToGlobal(QPoint(point->x, point->y) + clientOrigin(hwnd));
    *point = POINT{screen.x(), screen.y()};
    return 1;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    const QWidget* widget = widgetOf(hwnd);
    if (!point || !widget)
        return 0;
    const QPoint client = widget->mapFromGlobal(QPoint(point->x, point->y)) - clientOrigin(hwnd);
    *point = POINT{client.x(), client.y()};
    return 1;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!rect)
        return 0;
    QRect area;
    if (hwnd == GetDesktopWindow()) {
        // Without a primary screen the area stays empty and the call still succeeds, with a
        // rectangle of zeros.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->virtualGeometry();
    } else if (const QWidget* widget = widgetOf(hwnd)) {
        // For a top-level window this includes the frame drawn by the window manager; a child has
        // none, so its own origin and size are enough.
        area = widget->isWindow() ? widget->frameGeometry()
                                  : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    } else {
        return 0;
    }
    *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    return 1;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    if (!rect || !record || !record->widget)
        return 0;
    // Margins wider than the widget give a negative size, which is raised to 0 below. With margins
    // of 2 on both sides, a width of 100 gives 96 and a width of 3 gives -1, so 0.
    const QSize size = record->widget->size().shrunkBy(record->nonClient);
    *rect = RECT{0, 0, std::max(size.width(), 0), std::max(size.height(), 0)};
    return 1;
}

BOOL IsWindowVisible(HWND hwnd)
{
    const QWidget* widget = widgetOf(hwnd);
    return widget && widget->isVisible() ? 1 : 0;
}

HWND FindWindowExA(HWND parent, HWND childAfter, const char* className, const char* windowName)
{
    const QList<QWidget*> widgets = candidates(parent);
    qsizetype start = 0;
    if (childAfter) {
        QWidget* after = widgetOf(childAfter);
        // For a widget at index 2 the search starts at 3. One that is not in the list gives -1 + 1
        // = 0, which the next test turns into "not found" instead of a search from the top. A dead
        // handle starts at the end and finds nothing.
        start = after ? widgets.indexOf(after) + 1 : widgets.size();
        if (start == 0)
            return 0;
    }
    for (qsizetype i = start; i < widgets.size(); ++i) {
        if (matches(widgets[i], className, windowName))
            return hwndOf(widgets[i]);
    }
    return 0;
}

HWND FindWindowA(const char* className, const char* windowName)
{
    return FindWindowExA(0, 0, className, windowName);
}

} // namespace velmora
