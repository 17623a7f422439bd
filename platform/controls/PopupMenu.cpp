/*
 * Hooks each menu up to the owner-draw style and the menu messages as it is constructed, submenus
 * from addPopupMenu included.
 */
#include "platform/controls/PopupMenu.h"

#include "platform/controls/OwnerDrawMenuStyle.h"
#include "platform/win/MenuMessages.h"

#include <QStyleOptionMenuItem>

namespace velmora {

PopupMenu::PopupMenu(const QString& title, QWidget* parent)
    : QMenu(title, parent)
{
    setStyle(&OwnerDrawMenuStyle::instance());
    sendMenuMessages(this);
}

PopupMenu* PopupMenu::addPopupMenu(const QString& title)
{
    auto* menu = new PopupMenu(title, this);
    addMenu(menu);
    return menu;
}

void PopupMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    // The base call comes first because rememberOption is handed the option it has filled in.
    QMenu::initStyleOption(option, action);
    OwnerDrawMenuStyle::rememberOption(option, action);
}

} // namespace velmora
