#pragma once

#include <QObject>

class QStringListModel;

namespace velmora {

class Form1;

// "Para", "CC" and "CCO" offer, once two letters of an address are typed, the addresses earlier
// messages were sent to, the most used first; the list is drawn as the menus are. Each field may
// hold several addresses: the one being typed is the one after the last comma or semicolon.
class AddressCompletion : public QObject {
    Q_OBJECT
public:
    explicit AddressCompletion(Form1& form);

    // Reads the sent folder again (after a send).
    void refresh();

private:
    Form1& m_form;
    QStringListModel* m_addresses;
    bool m_read = false;
};

} // namespace velmora
