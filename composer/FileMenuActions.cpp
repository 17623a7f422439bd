#include "composer/FileMenuActions.h"

#include "platform/editing/DocumentPrinter.h"
#include "composer/DiscardQuestion.h"
#include "composer/Form1.h"
#include "composer/MessageChanges.h"
#include "composer/SendCommand.h"
#include "platform/editing/WebBrowser.h"

#include <QAction>
#include <QKeySequence>

namespace velmora {

namespace {
enum SubMnuArchivoItem { kNuevo = 0, kConfigurarImpresora = 2, kVistaPrevia = 3, kImprimir = 4, kSalir = 6, kEnviar = 7 };

// The keys the common composers use, shown beside the items as the user reads them.
struct ItemKeys {
    SubMnuArchivoItem item;
    QList<QKeySequence> keys;
    const char* shown;
};
const ItemKeys kItemKeys[] = {
    {kNuevo, {QKeySequence(Qt::CTRL | Qt::Key_N)}, "Ctrl+N"},
    {kEnviar, {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}, "Ctrl+Intro"},
    {kImprimir, {QKeySequence(Qt::CTRL | Qt::Key_P)}, "Ctrl+P"},
    {kSalir, {QKeySequence(Qt::CTRL | Qt::Key_Q)}, "Ctrl+Q"},
};
} // namespace

FileMenuActions::FileMenuActions(Form1& form, DocumentPrinter& printing)
    : QObject(&form)
    , m_form(form)
    , m_printing(printing)
{
    for (int index : {kNuevo, kConfigurarImpresora, kVistaPrevia, kImprimir, kSalir, kEnviar})
        connect(m_form.SubMnuArchivo(index), &QAction::triggered, this, [this, index] { SubMnuArchivo_Click(index); });
    for (const ItemKeys& keys : kItemKeys) {
        QAction* action = m_form.SubMnuArchivo(keys.item);
        action->setShortcuts(keys.keys);
        action->setText(action->text() + QLatin1Char('\t') + QString::fromLatin1(keys.shown));
    }
}

void FileMenuActions::SubMnuArchivo_Click(int index)
{
    switch (index) {
    case kNuevo:
        // The blank template again: body, background picture and colour go; the header fields,
        // attachments and options are the window's and stay. The surface stays in design mode.
        if (!m_form.discardQuestion()->mayDiscard())
            break;
        m_form.WebBrowser1()->Refresh();
        m_form.changes()->markUnchanged();
        break;
    case kConfigurarImpresora:
        m_printing.pageSetup();
        break;
    case kVistaPrevia:
        m_printing.printPreview();
        break;
    case kImprimir:
        m_printing.printWithDialog();
        break;
    case kSalir:
        m_form.close();
        break;
    case kEnviar:
        sendMessage(m_form);
        break;
    default:
        break;
    }
}

} // namespace velmora
