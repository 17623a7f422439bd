/*
 * Bridges Qt's style calls to the control's owner-drawn item interface: sizing fills a
 * MEASUREITEMSTRUCT, painting fills a DRAWITEMSTRUCT with Qt's states translated into its flags. A
 * style option does not name its action, so the action is looked up first, and its item data links
 * it to the control's record. Where no action is found or the control declines, the base style
 * does the work.
 */
#include "menus/MenuStyle.h"

#include "menus/ctxHookMenu.h"
#include "platform/gdi/DeviceContext.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace velmora {

namespace {

bool isMenuItem(QStyle::ContentsType type) { return type == QStyle::CT_MenuItem || type == QStyle::CT_MenuBarItem; }

} // namespace

MenuStyle::MenuStyle(ctxHookMenu& control)
    : m_control(control)
{
}

// Takes the first visible action that fits. Separators match by kind alone, and two items with the
// same text both resolve to the earlier one.
QAction* MenuStyle::measuredAction(const QStyleOptionMenuItem& option, const QWidget* widget)
{
    const bool separator = option.menuItemType == QStyleOptionMenuItem::Separator;
    for (QAction* action : widget->actions()) {
        if (action->isVisible() && action->isSeparator() == separator
            && (separator || ctxHookMenu::itemText(action) == option.text))
            return action;
    }
    return nullptr;
}

// Works by hit-testing the centre of the item's rectangle, so it needs the geometry that layout
// has already settled; a widget that is neither menu nor bar gives null.
QAction* MenuStyle::paintedAction(const QStyleOptionMenuItem& option, const QWidget* widget)
{
    const QPoint centre = option.rect.center();
    if (const auto* menu = qobject_cast<const QMenu*>(widget))
        return menu->actionAt(centre);
    if (const auto* bar = qobject_cast<const QMenuBar*>(widget))
        return bar->actionAt(centre);
    return nullptr;
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                  const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item && widget && isMenuItem(type)) {
        if (const QAction* action = measuredAction(*item, widget)) {
            MEASUREITEMSTRUCT mis;
            mis.CtlType = ODT_MENU;
            mis.itemID = m_control.itemId(action);
            mis.itemData = m_control.itemData(action);
            if (m_control.pvMeasureItem(mis))
                return QSize(static_cast<int>(mis.itemWidth), static_cast<int>(mis.itemHeight));
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    const bool menuItem = element == CE_MenuItem || element == CE_MenuBarItem;
    const QAction* action = item && widget && menuItem ? paintedAction(*item, widget) : nullptr;
    // Item data of 0 means that no record stands behind the item, so the control has nothing to
    // draw it from.
    if (!action || !m_control.itemData(action)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    const QRect place = option->rect;
    // What lies beneath the item; the control composes over it, one pixel taller and three
    // wider for the shadow of an open bar item.
    QImage canvas(place.width() + 3, place.height() + 1, QImage::Format_RGB32);
    canvas.fill(option->palette.color(QPalette::Window));
    const gdi::HDC dc = gdi::createImageDC(&canvas);

    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = m_control.itemId(action);
    dis.itemAction = ODA_DRAWENTIRE;
    const bool selected = option->state & State_Selected;
    if (element == CE_MenuBarItem) {
        // Open with its menu showing, or only under the mouse.
        if (selected && (option->state & State_Sunken))
            dis.itemState |= ODS_SELECTED;
        else if (selected)
            dis.itemState |= ODS_HOTLIGHT;
    } else if (selected) {
        // Items of a popup have no separate hot state: the one under the mouse counts as selected.
        dis.itemState |= ODS_SELECTED;
    }
    if (!action->isEnabled())
        dis.itemState |= ODS_GRAYED | ODS_DISABLED;
    if (action->isChecked())
        dis.itemState |= ODS_CHECKED;
    dis.hwndItem = reinterpret_cast<HMENU>(widget);
    dis.hDC = dc;
    // Relative to the canvas, not the widget: an item of 60 by 20 at (40, 0) gets the rectangle 0,
    // 0, 60, 20 on a canvas of 63 by 21, and its place comes back in when the image is drawn.
    dis.rcItem = {0, 0, place.width(), place.height()};
    dis.itemData = m_control.itemData(action);
    const bool drawn = m_control.pvDrawItem(dis);
    // The context draws into the canvas, so it is released before the canvas is read.
    gdi::ReleaseDC(dc);

    // Nothing has reached the painter yet, so the base style can still paint the item from the
    // start.
    if (!drawn) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Only the item itself: the extra row and columns hold no more than what was beneath.
    painter->drawImage(place.topLeft(), canvas, QRect(0, 0, place.width(), place.height()));
}

} // namespace velmora
