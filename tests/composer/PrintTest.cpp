// Printing the body: at once from the toolbar, after the dialog from the menu, and the preview.
// The engine prints pages as pictures, so what reached the paper is read back by OCR.
#include "tests/composer/EndToEndWindow.h"


#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>

using velmora::DialogAnswer;
using velmora::DialogKind;
using velmora::DialogRequest;
using velmora::ScopedDialogResponder;

namespace {

constexpr int kPrintTimeoutMs = 60000;

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of every page of the PDF file, as a reader would see it.
QString readPrintedText(const QString& pdf)
{
    QTemporaryDir pages;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), pdf, pages.filePath(QStringLiteral("page"))});
    QString text;
    for (const QString& page : QDir(pages.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        text += run(QStringLiteral("tesseract"), {pages.filePath(page), QStringLiteral("-")});
    return text;
}

int pdfPageCount(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

DialogAnswer answered(int result)
{
    DialogAnswer answer;
    answer.result = result;
    return answer;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.eval(QStringLiteral("document.body.innerHTML = '<p style=\"font-size:48px\">Zanahoria</p>'; true"));
    }

    void printToFile(const QString& path)
    {
        window.printing().printer().setOutputFormat(QPrinter::PdfFormat);
        window.printing().printer().setOutputFileName(path);
    }


    EndToEndWindow window;
    QTemporaryDir output;
};

TEST_F(PrintTest, TheToolbarPrintsTheBodyAtOnceWithoutADialog)
{
    const QString pdf = output.filePath(QStringLiteral("mensaje.pdf"));
    printToFile(pdf);
    QList<DialogRequest> shown;
    ScopedDialogResponder answers([&](const DialogRequest& r) {
        shown << r;
        return answered(velmora::kIdOk);
    });
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
    window.clickMainToolbar(3);
    ASSERT_TRUE(printed.wait(kPrintTimeoutMs));
    EXPECT_TRUE(printed.front().front().toBool());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(readPrintedText(pdf).contains(QStringLiteral("Zanahoria"))) << readPrintedText(pdf).toStdString();
}

TEST_F(PrintTest, TheMenuAsksWithThePrintDialogFirst)
{
    const QString pdf = output.filePath(QStringLiteral("mensaje.pdf"));
    printToFile(pdf);
    QList<DialogRequest> shown;
    int answer = 0;
    ScopedDialogResponder answers([&](const DialogRequest& r) {
        shown << r;
        return answered(answer);
    });
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);

    window.form().SubMnuArchivo(4)->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Print);
    EXPECT_EQ(shown[0].owner, &window.form());
    EXPECT_FALSE(window.printing().isPrinting()) << "cancelled";

    answer = 1;
    window.form().SubMnuArchivo(4)->trigger();
    EXPECT_EQ(shown.size(), 2);
    ASSERT_TRUE(printed.wait(kPrintTimeoutMs));
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(pdfPageCount(pdf), 1);
}

TEST_F(PrintTest, ASecondPrintWhileOneRunsWaitsItsTurn)
{
    printToFile(output.filePath(QStringLiteral("mensaje.pdf")));
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
    window.printing().printNow();
    window.printing().printNow();
    EXPECT_TRUE(window.printing().isPrinting());
    while (printed.size() < 2 && printed.wait(kPrintTimeoutMs)) {
    }
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].front().toBool());
    EXPECT_TRUE(printed[1].front().toBool());
    EXPECT_FALSE(window.printing().isPrinting());
}

TEST_F(PrintTest, APrintThatCannotBeWrittenIsReported)
{
    printToFile(output.filePath(QStringLiteral("no-existe/mensaje.pdf")));
    QStringList messages;
    ScopedDialogResponder answers([&](const DialogRequest& r) {
        messages << r.text;
        return answered(velmora::kIdOk);
    });
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
    window.printing().printNow();
    ASSERT_TRUE(printed.wait(kPrintTimeoutMs));
    EXPECT_FALSE(printed.front().front().toBool());
    EXPECT_EQ(messages, QStringList{QStringLiteral("No se pudo imprimir el mensaje.")});
}

TEST_F(PrintTest, AWindowClosedMidPrintFinishesItsPrintsFirst)
{
    const QString pdf = output.filePath(QStringLiteral("mensaje.pdf"));
    printToFile(pdf);
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
    window.printing().printNow();
    window.printing().printNow();
    {
        // The body typed for the print is discarded on purpose.
        ScopedDialogResponder yes([](const DialogRequest&) { return answered(velmora::kIdYes); });
        window.form().SubMnuArchivo(6)->trigger();
    }
    EXPECT_FALSE(window.form().isVisible());
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].front().toBool());
    EXPECT_TRUE(printed[1].front().toBool());
    EXPECT_EQ(pdfPageCount(pdf), 1);
}

TEST_F(PrintTest, WithoutAnyPrinterTheToolbarSaysSo)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has printers installed";
    QList<DialogRequest> shown;
    ScopedDialogResponder answers([&](const DialogRequest& r) {
        shown << r;
        return answered(velmora::kIdOk);
    });
    window.clickMainToolbar(3);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::MessageBox);
    EXPECT_EQ(shown[0].text, QStringLiteral("No hay ninguna impresora instalada."));
    EXPECT_FALSE(window.printing().isPrinting());
}

TEST_F(PrintTest, ThePreviewShowsThePagesAndClosesCleanly)
{
    window.eval(QStringLiteral("document.body.innerHTML = '<p style=\"page-break-after: always\">Uno</p><p>Dos</p>'; true"));
    int pagesSeen = -1;
    bool wasModal = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        auto* pages = preview ? preview->findChild<QPrintPreviewWidget*>() : nullptr;
        if (!pages || pages->pageCount() == 0)
            return;
        pagesSeen = pages->pageCount();
        wasModal = preview->isModal();
        preview->reject();
    });
    poll.start(50);
    QTimer::singleShot(kPrintTimeoutMs, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    window.form().SubMnuArchivo(3)->trigger();
    poll.stop();
    EXPECT_EQ(pagesSeen, 2);
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window.printing().isPrinting());

    // The engine is free again for the next job.
    printToFile(output.filePath(QStringLiteral("despues.pdf")));
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
    window.printing().printNow();
    ASSERT_TRUE(printed.wait(kPrintTimeoutMs));
    EXPECT_TRUE(printed.front().front().toBool());
}

} // namespace
