#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmora {

// The document's link dialog: the address that the selection links to.
class LinkDialog : public QDialog {
    Q_OBJECT
public:
    LinkDialog(QWidget* owner, const QString& address);

    QString address() const;

    QLineEdit* addressField() const { return m_address; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    QLineEdit* m_address;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace velmora
