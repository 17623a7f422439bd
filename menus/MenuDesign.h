#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

class QAction;
class QMainWindow;

namespace velmora {

class PopupMenu;

// The menus of a form as its design describes them (resources/forms/*.menus): one menu control
// a line, indented by two blanks a level, its name with "(index)" for an element of a control
// array, its quoted caption, then "hidden", "checked" or "unchecked". The form and the menu
// icons editor build the same menus from it.
class MenuDesign {
public:
    // The form's menu bar with every menu of the design on it, each menu control named (and
    // indexed) as its menu key says. Lines that cannot be read are skipped.
    static MenuDesign build(QMainWindow* form, const QByteArray& design);

    // By name: a menu (a line with lines under it), the elements of a control array in index order.
    PopupMenu* menu(const QString& name) const { return m_menus.value(name); }
    QVector<QAction*> array(const QString& name) const { return m_arrays.value(name); }

private:
    QHash<QString, PopupMenu*> m_menus;
    QHash<QString, QVector<QAction*>> m_arrays;
};

} // namespace velmora
