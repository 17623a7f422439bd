// A message from start to end as a user makes it: the window started, recipients and subject
// typed, a body typed with a picture in it, two files attached, priority and read receipt
// chosen, "Enviar" pressed; then what the SMTP server received.
#include "tests/composer/EndToEndWindow.h"

#include "platform/controls/ListView.h"
#include "tests/support/ParsedMail.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>

using velmora::DialogAnswer;
using velmora::DialogRequest;
using velmora::ScopedDialogResponder;

namespace {

// Sends one message through the whole program and compares what arrives with what was put in.
// EndToEndWindow supplies the running window and its input helpers, and SmtpFixture keeps what the
// program delivers. Files are written to a temporary folder first, then the header fields, body,
// inserted picture, attachments and options are set, and only then is the message sent. ParsedMail
// takes the received bytes apart, and the five leaf parts are checked by position, so the order in
// which they were added matters.
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");

// Returns the full path of the new file. The data is on disk by the time the caller uses the path,
// because the QFile closes when it goes out of scope. An open that fails is recorded without
// ending the test.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& contents)
{
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return file.fileName();
}

TEST(EndToEndTest, ComposeAttachChooseAndSend)
{
    // Declared before the window so that it outlives it: locals are destroyed in reverse order.
    SmtpFixture server;
    EndToEndWindow window;
    velmora::Form1& form = window.form();
    // The account is written after the window has loaded, so the send has to work with values that
    // were not there at start-up.
    window.writeAccount(server.port());
    QTemporaryDir files;
    const QString picture = writeFile(files, QStringLiteral("sello.gif"), kGif);
    const QString report = writeFile(files, QStringLiteral("informe.txt"), "Cifras del trimestre\n");
    QImage chart(40, 40, QImage::Format_RGB32);
    chart.fill(Qt::darkCyan);
    const QString sheet = files.filePath(QStringLiteral("grafico.png"));
    ASSERT_TRUE(chart.save(sheet, "PNG"));
    // The picture is read back from disk because the attachment must match the encoded PNG file
    // byte for byte, not the pixels of the QImage.
    QFile chartFile(sheet);
    ASSERT_TRUE(chartFile.open(QIODevice::ReadOnly));
    const QByteArray chartBytes = chartFile.readAll();

    QTest::keyClicks(form.TxtPara(), QStringLiteral("Ana Gomez <ana@example.com>"));
    QTest::keyClicks(form.TxtAsunto(), QStringLiteral("Informe de marzo"));

    form.WebBrowser1()->setFocus();
    window.eval(QStringLiteral("document.body.focus(); true"));
    // Keys go to the focus proxy, the widget that takes input on behalf of the browser control.
    // The page handles them asynchronously, hence the polling that follows.
    QTest::keyClicks(form.WebBrowser1()->focusProxy(), QStringLiteral("Hola Ana"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.bodyText().trimmed() == QStringLiteral("Hola Ana"); }, 10000));
    // The picture goes in by its local file URL, which the checks on the HTML part rely on later.
    // No answer from the page counts as false and ends the test.
    ASSERT_TRUE(awaitAnswer<bool>([&](auto done) {
                    form.HTML()->execCommand(QStringLiteral("InsertImage"), false,
                                             QUrl::fromLocalFile(picture).toString(), done);
                }).value_or(false));

    {
        // The chooser is answered with both paths in this order, which fixes their rows in the
        // list and their order in the mail. The block ends this responder before send() sets up
        // its own dialog answers.
        ScopedDialogResponder chooser([&](const DialogRequest&) { return DialogAnswer{1, {}, {report, sheet}}; });
        window.clickMainToolbar(2);
    }
    ASSERT_EQ(form.ListView1()->count(), 2);
    EXPECT_EQ(form.ListView1()->itemText(1), QStringLiteral("grafico.png (1 KB)"));

    window.clickMainToolbar(6);
    ASSERT_TRUE(form.MnuPrioridad()->isVisible());
    // Item 2 is "Alta", which must arrive as X-Priority 1. The click lands on the centre of the
    // item's rectangle in the open menu.
    QTest::mouseClick(form.MnuPrioridad(), Qt::LeftButton, {},
                      form.MnuPrioridad()->actionGeometry(form.SubMnuPrioridad(2)).center());
    form.SubMnuOpciones(1)->trigger();

    // send() returns the texts of the message boxes shown, so an empty string means that none
    // appeared and the mail arrived.
    ASSERT_EQ(window.send(server), QString());
    const QList<SmtpFixture::Received> received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].sender, QStringLiteral("cuenta@ejemplo.com"));
    EXPECT_EQ(received[0].recipients, QStringList{QStringLiteral("ana@example.com")});

    const ParsedMail mail(received[0].data);
    ASSERT_TRUE(mail.isValid());
    EXPECT_EQ(mail.subject(), QStringLiteral("Informe de marzo"));
    EXPECT_EQ(mail.addresses("To"), QStringList{QStringLiteral("ana@example.com")});
    EXPECT_EQ(mail.header("X-Priority"), QStringLiteral("1"));
    EXPECT_EQ(mail.header("Disposition-Notification-To"), QStringLiteral("cuenta@ejemplo.com"));
    // Read from left to right, the leaves are body text, HTML, GIF, informe.txt and grafico.png.
    // That gives the indexes 2, 3 and 4 used on the list of parts below.
    EXPECT_EQ(mail.structure(),
              QStringLiteral("multipart/mixed[multipart/alternative[text/plain,multipart/related[text/html,image/gif]],"
                             "text/plain,image/png]"));

    const QString html = mail.textOf(QStringLiteral("text/html"));
    EXPECT_TRUE(html.contains(QStringLiteral("Hola Ana")));
    // There are two text/plain leaves, the body's plain version and informe.txt, but just the
    // first can hold this text.
    EXPECT_TRUE(mail.textOf(QStringLiteral("text/plain")).contains(QStringLiteral("Hola Ana")));
    const QList<ParsedMail::Part> parts = mail.leaves();
    ASSERT_EQ(parts.size(), 5);
    const ParsedMail::Part& image = parts[2];
    EXPECT_EQ(image.content, kGif);
    ASSERT_FALSE(image.contentIdHeader.isEmpty());
    // Takes the angle brackets off: "<a@b>" has 5 characters, so mid(1, 3) leaves "a@b", the form
    // that a cid: link uses.
    const QString cid = image.contentIdHeader.mid(1, image.contentIdHeader.size() - 2);
    EXPECT_TRUE(html.contains(QStringLiteral("cid:") + cid)) << html.toStdString();
    // A file: link left in the HTML would point to the sender's disk, where the recipient cannot
    // reach it.
    EXPECT_FALSE(html.contains(QStringLiteral("file:")));

    EXPECT_EQ(parts[3].disposition, QStringLiteral("attachment"));
    EXPECT_EQ(parts[3].fileName, QStringLiteral("informe.txt"));
    EXPECT_EQ(parts[3].content, QByteArray("Cifras del trimestre\n"));
    EXPECT_EQ(parts[4].fileName, QStringLiteral("grafico.png"));
    EXPECT_EQ(parts[4].content, chartBytes);

    // The window keeps the message as it was: a send changes nothing of it.
    EXPECT_EQ(form.ListView1()->count(), 2);
    EXPECT_EQ(form.TxtAsunto()->text(), QStringLiteral("Informe de marzo"));
    EXPECT_EQ(window.bodyText().trimmed(), QStringLiteral("Hola Ana"));
}

} // namespace
