/*
 * Implements sending, posting, default handling and registration of window messages. SendMessageA
 * and PostMessageA hand over to the one MessageDispatcher, while CallWindowProcA calls a given
 * procedure directly. A chain of such calls ends in DefWindowProcA, which first offers the message
 * to the window's own Qt handling and uses the fixed defaults only if that did not run.
 */
#include "platform/win/Messaging.h"

#include "platform/win/MessageDispatcher.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/WinStructs.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowLongs.h"
#include "platform/win/WindowQueries.h"

#include <QByteArray>
#include <QHash>

namespace velmora {

namespace {

// The frame that a pop-up's border styles take from it: a dialog frame of 3 pixels, or a
// one-pixel border. The window system frames the other top-level windows outside them.
int defaultFrame(HWND hwnd)
{
    const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (!(style & WS_POPUP))
        return 0;
    // Tested before WS_BORDER, so a pop-up with both styles gets 3 pixels, not 4.
    if (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE)) & WS_EX_DLGMODALFRAME)
        return 3;
    return (style & WS_BORDER) ? 1 : 0;
}

void shrink(RECT& rect, int by)
{
    // With by = 3, the rectangle (0, 0, 100, 50) becomes (3, 3, 97, 47): 6 pixels less each way.
    rect = RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by};
}

} // namespace

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MessageDispatcher::instance().send(hwnd, message, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MessageDispatcher::instance().post(hwnd, message, wParam, lParam) ? 1 : 0;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return procedure ? procedure->windowProc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageDispatcher& dispatcher = MessageDispatcher::instance();
    switch (message) {
    case WM_SYSCOMMAND:
        // The low four bits are masked off, so 0xF063 still counts as SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            dispatcher.sendClose(hwnd);
        return 0;
    case WM_CLOSE:
        // The widget is closed here only when no Qt handling ran for this message; otherwise one
        // request would be handled twice.
        if (!dispatcher.runOwnHandling(hwnd, message)) {
            if (QWidget* widget = widgetOf(hwnd))
                dispatcher.closeQuietly(widget);
        }
        return 0;
    default:
        break;
    }
    // Has to come before the defaults: a message that carries a Qt event ends here with 0.
    if (dispatcher.runOwnHandling(hwnd, message))
        return 0;
    switch (message) {
    case WM_NCHITTEST: {
        RECT rect;
        if (!GetWindowRect(hwnd, &rect))
            return HTNOWHERE;
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        // Right and bottom are exclusive: with left 10 and right 110, x = 109 is inside and 110 is
        // not.
        const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
        return inside ? HTCLIENT : HTNOWHERE;
    }
    case WM_NCCALCSIZE: {
        if (!lParam)
            return 0;
        const int frame = defaultFrame(hwnd);
        // A non-zero wParam means that lParam points to the larger record, otherwise to a bare
        // RECT; either is changed in place.
        if (wParam)
            shrink(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0], frame);
        else
            shrink(*reinterpret_cast<RECT*>(lParam), frame);
        return 0;
    }
    case WM_ERASEBKGND:
        // Given a context, there is nothing to erase with: no window here has a class brush, its
        // own painting draws its background. The notice before painting, without one, says done.
        return wParam ? 0 : 1;
    case WM_NCACTIVATE:
        return 1;
    default:
        return 0;
    }
}

UINT RegisterWindowMessageA(const char* name)
{
    static QHash<QByteArray, UINT> registered;
    if (!name || !*name)
        return 0;
    const QByteArray key = QByteArray(name).toLower();
    const auto it = registered.constFind(key);
    if (it != registered.constEnd())
        return it.value();
    // Entries are never removed, so the size gives the next free number: the first name gets
    // 0xC000, the third 0xC002.
    const UINT number = kFirstRegisteredMessage + static_cast<UINT>(registered.size());
    registered.insert(key, number);
    return number;
}

} // namespace velmora
