/*
 * Gives Qt menus and menu bars the handles, command identifiers and item data that Win32 menu
 * functions work with. A handle is the widget's address, registered in ItemTable by menuHandleOf
 * and turned back into a widget by menuWidgetOf. The functions resolve a menu and item to a
 * QAction, by position or by command, then combine the action's live state with its ItemEntry. An
 * entry is made the first time one is asked for, so an item can be found by command only after
 * that.
 */
#include "platform/win/Menus.h"

#include "platform/win/WindowHandles.h"

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <cstring>

namespace velmora {

namespace {

// What an item holds beyond its action: its identifier, type bits and item data.
struct ItemEntry {
    UINT id = 0;
    UINT type = MFT_STRING;
    ULONG_PTR data = 0;
    QString text; // the text as last seen, to tell when the program rewrites it
};

QString itemText(const QAction* action)
{
    QString text = action->text();
    // The shortcut is added after a tab as in a Win32 caption, unless the text already has a tab
    // part: "Guardar" with Ctrl+S reads as "Guardar", a tab and "Ctrl+S".
    if (!text.contains(QLatin1Char('\t')) && !action->shortcut().isEmpty())
        text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    return text;
}

class ItemTable {
public:
    static ItemTable& instance()
    {
        // Never deleted, so the handlers connected in entry(), which capture the table, still find
        // it when actions are destroyed at exit.
        static ItemTable* table = new ItemTable;
        return *table;
    }

    // Returns the action's entry, making it with the next free identifier on first use. The
    // reference points into a hash, so it must not be kept across a call that may add or remove
    // entries.
    ItemEntry& entry(QAction* action)
    {
        const auto it = entries_.find(action);
        if (it != entries_.end())
            return it.value();
        ItemEntry& added = entries_[action];
        added.id = next_++;
        withId_.insert(added.id, action);
        added.type = action->isSeparator() ? MFT_SEPARATOR : MFT_STRING;
        added.text = itemText(action);
        QObject::connect(action, &QObject::destroyed, [this, action] {
            // The identifier is read from the entry, so this has to come before the entry is
            // removed. The action is already being destroyed and serves only as a key.
            withId_.remove(entries_.value(action).id);
            entries_.remove(action);
        });
        QObject::connect(action, &QAction::changed, [this, action] {
            // A caption written by the program turns an owner-drawn item back into text.
            const auto found = entries_.find(action);
            if (found == entries_.end())
                return;
            // The compared text includes the shortcut, so a new shortcut counts as a rewritten
            // caption too, while a change of the enabled or checked state leaves the type alone.
            const QString now = itemText(action);
            if (now != found->text) {
                found->text = now;
                found->type &= ~MFT_OWNERDRAW;
            }
            if (action->isSeparator())
                found->type |= MFT_SEPARATOR;
        });
        return added;
    }

    // The item given a command: commands are never reused and never change.
    QAction* withId(UINT id) const { return withId_.value(id); }

    void remember(HMENU handle, QWidget* menu) { menus_.insert(handle, menu); }
    QWidget* menu(HMENU handle) const
    {
        const auto it = menus_.constFind(handle);
        return it == menus_.constEnd() ? nullptr : it.value().data();
    }

private:
    ItemTable() = default;

