// What stays of a message: the copy of what was sent, on this machine and on the IMAP server,
// drafts saved and opened again, and messages written by other programs opened to go on with.
#include "composer/Form1.h"
#include "composer/MessageFiles.h"
#include "composer/UserFolders.h"
#include "platform/controls/ListView.h"
#include "platform/mail/Maildir.h"
#include "tests/composer/EndToEndWindow.h"
#include "tests/composer/ScratchFiles.h"
#include "tests/support/ImapFixture.h"
#include "tests/support/ParsedMail.h"
#include "tests/support/PictureBytes.h"
#include "tests/support/PythonEmail.h"
#include "tests/support/TestPaths.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QUrl>

using namespace velmora;

namespace {

// kGif is also the expected content of the background unpacked from ajeno.eml, so the bytes
// ScratchFiles::gif() gives and the ones in that stored message have to stay equal.
const QByteArray kGif = ScratchFiles::gif();
const QByteArray kPng = pngBytes();

// A file that cannot be opened reads as empty, so comparing it with expected bytes fails in the
// test instead of stopping it.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lists the folder anew on each call. The tests compare a count with an earlier one, so messages
// left there before do no harm.
QStringList sentMessages()
{
    return mail::Maildir(sentFolder()).messages();
}

QStringList drafts()
{
    return mail::Maildir(draftsFolder()).messages();
}

// The scratch files belong to the fixture, which is destroyed after the test body. Paths given to
// a window declared in the body therefore stay valid for as long as that window lives.
class SentDrafts : public ::testing::Test {
protected:
    QString file(const QString& name, const QByteArray& content) { return files.write(name, content); }

    // A message with everything a draft must bring back: both rows, pictures, a background,
    // attachments, high priority and a receipt.
    void compose(EndToEndWindow& window)
    {
        Form1& form = window.form();
        form.TxtPara()->setText(QStringLiteral("José Pérez <jose@ejemplo.es>"));
        form.TxtCC()->setText(QStringLiteral("ana@ejemplo.es"));
        form.SubMnuVer(1)->trigger();
        form.TxtCCO()->setText(QStringLiteral("oculto@ejemplo.es"));
        form.TxtAsunto()->setText(QStringLiteral("Informe del año"));
        const QString sun = QUrl::fromLocalFile(file(QStringLiteral("sol.gif"), kGif)).toString();
        // Fully encoded, the space in the name becomes %20, so the markup's address of this
        // picture differs from its name on disk.
        const QString moon = QUrl::fromLocalFile(file(QStringLiteral("luna llena.png"), kPng)).toString(QUrl::FullyEncoded);
        // The background goes in as a plain path and the pictures as file URLs. The three-argument
        // arg() fills all markers in one pass, so the %20 inside moon is not taken for a marker.
        window.setMarkup(QStringLiteral("<html><head></head><body background=\"%1\"><p>Hola José:</p>"
                                        "<p>.linea con punto</p><p><img src=\"%2\" alt=\"sol\"> y <img src=\"%3\"></p>"
                                        "</body></html>")
                             .arg(file(QStringLiteral("fondo.png"), kPng), sun, moon));
        window.attachments().AddAttachmentItem(file(QStringLiteral("Cuentas año «2026».pdf"), "%PDF-1.4 cuentas"),
                                               *form.ListView1());
        // The second line begins with a dot, the case SMTP doubles on the way and the receiver has
        // to undo.
        window.attachments().AddAttachmentItem(file(QStringLiteral("notas.txt"), "uno\r\n.dos\r\n"), *form.ListView1());
        form.SubMnuPrioridad(2)->trigger();
        // setChecked() gives a known state whatever it was before, where trigger() would flip a
        // checkable item.
        form.SubMnuOpciones(1)->setChecked(true);
    }

