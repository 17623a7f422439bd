/*
 * Changes a window's geometry, stacking and visibility, and repaints it. SetWindowPos gathers the
 * request in one WINDOWPOS, lets the procedure edit it, has calculateFrame settle the frame when
 * needed, applies the outcome to the widget and then reports it. The messages sent before the
 * widget is touched can end the window, so the record is looked up again after them. MoveWindow
 * forwards to SetWindowPos, while RedrawWindow works on the widget directly.
 */
#include "platform/win/WindowPlacement.h"

#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WinStructs.h"
#include "platform/win/WindowRegistry.h"

#include <QWidget>

namespace velmora {

namespace {

// The right and bottom edges of a RECT lie one past the last pixel, unlike QRect::right(). A QRect
// at x 10 with width 100 gives right 110, where QRect::right() is 109.
RECT toRect(const QRect& r)
{
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// What WM_NCCALCSIZE makes of the window: its frame around the client area.
void calculateFrame(HWND hwnd, const QRect& newRect, const QRect& oldRect, WINDOWPOS* position)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    NCCALCSIZE_PARAMS params;
    // Going in, the three rectangles are the new window, the old window and the old client area.
    // The procedure answers by shrinking the first one to the new client area.
    params.rgrc[0] = toRect(newRect);
    params.rgrc[1] = toRect(oldRect);
    params.rgrc[2] = toRect(oldRect.marginsRemoved(record->nonClient));
    params.lppos = position;
    SendMessageA(hwnd, WM_NCCALCSIZE, 1, reinterpret_cast<LPARAM>(&params));
    WindowRecord* after = WindowRegistry::instance().find(hwnd);
    if (!after)
        return;
    const RECT& client = params.rgrc[0];
    // Each margin is the distance from the window's edge to the client's. For a window at left 10
    // with width 100 and a client from 12 to 108, left is 2 and right is 110 - 108 = 2. A client
    // edge outside the window counts as 0.
    const QMargins frame(std::max(client.left - newRect.left(), 0), std::max(client.top - newRect.top(), 0),
                         std::max(newRect.left() + newRect.width() - client.right, 0),
                         std::max(newRect.top() + newRect.height() - client.bottom, 0));
    if (frame == after->nonClient)
        return;
    after->nonClient = frame;
    if (after->widget)
        after->widget->setContentsMargins(frame);
}

} // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    WindowRegistry& registry = WindowRegistry::instance();
    const WindowRecord* record = registry.find(hwnd);
    if (!record || !record->widget)
        return 0;
    QWidget* widget = record->widget;
    const QRect oldRect(widget->pos(), widget->size());
    WINDOWPOS position{hwnd, insertAfter, x, y, cx, cy, flags};
    // The ignored fields get the current geometry, so the procedure sees real numbers and newRect
    // below is right even for a pure move or resize.
    if (flags & SWP_NOMOVE) {
        position.x = oldRect.x();
        position.y = oldRect.y();
    }
    if (flags & SWP_NOSIZE) {
        position.cx = oldRect.width();
        position.cy = oldRect.height();
    }
    SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
    record = registry.find(hwnd);
    if (!record || !record->widget)
        return 0;
    const QRect newRect(position.x, position.y, position.cx, position.cy);
    if ((position.flags & SWP_FRAMECHANGED) || newRect.size() != oldRect.size())
        calculateFrame(hwnd, newRect, oldRect, &position);
    record = registry.find(hwnd);
    if (!record || !record->widget)
        return 0;

    // From here on position.flags counts, not the flags argument, because the procedure may have
    // changed them.
    if (!(position.flags & SWP_NOMOVE))
        widget->move(position.x, position.y);
    if (!(position.flags & SWP_NOSIZE))
        widget->resize(position.cx, position.cy);
    if (!(position.flags & SWP_NOZORDER)) {
        if (position.hwndInsertAfter == HWND_BOTTOM)
            widget->lower();
        else
            widget->raise();
    }
    if (position.flags & SWP_SHOWWINDOW) {
        // SWP_NOACTIVATE holds for this one show. The old value is restored afterwards, which
        // keeps the attribute on windows that applyWindowStyles made non-activating.
        const bool quiet = widget->testAttribute(Qt::WA_ShowWithoutActivating);
        if (position.flags & SWP_NOACTIVATE)
            widget->setAttribute(Qt::WA_ShowWithoutActivating, true);
        widget->show();
        widget->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    } else if (position.flags & SWP_HIDEWINDOW) {
        widget->hide();
    }
    if ((position.flags & SWP_FRAMECHANGED) && !(position.flags & SWP_NOREDRAW))
        widget->update();
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
    return 1;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW);
    return SetWindowPos(hwnd, 0, x, y, width, height, flags);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, UINT flags)
{
    const WindowRecord* record = WindowRegistry::instance().find(hwnd);
    QWidget* widget = record ? record->widget : nullptr;
    if (!widget)
        return 0;
    if (flags & RDW_INVALIDATE) {
        // The corner points of a QRect are inclusive, hence the - 1, and the client rectangle is
        // shifted by the frame into widget coordinates. With a left frame of 2, a rect from 0 to
        // 10 covers widget columns 2 to 11.
        if (rect)
            widget->update(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1))
                               .translated(record->nonClient.left(), record->nonClient.top()));
        else
            widget->update();
    }
    if (flags & RDW_UPDATENOW)
        widget->repaint();
    return 1;
}

} // namespace velmora
