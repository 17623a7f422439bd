#pragma once

#include <QObject>

namespace velmora {

class DocumentPrinter;
class Form1;

// The "&Archivo" menu: a new message, sending, the page set-up, the print preview, printing,
// leaving; with the usual keys.
class FileMenuActions : public QObject {
    Q_OBJECT
public:
    FileMenuActions(Form1& form, DocumentPrinter& printing);

    void SubMnuArchivo_Click(int index);

private:
    Form1& m_form;
    DocumentPrinter& m_printing;
};

} // namespace velmora
