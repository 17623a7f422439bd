#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora {

class HtmlDocument;

// The document's find dialog: each "Buscar siguiente" selects the next match in the document;
// past the last one the user is told, and the next search starts over.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    FindDialog(QWidget* owner, HtmlDocument* document);

    QLineEdit* textField() const { return m_text; }
    QCheckBox* wholeWordBox() const { return m_wholeWord; }
    QCheckBox* matchCaseBox() const { return m_matchCase; }
    QRadioButton* upButton() const { return m_up; }
    QRadioButton* downButton() const { return m_down; }
    QPushButton* findNextButton() const { return m_findNext; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    // Each search's outcome, once the document has answered.
    void searched(bool found);

private:
    void findNext();

    HtmlDocument* m_document;
    QLineEdit* m_text;
    QCheckBox* m_wholeWord;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;
    QPushButton* m_findNext;
    QPushButton* m_cancel;
};

} // namespace velmora