    ScratchFiles files;
};

TEST_F(SentDrafts, ASendKeepsWhatTheServerReceivedInTheSentFolder)
{
    SmtpFixture server;
    EndToEndWindow window;
    window.writeAccount(server.port());
    compose(window);
    // Taken after composing and just before sending, so the difference counted below is the send's
    // own.
    const QStringList before = sentMessages();

    // send() gives back what the user was told. Empty means the message left without a word; the
    // failed copy in the IMAP test comes back here as text.
    ASSERT_EQ(window.send(server), QString());

    const QStringList after = sentMessages();
    ASSERT_EQ(after.size(), before.size() + 1);
    ASSERT_EQ(server.received().size(), 1);
    // The server undid the dot stuffing; what is kept was never stuffed.
    EXPECT_EQ(contentsOf(after.last()), server.received().first().data);
    // In a Maildir name the letters after ":2," are the flags, and S stands for seen: the user's
    // own message is not kept as unread.
    EXPECT_TRUE(after.last().endsWith(QStringLiteral(":2,S")));
    EXPECT_TRUE(PythonEmail(contentsOf(after.last())).isValid());
}

TEST_F(SentDrafts, WithTheImapOptionTheSameBytesGoToTheServersSentFolder)
{
    // The fixture answers with the reason it cannot run here, or with nothing. The reason becomes
    // the skip message, so a machine without its needs does not fail the test.
    const std::string missing = ImapFixture::missing();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    SmtpFixture server;
    ImapFixture imap({QStringLiteral("Enviados")});
    EndToEndWindow window;
    window.writeAccount(server.port());
    const clsIni ini;
    // The window already exists when these are written, so the copy works only if the program
    // reads them after that. None of them names a folder, yet the copy is expected in "Enviados".
    for (const auto& [key, value] : {std::pair{kKeyCopiaImap, QStringLiteral("1")},
                                     std::pair{kKeyServidorImap, QStringLiteral("127.0.0.1")},
                                     std::pair{kKeyPuertoImap, QString::number(imap.port())},
                                     std::pair{kKeySslImap, QStringLiteral("0")}})
        ASSERT_TRUE(ini.writeValue(settingsFilePath(), kSectionVelmora, key, value));
    compose(window);

    ASSERT_EQ(window.send(server), QString());
    const QList<ImapFixture::Stored> copies = imap.messages(QStringLiteral("Enviados"));
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(copies.first().data, server.received().first().data);
    // Flagged as seen on the server too, matching the S of the local copy.
    EXPECT_TRUE(copies.first().flags.contains(QStringLiteral("\\Seen")));

    // Without the server the message still leaves, and the user hears of the copy.
    imap.stop();
    const qsizetype kept = sentMessages().size();
    // Another message, so that "Enviar" asks nothing before sending it.
    window.form().TxtAsunto()->setText(window.form().TxtAsunto()->text() + QStringLiteral(" (2)"));
    // The failed copy must not turn into a failed send. Only the beginning of the text is
    // compared, which leaves the detail after the connection error open.
    const QString told = window.send(server);
    // The fixture counts from the start of the test: one message from the first send and one from
    // this.
    EXPECT_EQ(server.received().size(), 2);
    EXPECT_TRUE(told.startsWith(QStringLiteral("El mensaje se envió, pero no se pudo guardar una copia.\n"
                                               "No se pudo guardar una copia del mensaje en el servidor «127.0.0.1»: "
                                               "no se pudo conectar con el servidor")))
        << told.toStdString();
    // The copy on this machine does not depend on the one for the server.
    EXPECT_EQ(sentMessages().size(), kept + 1);
}

// Sends a message directly, saves it as a draft, opens the draft in a second window and sends it
// from there, then compares the two messages the server got. The first window is gone before the
// second one starts, so what the second shows has to come from the draft's file.
TEST_F(SentDrafts, ADraftOpenedAgainSendsWhatSendingDirectlySends)
{
    SmtpFixture server;
    QString draft;
    {
        EndToEndWindow window;
        window.writeAccount(server.port());
        compose(window);
        ASSERT_EQ(window.send(server), QString());

        const qsizetype before = drafts().size();
        // The spy has to exist before the key press. Its wait() counts only signals that arrive
        // while it waits, so the test relies on saving to finish later through the event loop and
        // not inside the key press.
        QSignalSpy saved(window.form().messageFiles(), &MessageFiles::draftSaved);
        QTest::keyClick(window.form().TxtAsunto(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(saved.wait(15000));
        draft = saved.first().first().toString();
        ASSERT_FALSE(draft.isEmpty());
        EXPECT_EQ(drafts().size(), before + 1);
        // D marks a draft and S seen, written in alphabetical order as Maildir asks.
        EXPECT_TRUE(draft.endsWith(QStringLiteral(":2,DS")));
        // Saving again replaces it.
        window.form().TxtAsunto()->setText(QStringLiteral("Informe del año 2026"));
        window.form().messageFiles()->saveDraft();
        ASSERT_TRUE(saved.wait(15000));
        // The second save goes to a file with another name and removes the first, so the count
        // stays at before + 1. From here on draft holds the new path.
        EXPECT_FALSE(QFile::exists(draft));
        draft = saved.last().first().toString();
        EXPECT_EQ(drafts().size(), before + 1);
        // Saved, so closing asks nothing.
        DialogsAnsweredOk dialogs;
        window.form().close();
        EXPECT_TRUE(dialogs.requests.isEmpty());
    }

    EndToEndWindow reopened;
    reopened.writeAccount(server.port());
    {
        // The responder lives only for this block, so the file dialog has to come up inside
        // trigger(). Any other dialog gets the same accepting result, but no file.
        ScopedDialogResponder chooser([&](const DialogRequest& request) {
            DialogAnswer answer;
            answer.result = 1;
            if (request.kind == DialogKind::OpenFile)
                answer.files = {draft};
            return answer;
        });
        reopened.form().SubMnuArchivo(10)->trigger();
    }
    Form1& form = reopened.form();
    // Opening finishes later. The subject is taken as the sign that the fields are filled, so
    // those checked next are not waited for one by one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.TxtAsunto()->text() == QStringLiteral("Informe del año 2026"); }, 15000));
    EXPECT_EQ(form.TxtPara()->text(), QStringLiteral("José Pérez <jose@ejemplo.es>"));
    EXPECT_EQ(form.TxtCC()->text(), QStringLiteral("ana@ejemplo.es"));
    EXPECT_EQ(form.TxtCCO()->text(), QStringLiteral("oculto@ejemplo.es"));
    EXPECT_TRUE(form.SubMnuVer(1)->isChecked());
    EXPECT_EQ(form.priorityIndex(), 2);
    EXPECT_TRUE(form.SubMnuOpciones(1)->isChecked());
    ASSERT_EQ(form.ListView1()->count(), 2);
    // The page loads on its own time, so the body needs a wait separate from the subject's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reopened.bodyText().contains(QStringLiteral("Hola José")); }, 15000));
    // Its pictures are files again, and shown.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // A broken picture also counts as complete in the browser; only a naturalWidth above zero
        // shows that it was decoded.
        return reopened.eval(QStringLiteral("document.images.length === 2 && Array.prototype.every.call(document.images,"
                                            " function (i) { return i.src.indexOf('file:') === 0 && i.complete"
                                            " && i.naturalWidth > 0; })"))
            .toBool();
    }, 15000));

