#include "menus/MenuWindowTakeover.h"

#include "drawing/cMemDC.h"
#include "menus/MenuWindowSubclassers.h"
#include "platform/controls/WindowPainting.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ScreenInfo.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/win/Messages.h"
#include "platform/win/Styles.h"
#include "platform/win/Version.h"
#include "platform/win/WinStructs.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowLongs.h"
#include "platform/win/WindowPlacement.h"
#include "platform/win/WindowQueries.h"
#include "subclassing/cSubclassingThunk.h"

#include <QVariantList>
#include <algorithm>

namespace velmora {

namespace {

constexpr DWORD kStrippedExStyles = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// A template so that it gives a const iterator for hasFrameImage and a mutable one where entries
// are erased.
template <class Entries>
auto findKey(Entries& entries, const QString& key)
{
    return std::find_if(entries.begin(), entries.end(), [&key](const auto& e) { return e.first == key; });
}

QSize windowSize(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    return {r.right - r.left, r.bottom - r.top};
}

// The saved styles go back on hide only before NT 4.1: later systems give a menu window its
// own styles again each time it is shown.
bool restoresStyles()
{
    OSVERSIONINFOA version;
    if (!GetVersionExA(&version))
        return true;
    const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    // Major and minor are packed into one number: 4.0 gives 1024 and restores, 4.1 gives 1025 and
    // does not.
    return !(nt && version.dwMajorVersion * 256 + version.dwMinorVersion > 1024);
}

// A device context handed over in a message's wParam.
gdi::HDC contextOf(WPARAM wParam)
{
    return gdi::HDC(gdi::HGDIOBJ{static_cast<uint64_t>(wParam)});
}

} // namespace

MenuWindowTakeover::MenuWindowTakeover(MenuWindowOwner& owner, MenuWindowSubclassers& subclassers,
                                       ISubclassingSink& sink)
    : m_owner(owner), m_subclassers(subclassers), m_sink(sink)
{
}

MenuWindowTakeover::~MenuWindowTakeover() = default;

QString MenuWindowTakeover::keyOf(HWND hwnd)
{
    return QLatin1Char('#') + QString::number(hwnd);
}

bool MenuWindowTakeover::hasFrameImage(HWND hwnd) const
{
    return findKey(m_frames, keyOf(hwnd)) != m_frames.end();
}

void MenuWindowTakeover::clearFrames()
{
    m_frames.clear();
}

void MenuWindowTakeover::HookMenuWindow(HWND hwnd)
{
    // Outside a menu loop the window keeps its system look.
    if (!m_owner.inMenuLoop())
        return;
    cSubclassingThunk* thunk = m_subclassers.find(hwnd);
    if (!thunk) {
        thunk = &m_subclassers.add(hwnd);
        // On failure the entry is dropped again, so that the list does not report a window that
        // was never taken over.
        if (!thunk->Subclass(hwnd, m_sink, true)) {
            m_subclassers.remove(hwnd);
            return;
        }
        thunk->AddBeforeMsgs({WM_ERASEBKGND, WM_NCCALCSIZE, WM_NCPAINT, WM_WINDOWPOSCHANGING, WM_PRINT,
                              WM_SHOWWINDOW, WM_DESTROY});
    }
    const auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    // Saved before the bits are stripped below, since release writes these two values back in this
    // order.
    thunk->setTag(QVariantList{style, exStyle});
    SetWindowLongA(hwnd, GWL_EXSTYLE, exStyle & ~kStrippedExStyles);
    SetWindowLongA(hwnd, GWL_STYLE, style & ~WS_BORDER);
    // The class is shared: every menu window of the program loses the system's shadow.
    const DWORD classStyle = GetClassLongA(hwnd, GCL_STYLE);
    if (classStyle & CS_DROPSHADOW)
        SetClassLongA(hwnd, GCL_STYLE, classStyle & ~CS_DROPSHADOW);
    // Changed frame styles take effect only when the frame is recalculated, which SWP_FRAMECHANGED
    // asks for; the other flags leave size, place, order and activation alone.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

cMemDC& MenuWindowTakeover::pvGetMenuFrame(HWND hwnd)
{
    const QString key = keyOf(hwnd);
    const QSize size = windowSize(hwnd);
    if (const auto found = findKey(m_frames, key); found != m_frames.end()) {
        const cMemDC& cached = *found->second;
        if (cached.Width() == size.width() && cached.Height() == size.height())
            return *found->second;
        // Made for another size of the window (its items changed as it showed).
        m_frames.erase(found);
    }
    auto frame = std::make_unique<cMemDC>();
    frame->Init(size.width(), size.height());
    const std::optional<MenuBarJoin> join = m_owner.barJoin(hwnd);
    // Where the screen cannot be read the frame lies over the menu's own background.
    const gdi::HDC screen = gdi::screenCanBeSampled() ? GetWindowDC(GetDesktopWindow()) : gdi::HDC();
    drawMenuFrame(*frame, screen, m_lastPosition.x, m_lastPosition.y, systemColor(kColorMenu), m_owner.frameLook(),
                  join ? &*join : nullptr);
    if (screen)
        ReleaseDC(GetDesktopWindow(), screen);
    return *m_frames.emplace_back(key, std::move(frame)).second;
}

void MenuWindowTakeover::place(HWND hwnd, LPARAM lParam)
{
    auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
    // Without a move, x and y carry no position, and the last one recorded must stay.
    if (!position || (position->flags & SWP_NOMOVE))
        return;
    if (const std::optional<MenuWindowOwner::Selection> selection = m_owner.selection(hwnd)) {
        const int h = windowSize(hwnd).height();
        const RECT& item = selection->item;
        int step;
        if (selection->inBar) {
            // A menu below the bar starts on the item's last row: with an item from 0 to 20, a y
            // of 20 becomes 19. Otherwise it opens upwards and overlaps the item by 4 pixels: a
            // top of 700 and a height of 200 give 504.
            position->y = position->y > item.bottom - 1 ? item.bottom - 1 : item.top - (h - 4);
            step = 5;
        } else {
            const int screenHeight = gdi::GetSystemMetrics(gdi::SM_CYSCREEN);
            // The submenu starts level with its item unless it would reach the screen's bottom: on
            // 768 rows, a top of 700 and a height of 100 give 668.
            position->y = item.top + h < screenHeight ? item.top : screenHeight - h;
            step = 3;
        }
        if (selection->rightJustified)
            position->x += step;
        // A menu too tall for the space starts at the screen's top edge, so its first items stay
        // visible.
        position->y = std::max(position->y, 0);
    }
    m_lastPosition = POINT{position->x, position->y};
}

LRESULT MenuWindowTakeover::release(cSubclassingThunk& thunk, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Runs while the subclasser still exists, since the original procedure is reached through it.
    const LRESULT result = thunk.CallOrigWndProc(uMsg, wParam, lParam).value_or(0);
    if (restoresStyles()) {
        const QVariantList saved = thunk.Tag().toList();
        if (saved.size() == 2) {
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(saved[0].toUInt() | WS_VISIBLE));
            SetWindowLongA(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(saved[1].toUInt()));
        }
    }
    if (const auto found = findKey(m_frames, keyOf(hwnd)); found != m_frames.end())
        m_frames.erase(found);
    // This destroys the thunk passed in, so neither it nor its tag may be used afterwards; the
    // result waits in a local.
    m_subclassers.remove(hwnd);
    return result;
}

void MenuWindowTakeover::Before(bool& bHandled, LRESULT& lReturn, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    cSubclassingThunk* thunk = m_subclassers.find(hwnd);
    if (!thunk)
        return;
    switch (uMsg) {
    case WM_NCCALCSIZE: {
        if (!lParam)
            return;
        // A non-zero wParam means that lParam points to NCCALCSIZE_PARAMS; otherwise it points to
        // a single rectangle.
        RECT& given = wParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : *reinterpret_cast<RECT*>(lParam);
        // Margins of 1 left, 2 top, 4 right and 2 bottom: a window of 100 by 80 at the origin
        // gives 1, 2, 96, 78. The offsets used for erasing and printing depend on the left and top
        // values.
        const RECT client{given.left + 1, given.top + 2, given.right - 4, given.bottom - 2};
        if (wParam) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            params->rgrc[0] = client;
            params->rgrc[2] = client;
        }
        bHandled = true;
        lReturn = 0;
        return;
    }
    case WM_NCPAINT: {
        const QSize size = windowSize(hwnd);
        const gdi::HDC dc = GetWindowDC(hwnd);
        gdi::ExcludeClipRect(dc, 1, 2, size.width() - 6, size.height() - 4);
        pvGetMenuFrame(hwnd).BitBlt(dc, 0, 0);
        ReleaseDC(hwnd, dc);
        bHandled = true;
        lReturn = 0;
        return;
    }
    case WM_ERASEBKGND:
        // This context starts at the client corner, 1 and 2 pixels inside the window, so the image
        // is shifted back to line up with the border.
        pvGetMenuFrame(hwnd).BitBlt(contextOf(wParam), -1, -2);
        bHandled = true;
        lReturn = 1;
        return;
    case WM_PRINT: {
        const gdi::HDC dc = contextOf(wParam);
        pvGetMenuFrame(hwnd).BitBlt(dc, 0, 0);
        POINT origin;
        gdi::GetViewportOrgEx(dc, origin);
        // The print context starts at the window's corner, so the origin moves to the client area
        // while the items print, then returns to its saved place.
        gdi::SetViewportOrgEx(dc, origin.x + 1, origin.y + 2);
        lReturn = thunk->CallOrigWndProc(WM_PRINTCLIENT, wParam, lParam).value_or(0);
        gdi::SetViewportOrgEx(dc, origin.x, origin.y);
        // A null region removes the clipping altogether, so none set while the items printed stays
        // on the caller's context.
        gdi::SelectClipRgn(dc, gdi::HRGN());
        bHandled = true;
        return;
    }
    case WM_WINDOWPOSCHANGING:
        // Left unhandled, so that the original procedure sees the adjusted position.
        place(hwnd, lParam);
        return;
    case WM_SHOWWINDOW:
        // Only hiding releases the window; a non-zero wParam means that it is being shown.
        if (wParam != 0)
            return;
        [[fallthrough]];
    case WM_DESTROY:
        lReturn = release(*thunk, hwnd, uMsg, wParam, lParam);
        bHandled = true;
        return;
    default:
        return;
    }
}

} // namespace velmora
