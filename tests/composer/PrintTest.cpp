// Printing the body: at once from the toolbar, after the dialog from the menu, and the preview.
// The engine prints pages as pictures, so what reached the paper is read back by OCR.
#include "tests/composer/EndToEndWindow.h"
#include "tests/platform/editing/WhenModal.h"


#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QUrl>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>

using velmora::DialogAnswer;
using velmora::DialogKind;
using velmora::DialogRequest;
using velmora::ScopedDialogResponder;

namespace {

// One minute, in milliseconds, as the limit for a print or the preview. Waiting on a signal ends
// as soon as it arrives, so a quick machine does not spend this time.
constexpr int kPrintTimeoutMs = 60000;

// Gives the program's standard output. A program that does not start, runs over a minute or exits
// with another code than 0 gives "<name failed: ...>" with its error text instead, so the cause
// appears in the message of the check that reads the result.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What reading the printed pages back needs from the machine, or "" when it is all there.
QString missingReaders()
{
    QStringList missing;
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        missing << QStringLiteral("poppler-utils");
    // The languages are asked for only once the program is known to exist. The list is split into
    // lines and compared whole, so another language whose name merely contains "spa" does not
    // count.
    if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
        missing << QStringLiteral("tesseract-ocr");
    else if (!run(QStringLiteral("tesseract"), {QStringLiteral("--list-langs")}).split(QLatin1Char('\n')).contains(QStringLiteral("spa")))
        missing << QStringLiteral("tesseract-ocr-spa");
    return missing.isEmpty() ? QString()
                             : QStringLiteral("reading printed pages needs the Debian packages ") + missing.join(QStringLiteral(", "));
}

// The text of every page of the PDF file, as a Spanish reader would see it.
QString readPrintedText(const QString& pdf)
{
    // The pictures live in a folder that is deleted on return, so they must be read before then.
    QTemporaryDir pages;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), pdf, pages.filePath(QStringLiteral("page"))});
    QString text;
    // pdftoppm numbers its files by page, and sorting by name puts the text together in page
    // order. If no picture was made the loop does not run and the text is empty.
    for (const QString& page : QDir(pages.path()).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name))
        text += run(QStringLiteral("tesseract"), {pages.filePath(page), QStringLiteral("-"), QStringLiteral("-l"), QStringLiteral("spa")});
    return text;
}

// The first page of the PDF file as a colour picture.
QImage printedPage(const QString& pdf)
{
    // With -singlefile the picture is named page.png, without a page number. If it was not made
    // the result is a null image, which shareOf counts as 0.
    QTemporaryDir pages;
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, pages.filePath(QStringLiteral("page"))});
    return QImage(pages.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
}

// The share of the picture's pixels that are near the colour.
double shareOf(const QImage& page, QColor colour)
{
    qint64 near = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // The three channel differences are added up and must stay below 60. Against (230, 20,
            // 20), a pixel of (220, 40, 45) differs by 10 + 20 + 25 = 55 and counts; (210, 40, 40)
            // differs by 60 and does not.
            near += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                        + std::abs(c.blue() - colour.blue()) < 60;
        }
    }
    // A null image has no pixels, so it is answered before the division.
    return page.isNull() ? 0 : double(near) / (double(page.width()) * page.height());
}

// The "Pages size:" line of pdfinfo, in points: width and height of the first page.
QSizeF pdfPageSize(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("Page size:")))
            continue;
        // The label is 10 characters long. What follows, such as "595 x 842 pts (A4)", splits into
        // words with the width first, the "x" second and the height third. Without such a line the
        // function returns an invalid size.
        const QStringList words = line.mid(10).simplified().split(QLatin1Char(' '));
        if (words.size() >= 3)
            return QSizeF(words[0].toDouble(), words[2].toDouble());
    }
    return QSizeF();
}

// Gives 0 when pdfinfo fails or prints no such line, so a missing file cannot pass for a printed
// one.
int pdfPageCount(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return 0;
}

// Sets the result alone and leaves the answer's other members at their defaults.
DialogAnswer answered(int result)
{
    DialogAnswer answer;
    answer.result = result;
    return answer;
}

