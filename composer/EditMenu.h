#pragma once

#include <QObject>
#include <QPoint>

namespace velmora {

class Form1;

// "&Edición", in the menu bar and as the document's context menu: each item enabled from the
// document as the menu opens, and acting on it. "Propiedades" opens the picture or link dialog
// on the element of the last context menu.
class EditMenu : public QObject {
    Q_OBJECT
public:
    explicit EditMenu(Form1& form);

    // The menu is about to open.
    void PopUpEdicion_Click();
    void SubMnuBrowser_Click(int index);

Q_SIGNALS:
    // The document's answers are on the items.
    void statesRead();

private:
    void showAsContextMenu(const QPoint& globalPos);
    void find();

    Form1& m_form;
};

} // namespace velmora
