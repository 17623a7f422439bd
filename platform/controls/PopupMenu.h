#pragma once

#include <QMenu>

namespace velmora {

// A menu of a window: it tells its owner window what Windows tells about menus in use
// (sendMenuMessages) and lets the owner measure and draw the items it makes owner-drawn
// (OwnerDrawMenuStyle).
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(const QString& title, QWidget* parent = nullptr);

    // A submenu of the same kind, added at the end.
    PopupMenu* addPopupMenu(const QString& title);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

} // namespace velmora
