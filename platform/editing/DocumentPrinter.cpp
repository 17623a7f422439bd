#include "platform/editing/DocumentPrinter.h"

#include "platform/dialogs/Dialogs.h"

#include <QEventLoop>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QWebEngineView>

namespace velmora {

DocumentPrinter::DocumentPrinter(QWebEngineView* view, QWidget* owner)
    : QObject(owner)
    , m_view(view)
    , m_owner(owner)
    , m_printer(QPrinter::HighResolution)
{
    connect(view, &QWebEngineView::printFinished, this, &DocumentPrinter::finished);
}

bool DocumentPrinter::hasPrinter() const
{
    // Without any installed printer the printer falls back to PDF, which needs a file name.
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        return !m_printer.outputFileName().isEmpty();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void DocumentPrinter::printNow()
{
    if (!hasPrinter()) {
        messageBox(m_owner, QStringLiteral("No hay ninguna impresora instalada."), kMbOk | kMbIconWarning);
        return;
    }
    printReportingFailure();
}

bool DocumentPrinter::printWithDialog()
{
    if (!printDialog(m_owner, m_printer))
        return false;
    printReportingFailure();
    return true;
}

bool DocumentPrinter::pageSetup()
{
    return pageSetupDialog(m_owner, m_printer);
}

void DocumentPrinter::printPreview()
{
    QPrintPreviewDialog preview(&m_printer, m_owner);
    preview.setWindowTitle(QStringLiteral("Vista previa de impresión"));
    // The preview asks again whenever its page set-up changes; each time it needs the pages
    // drawn before the handler returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { printAndWait(printer); });
    preview.exec();
}

void DocumentPrinter::printReportingFailure()
{
    enqueue(&m_printer, [this](bool ok) {
        if (!ok)
            messageBox(m_owner, QStringLiteral("No se pudo imprimir el mensaje."), kMbOk | kMbIconWarning);
        Q_EMIT printed(ok);
    });
}

void DocumentPrinter::enqueue(QPrinter* printer, std::function<void(bool)> done)
{
    m_jobs.enqueue(Job{printer, std::move(done)});
    if (!m_running)
        startNext();
}

void DocumentPrinter::startNext()
{
    // Without the surface nothing can be printed any more; nobody is left waiting for it.
    if (!m_view)
        failWaitingJobs();
    if (m_jobs.isEmpty())
        return;
    m_running = true;
    m_view->print(m_jobs.head().printer);
}

void DocumentPrinter::finished(bool ok)
{
    if (!m_running)
        return;
    m_running = false;
    const Job job = m_jobs.dequeue();
    startNext();
    job.done(ok);
}

void DocumentPrinter::failWaitingJobs()
{
    m_running = false;
    while (!m_jobs.isEmpty())
        m_jobs.dequeue().done(false);
}

void DocumentPrinter::printAndWait(QPrinter* printer)
{
    QEventLoop loop;
    bool done = false;
    enqueue(printer, [&](bool) {
        done = true;
        loop.quit();
    });
    if (!done)
        loop.exec();
}

} // namespace velmora
