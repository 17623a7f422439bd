#include "platform/editing/DocumentPrinter.h"

#include "platform/dialogs/Dialogs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace velmora {

DocumentPrinter::DocumentPrinter(QWebEngineView* view, QWidget* owner)
    : QObject(owner)
    , m_view(view)
    , m_owner(owner)
    , m_printer(QPrinter::HighResolution)
{
    // Margins a page set-up would offer, not the few millimetres the printer starts with.
    m_printer.setPageMargins(QMarginsF(kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm),
                             QPageLayout::Millimeter);
    connect(view, &QWebEngineView::printFinished, this, &DocumentPrinter::finished);
    connect(view->page(), &QWebEnginePage::pdfPrintingFinished, this, [this](const QString&, bool ok) { finished(ok); });
    // The engine cannot lose its surface in the middle of a job: a closing window waits for it.
    owner->installEventFilter(this);
}

bool DocumentPrinter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_owner && event->type() == QEvent::Close)
        waitUntilIdle();
    return QObject::eventFilter(watched, event);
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
    waitUntilIdle();
    if (!printDialog(m_owner, m_printer))
        return false;
    printReportingFailure();
    return true;
}

bool DocumentPrinter::pageSetup()
{
    waitUntilIdle();
    return pageSetupDialog(m_owner, m_printer);
}

void DocumentPrinter::printPreview()
{
    // The preview draws through the printer itself, which a running job must be done with.
    waitUntilIdle();
    QPrintPreviewDialog preview(&m_printer, m_owner);
    preview.setWindowTitle(QStringLiteral("Vista previa de impresión"));
    // The preview asks again whenever its page set-up changes; each time it needs the pages
    // drawn before the handler returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { printAndWait(printer); });
    preview.exec();
}

void DocumentPrinter::waitUntilIdle()
{
    while (m_running)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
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
    QPrinter* printer = m_jobs.head().printer;
    // A PDF file is written by the engine itself, with its text and fonts; drawn through the
    // printer it would be one picture of each page.
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty())
        m_view->page()->printToPdf(printer->outputFileName(), printer->pageLayout());
    else
        m_view->print(printer);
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