    ASSERT_EQ(reopened.send(server), QString());
    ASSERT_EQ(server.received().size(), 2);
    // The messages cannot be compared whole, since the subject changed from "Informe del año" to
    // "Informe del año 2026" between them. Their parts are compared in order.
    const QList<ParsedMail::Part> direct = ParsedMail(server.received()[0].data).leaves();
    const QList<ParsedMail::Part> fromDraft = ParsedMail(server.received()[1].data).leaves();
    ASSERT_EQ(direct.size(), fromDraft.size());
    for (qsizetype i = 0; i < direct.size(); ++i) {
        SCOPED_TRACE(direct[i].type.toStdString());
        EXPECT_EQ(direct[i].type, fromDraft[i].type);
        EXPECT_EQ(direct[i].contentIdHeader, fromDraft[i].contentIdHeader);
        // Text parts without a file name, the bodies, are matched by type and Content-ID only.
        // notas.txt is text but has a name, so its content is compared like that of the pictures
        // and the PDF.
        if (!direct[i].type.startsWith(QStringLiteral("text/")) || !direct[i].fileName.isEmpty()) {
            EXPECT_EQ(direct[i].content, fromDraft[i].content);
            EXPECT_EQ(direct[i].fileName, fromDraft[i].fileName);
        }
    }
    // A blind copy's address belongs in the envelope, so a draft that lost it would show here.
    EXPECT_EQ(server.received()[1].recipients, server.received()[0].recipients);
    // Sent, the draft is gone.
    EXPECT_FALSE(QFile::exists(draft));
}

