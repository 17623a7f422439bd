#pragma once

#include <QObject>

namespace velmora {

class Attachments;
class DocumentPrinter;
class Form1;

// The buttons of the main toolbar, Toolbar2: send, attach, print, account settings, priority.
class MainToolbarActions : public QObject {
    Q_OBJECT
public:
    MainToolbarActions(Form1& form, Attachments& attachments, DocumentPrinter& printing);

    void Toolbar2_ButtonClick(int index);

private:
    // The button stays pressed while MnuPrioridad, opened just below it, is up.
    void popUpPriorityMenu();

    Form1& m_form;
    Attachments& m_attachments;
    DocumentPrinter& m_printing;
};

} // namespace velmora