// Each test gets its own window and output folder, so the same file name can be used in several
// tests. A test normally sends the printer to a file, starts a print and waits for the printed
// signal, whose first argument tells whether it went well.
class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = missingReaders();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        // Skipping in SetUp skips the test's body as well, so the tests below can count on this
        // text being there. At 48 px, or half an inch, the letters are about 75 pixels high in a
        // picture of 150 dots per inch.
        window.eval(QStringLiteral("document.body.innerHTML = '<p style=\"font-size:48px\">Canción del año</p>'; true"));
    }

    // Must be called before the print is started. The setting stays on the window's printer, so
    // later prints go to the same file until another path is given.
    void printToFile(const QString& path)
    {
        window.printing().printer().setOutputFormat(QPrinter::PdfFormat);
        window.printing().printer().setOutputFileName(path);
    }


    // Prints at once, as the toolbar does, and waits for the end.
    bool printNow()
    {
        // The spy is connected before the print starts, so its signal cannot be missed. A timeout
        // gives false, the same as a print that reports failure.
        QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
        window.printing().printNow();
        return printed.wait(kPrintTimeoutMs) && printed.front().front().toBool();
    }

    EndToEndWindow window;
    QTemporaryDir output;
};

TEST_F(PrintTest, TheToolbarPrintsTheBodyAtOnceWithoutADialog)
{
    const QString pdf = output.filePath(QStringLiteral("mensaje.pdf"));
    printToFile(pdf);
    QList<DialogRequest> shown;
    // Answering OK keeps a dialog that should not come up from holding the test; it is recorded
    // and fails the check below.
    ScopedDialogResponder answers([&](const DialogRequest& r) {
        shown << r;
        return answered(velmora::kIdOk);
    });
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
    window.clickMainToolbar(3);
    ASSERT_TRUE(printed.wait(kPrintTimeoutMs));
    EXPECT_TRUE(printed.front().front().toBool());
    EXPECT_TRUE(shown.isEmpty());
    const QString text = readPrintedText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Canción del año"))) << text.toStdString();
}

// A PDF file is written by the engine: its text is text that pdftotext reads as it was written,
// in fonts of its own, inside the margins a page set-up offers.
TEST_F(PrintTest, APrintToAPdfFileKeepsItsTextAndTheDefaultMargins)
{
    // SetUp does not look for pdftotext, so it is checked here.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "reading the text back needs the Debian package poppler-utils";
    const QString pdf = output.filePath(QStringLiteral("texto.pdf"));
    printToFile(pdf);
    ASSERT_TRUE(printNow());
    const QString text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Canción del año"))) << text.toStdString();
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    // pdffonts prints two heading lines and then one line for each font, so three lines mean at
    // least one font in the file.
    EXPECT_GE(fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3) << fonts.toStdString();
    EXPECT_LT(QFileInfo(pdf).size(), 200 * 1024) << "a page of text, not a picture of the page";

    // Where the first word stands, in points from the page's corner: the margin, 19.05 mm, is
    // 54 points.
    const QString boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The first word box belongs to the start of the body's single paragraph. pdftotext measures
    // yMin from the top of the page.
    const QRegularExpressionMatch word = QRegularExpression(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""))
                                             .match(boxes);
    ASSERT_TRUE(word.hasMatch()) << boxes.toStdString();
    const double left = word.captured(1).toDouble();
    const double top = word.captured(2).toDouble();
    // 19.05 mm / 25.4 × 72 = 54 points. The left edge may lie up to 20 points further in; the top
    // has no upper limit, since a paragraph can have space of its own above it.
    EXPECT_GE(left, 54.0);
    EXPECT_LT(left, 54.0 + 20);
    EXPECT_GE(top, 54.0);
    EXPECT_EQ(window.printing().printer().pageLayout().margins(QPageLayout::Millimeter),
              QMarginsF(19.05, 19.05, 19.05, 19.05));
}

TEST_F(PrintTest, TheMenuAsksWithThePrintDialogFirst)
{
    const QString pdf = output.filePath(QStringLiteral("mensaje.pdf"));
    printToFile(pdf);
    QList<DialogRequest> shown;
    // Captured by reference, so changing it alters the reply to the next dialog: 0 cancels, 1
    // accepts.
    int answer = 0;
    ScopedDialogResponder answers([&](const DialogRequest& r) {
        shown << r;
        return answered(answer);
    });
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);

    // The responder answers within the trigger, so the request is already recorded when it returns
    // and no waiting is needed.
    window.form().SubMnuArchivo(4)->trigger();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, DialogKind::Print);
    EXPECT_EQ(shown[0].owner, &window.form());
    EXPECT_FALSE(window.printing().isPrinting()) << "cancelled";

    answer = 1;
    window.form().SubMnuArchivo(4)->trigger();
    EXPECT_EQ(shown.size(), 2);
    ASSERT_TRUE(printed.wait(kPrintTimeoutMs));
    // One signal after two requests: the cancelled one started no print.
    EXPECT_EQ(printed.size(), 1);
    EXPECT_EQ(pdfPageCount(pdf), 1);
}

