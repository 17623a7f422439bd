#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/WindowProcedure.h"

#include <QByteArray>

class QWidget;

namespace velmora {

// The handle of a widget, given to it on first use; a widget handled this way counts as having
// existed all along (no WM_CREATE). 0 for no widget.
HWND hwndOf(QWidget* widget);
// The widget of a live handle; null for the desktop, a dead handle or 0.
QWidget* widgetOf(HWND hwnd);

// Makes a freshly built widget a window of the class: its handle, styles and class procedure
// (null: the default procedure), then WM_CREATE with a CREATESTRUCT. Returns 0 when the widget
// already has a handle, and also when WM_CREATE answers -1: the new handle is then destroyed
// again (WM_DESTROY, WM_NCDESTROY) and the widget is left to its owner.
HWND createWindowHandle(QWidget* widget, const QByteArray& className, DWORD style, DWORD exStyle,
                        WNDPROC classProcedure = nullptr);

// True from the handle's creation until its WM_NCDESTROY has been handled.
BOOL IsWindow(HWND hwnd);
// WM_DESTROY and WM_NCDESTROY to the window and its children while they are whole; then the
// widget (built with new) is hidden and deleted once control returns to the event loop. A widget
// deleted directly gets the same messages from its destructor.
BOOL DestroyWindow(HWND hwnd);
HWND GetDesktopWindow();
// The parent of a child window, the owner of a top-level one, or 0.
HWND GetParent(HWND hwnd);

DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
// Every window belongs to the user-interface thread of this process.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

} // namespace velmora
