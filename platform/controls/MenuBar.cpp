/*
 * Runs a menu bar whose open item may paint past its right edge. Filling in an option tells the
 * shared style which action it stands for, the menus' showing and hiding trigger widened repaints,
 * and painting draws the open item once more on top of the finished bar.
 */
#include "platform/controls/MenuBar.h"

#include "platform/controls/OwnerDrawMenuStyle.h"
#include "platform/win/MenuMessages.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowQueries.h"

#include <QActionEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace velmora {

namespace {

constexpr int kShadowColumns = 3;

} // namespace

MenuBar::MenuBar(QWidget* parent)
    : QMenuBar(parent)
{
    setStyle(&OwnerDrawMenuStyle::instance());
    sendMenuMessages(this);
}

void MenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenuBar::initStyleOption(option, action);
    // The style recognises the action by the option's address, so the same option object must be
    // passed on to it before another one is filled in.
    OwnerDrawMenuStyle::rememberOption(option, action);
}

void MenuBar::actionEvent(QActionEvent* event)
{
    QMenuBar::actionEvent(event);
    if (event->type() != QEvent::ActionAdded)
        return;
    QAction* item = event->action();
    if (QMenu* menu = item->menu()) {
        connect(menu, &QMenu::aboutToShow, this, [this, item] { updateWithMargin(item); });
        connect(menu, &QMenu::aboutToHide, this, [this, item] { updateWithMargin(item); });
    }
}

void MenuBar::updateWithMargin(QAction* item)
{
    // The connections outlast an action's stay in the bar, hence the membership test. An item
    // covering columns 10 to 49 is repainted up to column 52.
    if (actions().contains(item))
        update(actionGeometry(item).adjusted(0, 0, kShadowColumns, 0));
}

QAction* MenuBar::openItem() const
{
    QAction* item = activeAction();
    // An item can be active merely by being highlighted; it counts as open only while its menu is
    // visible.
    return item && item->menu() && item->menu()->isVisible() ? item : nullptr;
}

void MenuBar::showEvent(QShowEvent* event)
{
    QMenuBar::showEvent(event);
    if (m_shownBefore || !parentWidget())
        return;
    // Set only once there is a parent, so a bar first shown without one still sends the message at
    // a later show.
    m_shownBefore = true;
    const HWND form = hwndOf(window());
    RECT rect;
    GetWindowRect(form, &rect);
    SendMessageA(form, WM_NCCALCSIZE, 0, reinterpret_cast<LPARAM>(&rect));
}

void MenuBar::paintEvent(QPaintEvent* event)
{
    QMenuBar::paintEvent(event);
    QAction* item = openItem();
    if (!item)
        return;
    const QRect place = actionGeometry(item);
    if (!event->rect().intersects(place.adjusted(0, 0, kShadowColumns, 0)))
        return;
    QPainter painter(this);
    QStyleOptionMenuItem option;
    initStyleOption(&option, item);
    option.rect = place;
    // The style lifts this clip for an item drawn as open, so the owner's shadow can still reach
    // the neighbour.
    painter.setClipRect(place);
    style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
}

} // namespace velmora