TEST_F(PrintTest, ASecondPrintWhileOneRunsWaitsItsTurn)
{
    printToFile(output.filePath(QStringLiteral("mensaje.pdf")));
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
    // The second call comes before the event loop has run again, so the first print has had no
    // chance to report its end.
    window.printing().printNow();
    window.printing().printNow();
    EXPECT_TRUE(window.printing().isPrinting());
    // The count is checked before waiting, because wait looks for a new signal and would miss two
    // that had already come. A timeout also ends the loop, and the count below then fails.
    while (printed.size() < 2 && printed.wait(kPrintTimeoutMs)) {
    }
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].front().toBool());
    EXPECT_TRUE(printed[1].front().toBool());
    EXPECT_FALSE(window.printing().isPrinting());
}

TEST_F(PrintTest, APrintThatCannotBeWrittenIsReported)
{
    // The folder "no-existe" is never created, so the file cannot be opened for writing.
    printToFile(output.filePath(QStringLiteral("no-existe/mensaje.pdf")));
    QStringList messages;
    ScopedDialogResponder answers([&](const DialogRequest& r) {
        messages << r.text;
        return answered(velmora::kIdOk);
    });
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
    window.printing().printNow();
    ASSERT_TRUE(printed.wait(kPrintTimeoutMs));
    // A failed print still ends with the signal, carrying false, and the user is told once: the
    // list must hold exactly this one message.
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
        // Closing has to see both prints through before the trigger returns. Nothing between here
        // and the count below waits for the signal, so a close that left a print running would
        // show fewer than two.
        window.form().SubMnuArchivo(6)->trigger();
    }
    EXPECT_FALSE(window.form().isVisible());
    ASSERT_EQ(printed.size(), 2);
    EXPECT_TRUE(printed[0].front().toBool());
    EXPECT_TRUE(printed[1].front().toBool());
    // Both prints went to the same path, and the file still has one page: the second replaced the
    // first and did not add to it.
    EXPECT_EQ(pdfPageCount(pdf), 1);
}

TEST_F(PrintTest, WithoutAnyPrinterTheToolbarSaysSo)
{
    // Needs a machine without printers. Unlike the other tests, this one does not send the printer
    // to a file, so the toolbar meets the printer as the window set it up.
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
    // The forced break after the first paragraph makes the two pages expected below.
    window.eval(QStringLiteral("document.body.innerHTML = '<p style=\"page-break-after: always\">Uno</p><p>Dos</p>'; true"));
    // Starts at -1 so that a preview that never showed a page differs from any real count.
    int pagesSeen = -1;
    bool wasModal = false;
    QTimer poll;
    // The trigger below does not return while the preview is open, so the checks run from this
    // timer inside the dialog's own event loop. It passes over ticks until there is a preview with
    // pages, then notes what it saw and closes it.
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
    // If the pages never come, this closes whatever dialog is open, the trigger returns and the
    // test fails on the count instead of hanging.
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
    // A print straight after the preview shows that closing it left nothing holding the printer.
    QSignalSpy printed(&window.printing(), &velmora::DocumentPrinter::printed);
    window.printing().printNow();
    ASSERT_TRUE(printed.wait(kPrintTimeoutMs));
    EXPECT_TRUE(printed.front().front().toBool());
}

