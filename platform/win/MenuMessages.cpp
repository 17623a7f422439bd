#include "platform/win/MenuMessages.h"

#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"

#include <QAction>
#include <QCoreApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace velmora {

namespace {

// State of one owner window's menu use. open counts its showing menus, and trackPopup is kept so
// that the exit message repeats the value of the enter message.
struct MenuLoop {
    bool running = false;
    WPARAM trackPopup = 0;
    int open = 0;
    HMENU selectedMenu = 0;
    QPointer<QAction> selectedItem;
};

QHash<HWND, MenuLoop>& loops()
{
    static QHash<HWND, MenuLoop> table;
    return table;
}

// The menu bar that the menu opens from, null for a menu opened on its own (one hidden in the
// bar among them, or a bar's menu shown where the user right-clicked) or from a menu.
QMenuBar* barOf(QMenu* menu)
{
    for (QObject* object : menu->menuAction()->associatedObjects()) {
        auto* bar = qobject_cast<QMenuBar*>(object);
        if (bar && bar->activeAction() == menu->menuAction())
            return bar;
    }
    return nullptr;
}

int positionIn(QWidget* parent, const QAction* action)
{
    return parent ? static_cast<int>(parent->actions().indexOf(action)) : 0;
}

void select(HWND owner, QWidget* menu, QAction* item)
{
    MenuLoop& loop = loops()[owner];
    const HMENU handle = menuHandleOf(menu);
    // Hovering outside a loop sends nothing, and neither does a repeat of the current item.
    if (!loop.running || (loop.selectedMenu == handle && loop.selectedItem == item))
        return;
    // Recorded before sending, so that a select() for the same item made from within the handler
    // stops at the test above.
    loop.selectedMenu = handle;
    loop.selectedItem = item;
    const int position = positionIn(menu, item);
    const UINT state = GetMenuState(handle, static_cast<UINT>(position), MF_BYPOSITION);
    const UINT flags = (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_OWNERDRAW | MF_SEPARATOR))
                       | MF_HILITE;
    const UINT low = item->menu() ? static_cast<UINT>(position) : GetMenuItemID(handle, position);
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(static_cast<int>(low & 0xFFFF), static_cast<int>(flags)),
                 static_cast<LPARAM>(handle));
}

bool anyMenuOpen(const MenuLoop& loop) { return loop.open > 0; }

void endLoopIfClosed(HWND owner)
{
    const auto it = loops().find(owner);
    // A menu opened since this check was queued, or an earlier check that already ended the loop,
    // leaves nothing to do.
    if (it == loops().end() || !it->running || anyMenuOpen(*it))
        return;
    it->running = false;
    it->selectedMenu = 0;
    it->selectedItem = nullptr;
    // Copied, with the record already reset: a handler may add another window's record and
    // invalidate the iterator, and inMenuLoop() has to answer false by the time the messages
    // arrive.
    const WPARAM trackPopup = it->trackPopup;
    SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessageA(owner, WM_EXITMENULOOP, trackPopup, 0);
}

void opening(QMenu* menu)
{
    const HWND owner = menuOwnerOf(menu);
    if (!owner)
        return;
    QMenuBar* bar = barOf(menu);
    MenuLoop& loop = loops()[owner];
    const bool entering = !loop.running;
    if (entering) {
        loop.running = true;
        loop.trackPopup = bar ? 0 : 1;
        SendMessageA(owner, WM_ENTERMENULOOP, loop.trackPopup, 0);
    }
    // Looked up again because the handler of WM_ENTERMENULOOP may have grown the table and left
    // loop dangling.
    ++loops()[owner].open;
    QWidget* parent = bar;
    if (!parent) {
        const auto* parentMenu = qobject_cast<QMenu*>(menu->parentWidget());
        // A menu whose parent menu does not list its action was opened on its own; it gets no
        // parent and so position 0.
        parent = parentMenu && parentMenu->actions().contains(menu->menuAction()) ? menu->parentWidget() : nullptr;
    }
    if (bar)
        select(owner, bar, menu->menuAction());
    SendMessageA(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menuHandleOf(menu)),
                 MAKELPARAM(positionIn(parent, menu->menuAction()), 0));
}

void closing(QMenu* menu)
{
    const HWND owner = menuOwnerOf(menu);
    const auto it = loops().find(owner);
    // A hide without a counted opening stops here, so the count does not go below zero.
    if (!owner || it == loops().end() || it->open == 0)
        return;
    --it->open;
    // The bar closes one menu before it opens the next: the loop ends only if none follows.
    QTimer::singleShot(0, qApp, [owner] { endLoopIfClosed(owner); });
}

} // namespace

void sendMenuMessages(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { opening(menu); });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] { closing(menu); });
    QObject::connect(menu, &QMenu::hovered, menu, [menu](QAction* item) {
        if (const HWND owner = menuOwnerOf(menu))
            select(owner, menu, item);
    });
}

void sendMenuMessages(QMenuBar* bar)
{
    QObject::connect(bar, &QMenuBar::hovered, bar, [bar](QAction* item) {
        // The bar also passes on what its open menus' items say, which each menu tells itself.
        if (!bar->actions().contains(item))
            return;
        if (const HWND owner = menuOwnerOf(bar))
            select(owner, bar, item);
    });
}

bool inMenuLoop(HWND owner)
{
    // constFind() leaves the table as it is, where operator[] would add a record for a window
    // merely asked about.
    const auto it = loops().constFind(owner);
    return it != loops().constEnd() && it->running;
}

} // namespace velmora