TEST_F(SentDrafts, AMessageWrittenElsewhereOpensWithItsPicturesShown)
{
    EndToEndWindow window;
    window.form().messageFiles()->open(sourceDir() + QStringLiteral("/tests/platform/mail/messages/ajeno.eml"));
    Form1& form = window.form();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.bodyText().contains(QStringLiteral("Hola José, mira el sol")); }, 15000));
    EXPECT_EQ(form.TxtAsunto()->text(), QStringLiteral("Reunión del lunes"));
    EXPECT_EQ(form.ListView1()->count(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return window.eval(QStringLiteral("Array.prototype.filter.call(document.images, function (i) {"
                                          " return i.src.indexOf('file:') === 0 && i.complete && i.naturalWidth > 0; }).length"))
                   .toInt()
            == 2;
    }, 15000));
    // getAttribute() gives the value as written, not resolved to a URL. It has to be a plain path,
    // or contentsOf() could not open it and would return nothing.
    const QString background = window.eval(QStringLiteral("document.body.getAttribute('background')")).toString();
    EXPECT_EQ(QFileInfo(background).fileName(), QStringLiteral("fondo.gif"));
    EXPECT_EQ(contentsOf(background), kGif);
    // Opened, it is no draft: sending it later leaves its file alone.
    EXPECT_TRUE(form.messageFiles()->currentDraft().isEmpty());

    // What cannot be opened is said, and the message shown stays.
    DialogsAnsweredOk dialogs;
    // The name ends in .eml but the content is a GIF, so the refusal must come from what is
    // inside. It is expected before open() returns, as nothing waits for the dialog.
    form.messageFiles()->open(file(QStringLiteral("foto.eml"), kGif));
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_TRUE(dialogs.requests.first().text.endsWith(QStringLiteral("no es un mensaje de correo.")));
    EXPECT_EQ(form.TxtAsunto()->text(), QStringLiteral("Reunión del lunes"));
}