    QHash<const QAction*, ItemEntry> entries_;
    QHash<UINT, QAction*> withId_;
    // The guarded pointers turn null when a widget is destroyed, so its old handle yields no menu.
    // If a new menu gets the same address, remember() overwrites the entry.
    QHash<HMENU, QPointer<QWidget>> menus_;
    UINT next_ = 1;
};

QAction* byPosition(QWidget* menu, UINT position)
{
    const QList<QAction*> actions = menu->actions();
    // Comparing as unsigned covers the whole UINT range: (UINT)-1 is simply past the end and gives
    // null.
    return position < static_cast<UINT>(actions.size()) ? actions[static_cast<qsizetype>(position)] : nullptr;
}

// Whether the menu or one of its submenus holds the item; `holder` gets the first that does.
bool holds(QWidget* menu, const QAction* item, HMENU* holder, int depth = 0)
{
    // Menus may hold each other; a chain this deep is a loop.
    if (depth > 32)
        return false;
    const QList<QAction*> actions = menu->actions();
    if (actions.contains(item)) {
        if (holder)
            *holder = menuHandleOf(menu);
        return true;
    }
    // Submenus are searched depth first, and the search stops at the first one that holds the
    // item.
    return std::any_of(actions.begin(), actions.end(), [&](const QAction* action) {
        return action->menu() && holds(action->menu(), item, holder, depth + 1);
    });
}

QAction* byCommand(QWidget* menu, UINT id, HMENU* holder)
{
    QAction* item = ItemTable::instance().withId(id);
    // The identifier is unique across all menus, so the item counts only if this menu or a submenu
    // of it holds it.
    return item && holds(menu, item, holder) ? item : nullptr;
}

QRect itemGeometry(QWidget* menu, QAction* action)
{
    if (auto* popup = qobject_cast<QMenu*>(menu))
        return popup->actionGeometry(action);
    if (auto* bar = qobject_cast<QMenuBar*>(menu))
        return bar->actionGeometry(action);
    return {};
}

bool isHighlighted(QWidget* menu, const QAction* action)
{
    if (auto* popup = qobject_cast<QMenu*>(menu))
        return popup->activeAction() == action;
    if (auto* bar = qobject_cast<QMenuBar*>(menu))
        return bar->activeAction() == action;
    return false;
}

} // namespace

HMENU menuHandleOf(QWidget* menu)
{
    if (!menu)
        return 0;
    const auto handle = reinterpret_cast<HMENU>(menu);
    // Registered on each call, since menuWidgetOf() knows only the handles that have passed
    // through here.
    ItemTable::instance().remember(handle, menu);
    return handle;
}

QWidget* menuWidgetOf(HMENU menu)
{
    return menu ? ItemTable::instance().menu(menu) : nullptr;
}

// Finds an item by position in this very menu, or by command in the menu and its submenus. holder,
// when given, receives the menu that directly contains the item, and is left unchanged if nothing
// is found.
QAction* menuItemOf(HMENU menu, UINT item, bool byPos, HMENU* holder)
{
    QWidget* widget = menuWidgetOf(menu);
    if (!widget)
        return nullptr;
    if (byPos) {
        if (holder)
            *holder = menu;
        return byPosition(widget, item);
    }
    return byCommand(widget, item, holder);
}

HWND menuOwnerOf(QWidget* menu)
{
    QWidget* owner = menu ? menu->parentWidget() : nullptr;
    // A submenu's parent may be another menu, so the climb goes on to the first widget that is not
    // a QMenu; that widget's top-level window is the owner.
    while (owner && qobject_cast<QMenu*>(owner))
        owner = owner->parentWidget();
    return owner ? hwndOf(owner->window()) : 0;
}

HMENU GetMenu(HWND hwnd)
{
    QWidget* window = widgetOf(hwnd);
    if (!window)
        return 0;
    if (auto* main = qobject_cast<QMainWindow*>(window))
        return menuHandleOf(qobject_cast<QMenuBar*>(main->menuWidget()));
    return menuHandleOf(window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly));
}