TEST_F(PrintTest, APageSetUpChosenInItsDialogShapesThePrintedPages)
{
    const QString upright = output.filePath(QStringLiteral("vertical.pdf"));
    printToFile(upright);
    // This first print gives the size to compare with, so the test does not depend on the default
    // paper.
    ASSERT_TRUE(printNow());
    const QSizeF before = pdfPageSize(upright);
    ASSERT_GT(before.height(), before.width()) << "pages start upright";

    // The user turns the page in the real dialog and accepts it.
    const auto opened = whenModal<QPageSetupDialog>([](QPageSetupDialog* dialog) {
        // Looked up by the name Qt gives the button in its dialog. If it is not found the dialog
        // is accepted all the same, and the size check below fails.
        QRadioButton* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
        if (landscape)
            landscape->click();
        dialog->accept();
    });
    // The handler has to be in place before this, since the trigger returns only after the dialog
    // closes.
    window.form().SubMnuArchivo(2)->trigger();
    ASSERT_TRUE(*opened) << "\"Configurar impresora\" opened no page set-up";

    const QString turned = output.filePath(QStringLiteral("apaisada.pdf"));
    printToFile(turned);
    ASSERT_TRUE(printNow());
    const QSizeF after = pdfPageSize(turned);
    // Width and height change places, within a point for rounding: 595 by 842 would become 842 by
    // 595.
    EXPECT_NEAR(after.width(), before.height(), 1.0) << "the same paper, turned";
    EXPECT_NEAR(after.height(), before.width(), 1.0);
}

TEST_F(PrintTest, PicturesAndTheBackgroundPictureArePrinted)
{
    // Both pictures are of a single colour, far apart from each other and from white, so counting
    // near pixels tells them apart. The background is 16 by 16 and covers the page by repeating.
    QImage red(200, 120, QImage::Format_RGB32);
    red.fill(QColor(230, 20, 20));
    const QString picture = output.filePath(QStringLiteral("roja.png"));
    ASSERT_TRUE(red.save(picture, "PNG"));
    QImage blue(16, 16, QImage::Format_RGB32);
    blue.fill(QColor(20, 40, 230));
    const QString background = output.filePath(QStringLiteral("fondo.png"));
    ASSERT_TRUE(blue.save(background, "PNG"));
    // The addresses go in as quoted JSON strings, which are also valid script strings. Both are
    // filled in by one arg call, so a percent sign in the first cannot be taken for the place of
    // the second.
    window.eval(QStringLiteral("document.body.setAttribute('background', %1);"
                               "document.body.innerHTML = '<p><img src=' + JSON.stringify(%2) + '></p>';"
                               "true")
                    .arg(jsonString(QUrl::fromLocalFile(background).toString()),
                         jsonString(QUrl::fromLocalFile(picture).toString())));
    // Both pictures loaded, and a frame drawn since: the page shows them before it is printed.
    window.eval(QStringLiteral("window.shown = false;"
                               "Promise.all([document.images[0], Object.assign(new Image(), {src: %1})].map("
                               "  function (p) { return p.decode(); }))"
                               ".then(function () { requestAnimationFrame(function () {"
                               "  requestAnimationFrame(function () { window.shown = true; }); }); });"
                               "true")
                    .arg(jsonString(QUrl::fromLocalFile(background).toString())));
    // The script returns before the pictures are decoded, so the flag it sets at the end is polled
    // for up to ten seconds. It was set to false first, which keeps the question valid from the
    // start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.eval(QStringLiteral("window.shown")).toBool(); }, 10000));

    const QString pdf = output.filePath(QStringLiteral("con-imagenes.pdf"));
    printToFile(pdf);
    ASSERT_TRUE(printNow());
    const QImage page = printedPage(pdf);
    ASSERT_FALSE(page.isNull());
    // The tiled background covers most of the page; the picture, 200 by 120 pixels on a page of
    // about 800 by 1100, a few hundredths of it.
    EXPECT_GT(shareOf(page, QColor(20, 40, 230)), 0.5) << "the background picture";
    // 200 × 120 out of 800 × 1100 is about 0.027, so 0.01 leaves room for scaling and for edge
    // pixels blended with the background.
    EXPECT_GT(shareOf(page, QColor(230, 20, 20)), 0.01) << "the picture";

    // A page colour without a picture is printed too.
    window.eval(QStringLiteral("document.body.removeAttribute('background'); document.body.bgColor = '#20C040'; true"));
    // A new file, so the page measured cannot be the one printed before. The background picture is
    // taken away first, or its tiles would cover the colour.
    const QString coloured = output.filePath(QStringLiteral("color.pdf"));
    printToFile(coloured);
    ASSERT_TRUE(printNow());
    EXPECT_GT(shareOf(printedPage(coloured), QColor(0x20, 0xC0, 0x40)), 0.5) << "the page colour";
}

} // namespace
