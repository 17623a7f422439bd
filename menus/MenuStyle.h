#pragma once

#include <QProxyStyle>

class QAction;
class QStyleOptionMenuItem;

namespace velmora {

class ctxHookMenu;

// The style of the menu bar and menus of a form with a menu control: the size of every menu
// item is asked of the control and every item is painted by it, the moments when the window
// would ask an owner-drawn item to measure and to draw itself. Items the control does not take
// are left to the ordinary style.
class MenuStyle : public QProxyStyle {
public:
    explicit MenuStyle(ctxHookMenu& control);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    // The item an option describes: by its text while the menu lays itself out, by its place
    // when it paints.
    static QAction* measuredAction(const QStyleOptionMenuItem& option, const QWidget* widget);
    static QAction* paintedAction(const QStyleOptionMenuItem& option, const QWidget* widget);

    ctxHookMenu& m_control;
};

} // namespace velmora