int GetMenuItemCount(HMENU menu)
{
    QWidget* widget = menuWidgetOf(menu);
    return widget ? static_cast<int>(widget->actions().size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    QWidget* widget = menuWidgetOf(menu);
    QAction* action = widget && position >= 0 ? byPosition(widget, static_cast<UINT>(position)) : nullptr;
    // An item that opens a submenu has no command, so it gives the same -1 as a position that does
    // not exist.
    if (!action || action->menu())
        return static_cast<UINT>(-1);
    return ItemTable::instance().entry(action).id;
}

HMENU GetSubMenu(HMENU menu, int position)
{
    QWidget* widget = menuWidgetOf(menu);
    QAction* action = widget && position >= 0 ? byPosition(widget, static_cast<UINT>(position)) : nullptr;
    return action ? menuHandleOf(action->menu()) : 0;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    HMENU holder = 0;
    QAction* action = menuItemOf(menu, item, flags & MF_BYPOSITION, &holder);
    if (!action)
        return static_cast<UINT>(-1);
    const ItemEntry& entry = ItemTable::instance().entry(action);
    UINT state = entry.type & (MF_OWNERDRAW | MF_SEPARATOR);
    if (!action->isEnabled())
        state |= MF_GRAYED | MF_DISABLED;
    if (action->isChecked())
        state |= MF_CHECKED;
    // The number of submenu items goes in the byte above the flags, capped at 255 to fit: three
    // items add 0x300.
    if (QMenu* sub = action->menu())
        state |= MF_POPUP | (static_cast<UINT>(std::min<qsizetype>(sub->actions().size(), 255)) << 8);
    // Found by command, the item may sit in a submenu, so the highlight is checked in the menu
    // that holds it, not in the one passed in.
    if (isHighlighted(menuWidgetOf(holder), action))
        state |= MF_HILITE;
    return state;
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPos, MENUITEMINFOA* info)
{
    QAction* action = info ? menuItemOf(menu, item, byPos, nullptr) : nullptr;
    if (!action)
        return 0;
    const ItemEntry& entry = ItemTable::instance().entry(action);
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE))
        info->fType = entry.type;
    if (info->fMask & MIIM_ID)
        info->wID = entry.id;
    if (info->fMask & MIIM_DATA)
        info->dwItemData = entry.data;
    if (info->fMask & MIIM_SUBMENU)
        info->hSubMenu = menuHandleOf(action->menu());
    if (info->fMask & MIIM_STATE) {
        info->fState = (action->isEnabled() ? 0 : MFS_GRAYED) | (action->isChecked() ? MFS_CHECKED : 0);
    }
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        const QByteArray text = action->isSeparator() ? QByteArray() : itemText(action).toUtf8();
        if (info->dwTypeData && info->cch > 0) {
            // One byte is kept for the terminator: with cch 5, the five bytes of "Abrir" are cut
            // to "Abri" and a null.
            const size_t copied = std::min<size_t>(static_cast<size_t>(text.size()), info->cch - 1);
            std::memcpy(info->dwTypeData, text.constData(), copied);
            info->dwTypeData[copied] = '\0';
        }
        // Reports the full length in bytes without the terminator, even when the copy was cut or
        // no buffer was given, so a caller can ask for the length first and then pass a buffer of
        // that length plus one.
        info->cch = static_cast<UINT>(text.size());
    }
    return 1;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPos, const MENUITEMINFOA* info)
{
    HMENU holder = 0;
    QAction* action = info ? menuItemOf(menu, item, byPos, &holder) : nullptr;
    if (!action)
        return 0;
    ItemEntry& entry = ItemTable::instance().entry(action);
    // Whether an item is a separator stays as the entry has it: the caller's MFT_SEPARATOR bit is
    // dropped and this one put back, and a separator takes no text.
    const UINT separator = entry.type & MFT_SEPARATOR;
    const UINT typeBefore = entry.type;
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE))
        entry.type = (info->fType & ~MFT_SEPARATOR) | separator;
    if (info->fMask & MIIM_DATA)
        entry.data = info->dwItemData;
    // With MIIM_TYPE, dwTypeData is text only if the item is not owner-drawn; MIIM_STRING says
    // outright that it is text.
    const bool textGiven = (info->fMask & MIIM_STRING) || ((info->fMask & MIIM_TYPE) && !(info->fType & MFT_OWNERDRAW));
    if (textGiven && info->dwTypeData && !separator) {
        const QString text = QString::fromUtf8(info->dwTypeData);
        // Known before the action reports the change, so the item keeps the type just set.
        entry.text = text;
        // itemText() includes the shortcut, so writing back a caption just read does not store the
        // shortcut in the action's own text.
        if (itemText(action) != text)
            action->setText(text);
    }
    QWidget* widget = menuWidgetOf(holder);
    if (widget && entry.type != typeBefore) {
        // Another type is measured and drawn another way: the menu lays out its items again.
        QEvent styleChange(QEvent::StyleChange);
        // sendEvent() delivers before it returns, so the event can live on the stack and the new
        // layout precedes the repaint request below.
        QCoreApplication::sendEvent(widget, &styleChange);
    }
    if (widget)
        widget->update();
    return 1;
}

BOOL GetMenuItemRect(HWND, HMENU menu, UINT position, RECT* rect)
{
    QWidget* widget = menuWidgetOf(menu);
    QAction* action = widget && rect ? byPosition(widget, position) : nullptr;
    if (!action)
        return 0;
    const QRect local = itemGeometry(widget, action);
    // An item without a place in the layout gives a zeroed rectangle and 0, whereas an invalid
    // position returns earlier and leaves the rectangle untouched.
    if (local.isEmpty()) {
        *rect = RECT{};
        return 0;
    }
    // Right and bottom are computed from the size because a RECT excludes those edges while
    // QRect::right() is one less: left 100 and width 50 give 150, not 149.
    const QPoint topLeft = widget->mapToGlobal(local.topLeft());
    *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + local.width(), topLeft.y() + local.height()};
    return 1;
}

} // namespace velmora
