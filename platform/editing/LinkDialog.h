#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmora {

// The document's link dialog: the address that the selection links to. A new link starts from
// "http://", selected, so that what is typed or pasted replaces it.
class LinkDialog : public QDialog {
    Q_OBJECT
public:
    // An empty address is a new link.
    LinkDialog(QWidget* owner, const QString& address);

    // The address as the link takes it: one with a scheme of its own never keeps "http://" in
    // front of it; "http://" goes in front of one without any, "mailto:" in front of a bare
    // e-mail address.
    QString address() const;
    static QString linkAddress(const QString& typed);

    QLineEdit* addressField() const { return m_address; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLineEdit* m_address;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace velmora
