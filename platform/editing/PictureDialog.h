#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velmora {

// The document's picture dialog: where the picture comes from (a file or an address) and its
// alternative text. Opened on the selected picture it starts from that picture's values.
class PictureDialog : public QDialog {
    Q_OBJECT
public:
    PictureDialog(QWidget* owner, const QString& source, const QString& alternativeText);

    QString source() const;
    QString alternativeText() const;

    QLineEdit* sourceField() const { return m_source; }
    QLineEdit* alternativeField() const { return m_alternative; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

private:
    void browse();

    QLineEdit* m_source;
    QLineEdit* m_alternative;
    QPushButton* m_browse;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace velmora
