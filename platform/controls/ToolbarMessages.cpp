/*
 * Answers the messages sent to a toolbar window's handle from the state of the ToolbarWindow
 * behind it. toolbarProc turns the handle into the widget, passes queries with parameters to a
 * helper for each, and leaves what it does not finish to DefWindowProcA. Parameters that carry
 * addresses are used as pointers directly, so they must point to live memory of the sender. Font
 * handles are shared state: one per window, kept in a map between messages.
 */
#include "platform/controls/ToolbarMessages.h"

#include "platform/controls/ImageListCalls.h"
#include "platform/controls/ToolbarWindow.h"
#include "platform/controls/WindowPainting.h"
#include "platform/gdi/LogicalFont.h"
#include "platform/gdi/Objects.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/WindowHandles.h"

#include <QByteArray>
#include <cstring>
#include <map>

namespace velmora {

namespace {

// The font is a copy of what the handle was made from; comparing it with the window's present font
// shows whether the handle is out of date.
struct WindowFont {
    QFont font;
    gdi::HFONT handle;
};

// The font handle each toolbar window has handed out, made again when its font changes.
std::map<HWND, WindowFont>& windowFonts()
{
    static std::map<HWND, WindowFont> fonts;
    return fonts;
}

void forgetFont(HWND hwnd)
{
    const auto found = windowFonts().find(hwnd);
    if (found == windowFonts().end())
        return;
    // The handle is stored in the entry, so it is deleted before the entry is erased.
    gdi::DeleteObject(found->second.handle);
    windowFonts().erase(found);
}

// Repeated calls return the same handle while the font is unchanged. The handle stays owned by the
// map: the receiver must not delete it, and it dies at the first request after a font change.
LRESULT fontOf(HWND hwnd, const ToolbarWindow& window)
{
    const auto found = windowFonts().find(hwnd);
    if (found != windowFonts().end() && found->second.font == window.font())
        return static_cast<LRESULT>(found->second.handle.value);
    // The old entry has to go first, because emplace leaves an existing key as it is and the new
    // handle would not be stored.
    forgetFont(hwnd);
    const gdi::HFONT handle = gdi::CreateFontIndirectA(gdi::LogicalFont::logFontOf(window.font()));
    windowFonts().emplace(hwnd, WindowFont{window.font(), handle});
    return static_cast<LRESULT>(handle.value);
}

LRESULT buttonInfo(const ToolbarWindow& window, WPARAM wParam, LPARAM lParam)
{
    auto* info = reinterpret_cast<TBBUTTONINFOA*>(lParam);
    if (!info)
        return -1;
    // With TBIF_BYINDEX wParam is a position counted from 0, otherwise a command identifier. The
    // range check below covers both, including a negative result for an unknown command.
    const int index = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wParam)
                                                    : window.commandToIndex(static_cast<int>(wParam));
    if (index < 0 || index >= window.buttonCount())
        return -1;
    const ToolbarButton& b = window.buttonInfo(index);
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = b.command;
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = b.image;
    if (info->dwMask & TBIF_STATE)
        info->fsState = b.state;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = b.style;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = static_cast<ULONG_PTR>(b.lParam);
    if (info->dwMask & TBIF_SIZE)
        info->cx = static_cast<WORD>(b.rect.width());
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
        // One byte is kept for the terminator, and cchText counts UTF-8 bytes: with cchText 5,
        // "Toolbar" is stored as "Tool" and a zero.
        const QByteArray text = b.caption.toUtf8().left(info->cchText - 1);
        std::memcpy(info->pszText, text.constData(), static_cast<size_t>(text.size()));
        info->pszText[text.size()] = '\0';
    }
    return index;
}

LRESULT itemRect(const ToolbarWindow& window, WPARAM wParam, LPARAM lParam)
{
    auto* rect = reinterpret_cast<RECT*>(lParam);
    const int index = static_cast<int>(wParam);
    if (!rect || index < 0 || index >= window.buttonCount())
        return 0;
    // RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
    // itself. Left 10 and width 23 must give 33, not 32, hence the sums.
    const QRect r = window.itemRect(index);
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return 1;
}

LRESULT buttonText(const ToolbarWindow& window, WPARAM wParam, LPARAM lParam)
{
    const int index = window.commandToIndex(static_cast<int>(wParam));
    if (index < 0)
        return -1;
    const QByteArray text = window.buttonInfo(index).caption.toUtf8();
    // No buffer size comes with this message, so the buffer must hold the whole caption and its
    // terminator. A null buffer just asks for the length: "Open" gives 4, so 5 bytes are needed.
    if (auto* buffer = reinterpret_cast<char*>(lParam); buffer && !text.isEmpty()) {
        std::memcpy(buffer, text.constData(), static_cast<size_t>(text.size()));
        buffer[text.size()] = '\0';
    }
    return text.size();
}

LRESULT toolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast gives null when the handle has no widget or one of another class; such a window
    // gets default handling only.
    auto* window = qobject_cast<ToolbarWindow*>(widgetOf(hwnd));
    if (!window)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case TB_BUTTONCOUNT:
        return window->buttonCount();
    case TB_GETSTYLE:
        return static_cast<LRESULT>(window->toolbarStyle());
    case TB_SETSTYLE:
        window->setToolbarStyle(static_cast<uint32_t>(lParam));
        return 0;
    case TB_GETBUTTONINFOA:
        return buttonInfo(*window, wParam, lParam);
    case TB_GETITEMRECT:
        return itemRect(*window, wParam, lParam);
    case TB_GETBUTTONTEXTA:
        return buttonText(*window, wParam, lParam);
    case TB_GETIMAGELIST:
        return static_cast<LRESULT>(imageListHandle(window->imageList()));
    case TB_GETHOTIMAGELIST:
        return static_cast<LRESULT>(imageListHandle(window->hotImageList()));
    case TB_GETDISABLEDIMAGELIST:
        return static_cast<LRESULT>(imageListHandle(window->disabledImageList()));
    case TBM_GETCHANGECOUNT:
        return static_cast<LRESULT>(window->changeCount());
    case WM_GETFONT:
        return fontOf(hwnd, *window);
    case WM_PAINT:
        // Already painted in front of us: the update region is empty for the toolbar itself.
        if (takeValidatedPaint(hwnd))
            return 0;
        break;
    case WM_NCDESTROY:
        forgetFont(hwnd);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

WNDPROC toolbarClassProcedure()
{
    // Being static, the object outlives the call, so the returned pointer stays usable and is the
    // same on each call.
    static FunctionProcedure procedure{&toolbarProc};
    return &procedure;
}

} // namespace velmora
