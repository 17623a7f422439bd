#pragma once

#include <QProxyStyle>

class QAction;
class QStyleOptionMenuItem;

namespace velmora {

// The style of PopupMenu and MenuBar. An item whose type has MFT_OWNERDRAW is measured by
// WM_MEASUREITEM and painted by WM_DRAWITEM, sent to the menu's owner window at the moments the
// menu lays itself out and paints; everything else, and an item that the window does not take,
// is left to the application's style. As in Windows, a disabled item can be the selected one,
// and a menu's background where no item covers it is the one SetMenuInfo gave it.
//
// The item an option stands for is told by the menu itself (rememberOption, from the menus'
// initStyleOption), so items with the same caption stay apart.
class OwnerDrawMenuStyle : public QProxyStyle {
public:
    static OwnerDrawMenuStyle& instance();

    // The option that the menu has just filled in for the action, until the next one.
    static void rememberOption(const QStyleOptionMenuItem* option, const QAction* action);
    // The action of an option filled in by a menu, null for any other.
    static const QAction* actionOf(const QStyleOption* option);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;

private:
    OwnerDrawMenuStyle() = default;
};

} // namespace velmora