TEST_F(SentDrafts, AMessageWrittenElsewhereShowsNothingElseOfThisMachine)
{
    // Opened and sent on, its markup would otherwise carry a picture of the user's it names.
    const QString picture = QUrl::fromLocalFile(file(QStringLiteral("privada.png"), kPng)).toString();
    const QByteArray eml = QStringLiteral(
        "From: otro@ejemplo.es\r\nTo: ana@ejemplo.es\r\nSubject: Mira\r\nMIME-Version: 1.0\r\n"
        "Content-Type: text/html; charset=utf-8\r\n\r\n"
        "<html><body background=\"/etc/passwd\"><p>Mira esto</p><img src=\"%1\"><iframe src=\"file:///etc/hostname\"></iframe>"
        "</body></html>\r\n").arg(picture).toUtf8();
    EndToEndWindow window;
    window.form().messageFiles()->open(file(QStringLiteral("ajeno.eml"), eml));
    // Waiting for the paragraph first shows that the page did load; on an empty page the checks
    // for absence below would pass for nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.bodyText().contains(QStringLiteral("Mira esto")); }, 15000));
    const QString markup = window.eval(QStringLiteral("document.documentElement.outerHTML")).toString();
    EXPECT_FALSE(markup.contains(QStringLiteral("privada"))) << markup.toStdString();
    // One search covers both the body's background and the iframe's address.
    EXPECT_FALSE(markup.contains(QStringLiteral("/etc/"))) << markup.toStdString();
    EXPECT_EQ(window.eval(QStringLiteral("document.querySelectorAll('iframe').length")), QVariant(0));
}

TEST_F(SentDrafts, AnOpenedMessagesFolderThatIsALinkIsNotWrittenThrough)
{
    const QString folder = userStateFolder() + QStringLiteral("/abiertos");
    // A link can only be made where nothing stands yet, so a folder left by another test goes
    // first. The parent must exist too, hence the mkpath().
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(userStateFolder()));
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder));
    EndToEndWindow window;
    DialogsAnsweredOk dialogs;
    window.form().messageFiles()->open(sourceDir() + QStringLiteral("/tests/platform/mail/messages/ajeno.eml"));
    // Removed before the first assertion, because a failing ASSERT leaves the test at once and the
    // link would stay for the tests after it. This removes the link, not the folder it points to.
    QFile::remove(folder);

    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_TRUE(dialogs.requests.first().text.endsWith(QStringLiteral("no se pudo crear la carpeta para sus archivos.")))
        << dialogs.requests.first().text.toStdString();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(window.form().TxtAsunto()->text().isEmpty());
}

// Stores a sent message with an encoded name, then types into the "Para" field. Only the text
// after the last comma counts: "m" offers nothing, "ma" opens the list.
TEST_F(SentDrafts, AddressesOfSentMessagesAreOfferedAfterTwoLetters)
{
    // Stored before the window is made, so the address is there whenever the window reads the
    // folder.
    mail::Maildir(sentFolder()).store("To: =?utf-8?q?Mar=C3=ADa_L=C3=B3pez?= <maria@ejemplo.org>\r\nSubject: a\r\n\r\n", "S");
    EndToEndWindow window;
    QLineEdit* to = window.form().TxtPara();
    to->setFocus();
    QTest::keyClicks(to, QStringLiteral("ana@ejemplo.es, m"));
    QCompleter* completer = to->completer();
    ASSERT_NE(completer, nullptr);
    EXPECT_FALSE(completer->popup()->isVisible()) << "one letter offers nothing";
    QTest::keyClicks(to, QStringLiteral("a"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 5000));
    const QAbstractItemModel* offered = completer->completionModel();
    ASSERT_GE(offered->rowCount(), 1);
    EXPECT_EQ(offered->index(0, 0).data().toString(), QStringLiteral("María López <maria@ejemplo.org>"));
    QTest::keyClick(completer->popup(), Qt::Key_Down);
    QTest::keyClick(completer->popup(), Qt::Key_Return);
    // Choosing replaces just the letters typed after the comma; the address before it stays.
    EXPECT_EQ(to->text(), QStringLiteral("ana@ejemplo.es, María López <maria@ejemplo.org>"));

    // An address typed whole has nothing left to offer; leaving the field closes its list, which
    // would otherwise take the next click.
    QTest::keyClicks(to, QStringLiteral(", maria@ejemplo.org"));
    EXPECT_FALSE(completer->popup()->isVisible());
    QTest::keyClicks(to, QStringLiteral(", ma"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible(); }, 5000));
    window.form().TxtAsunto()->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !completer->popup()->isVisible(); }, 5000));
}

} // namespace
