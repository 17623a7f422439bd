/*
 * Keeps a menu's background colour as a dynamic property on the menu's widget, where the painting
 * code can read it back; a missing property means no colour was set. Changes only schedule a
 * repaint through update(), so the screen follows when events are next processed.
 */
#include "platform/controls/MenuInfo.h"

#include "platform/gdi/Objects.h"
#include "platform/win/WindowHandles.h"

#include <QAction>
#include <QMenu>
#include <QVariant>
#include <QWidget>

namespace velmora {

namespace {

constexpr const char* kBackgroundProperty = "velmoraMenuBackground";

void setBackground(QWidget* menu, gdi::COLORREF colour, bool submenus, int depth = 0)
{
    // Menus may hold each other; a chain this deep is a loop.
    if (depth > 32)
        return;
    menu->setProperty(kBackgroundProperty, QVariant::fromValue(colour));
    menu->update();
    if (!submenus)
        return;
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu())
            setBackground(sub, colour, true, depth + 1);
    }
}

} // namespace

BOOL SetMenuInfo(HMENU menu, const MENUINFO* info)
{
    QWidget* widget = menuWidgetOf(menu);
    if (!widget || !info)
        return 0;
    // Without this bit the call succeeds and changes nothing. An unreadable or non-solid brush
    // fails before the first menu is touched.
    if (info->fMask & MIM_BACKGROUND) {
        gdi::LOGBRUSH brush;
        if (!gdi::GetObjectA(info->hbrBack, brush) || brush.lbStyle != gdi::BS_SOLID)
            return 0;
        setBackground(widget, brush.lbColor, info->fMask & MIM_APPLYTOSUBMENUS);
    }
    return 1;
}

bool menuBackground(HMENU menu, gdi::COLORREF& colour)
{
    QWidget* widget = menuWidgetOf(menu);
    // An unknown menu yields the same invalid value as a menu without a colour, so both return
    // false and leave colour unwritten.
    const QVariant value = widget ? widget->property(kBackgroundProperty) : QVariant();
    if (!value.isValid())
        return false;
    colour = value.value<gdi::COLORREF>();
    return true;
}

BOOL DrawMenuBar(HWND hwnd)
{
    QWidget* bar = menuWidgetOf(GetMenu(hwnd));
    if (!bar)
        return 0;
    bar->update();
    return 1;
}

} // namespace velmora
