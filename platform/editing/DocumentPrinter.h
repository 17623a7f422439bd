#pragma once

#include <QObject>
#include <QPointer>
#include <QPrinter>
#include <QQueue>

#include <functional>

class QWebEngineView;
class QWidget;

namespace velmora {

// The editing surface's printing: at once on the current printer, after the print dialog, or
// in a preview; and the page set-up. The engine prints one job at a time and asynchronously,
// so jobs wait in a queue, and a preview waits for each of its renderings. A printer that writes
// a PDF file gets the engine's own PDF output, text and all. A print that finds no printer or
// fails says so in a message box over the owner window.
class DocumentPrinter : public QObject {
    Q_OBJECT
public:
    // The margins every page starts with, on each side: three quarters of an inch.
    static constexpr double kDefaultMarginMm = 19.05;

    DocumentPrinter(QWebEngineView* view, QWidget* owner);

    // Where printing goes and how the page is set up; kept between jobs, as the last choices.
    QPrinter& printer() { return m_printer; }
    // Whether there is anything to print on without asking: an installed printer or a file.
    bool hasPrinter() const;
    bool isPrinting() const { return m_running; }

    // Prints on printer() without a dialog, or says that there is no printer.
    void printNow();
    // The print dialog first; prints when it is confirmed and answers whether it was.
    bool printWithDialog();
    bool pageSetup();
    // The preview window, modal; returns when it is closed.
    void printPreview();

Q_SIGNALS:
    // A job of printNow or printWithDialog is over.
    void printed(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Job {
        QPrinter* printer;
        std::function<void(bool)> done;
    };

    // The dialogs change the printer that queued jobs are still to be drawn on; they wait.
    void waitUntilIdle();
    void printReportingFailure();
    void enqueue(QPrinter* printer, std::function<void(bool)> done);
    void startNext();
    void finished(bool ok);
    void failWaitingJobs();
    // Renders onto printer and returns when the engine is done with it.
    void printAndWait(QPrinter* printer);

    QPointer<QWebEngineView> m_view;
    QWidget* m_owner;
    QPrinter m_printer;
    QQueue<Job> m_jobs;
    bool m_running = false;
};

} // namespace velmora
