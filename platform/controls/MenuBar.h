#pragma once

#include <QMenuBar>

namespace velmora {

// The menu bar of a window, the bar's counterpart of PopupMenu. The open item is painted after
// its neighbours, and repainted with the three columns to its right, so that what it paints
// beyond its own rectangle (its shadow) stays on the screen. A window that gains a menu bar
// recalculates its frame: when the bar first shows, its window gets WM_NCCALCSIZE (wParam 0,
// lParam the window's rectangle).
class MenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit MenuBar(QWidget* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void actionEvent(QActionEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateWithMargin(QAction* item);
    QAction* openItem() const;

    bool m_shownBefore = false;
};

} // namespace velmora
