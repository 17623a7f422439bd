// Sending the composer's message to a real SMTP server: what arrives, and every way a send fails.
#include "composer/Emoticons.h"
#include "composer/Form1.h"
#include "composer/FrmProgress.h"
#include "composer/Insertions.h"
#include "composer/SendMail.h"
#include "platform/controls/ListView.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/Twips.h"
#include "platform/dialogs/DialogResponder.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/editing/HtmlDocument.h"
#include "platform/editing/WebBrowser.h"
#include "platform/mail/MailError.h"
#include "settings/FrmConfig.h"
#include "settings/SettingsFile.h"
#include "settings/clsIni.h"
#include "tests/platform/editing/Await.h"
#include "tests/support/ParsedMail.h"
#include "tests/support/PythonEmail.h"
#include "tests/support/Reformime.h"
#include "tests/support/SilentListener.h"
#include "tests/support/SmtpFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace velmora;

namespace {
const QByteArray kGif = QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==");
const QByteArray kPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

DialogAnswer okAnswer()
{
    DialogAnswer answer;
    answer.result = kIdOk;
    return answer;
}

class SendMailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogicalDpiForTests(96);
        setProgramFolder(folder.path()); // config.ini is read from here
        form = std::make_unique<Form1>();
        form->Form_Load();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->TxtPara()->setText(QStringLiteral("José Pérez <jose@ejemplo.es>"));
        form->TxtAsunto()->setText(QStringLiteral("Reunión del día"));
    }

    void TearDown() override
    {
        form.reset();
        setProgramFolder(QString());
        setLogicalDpiForTests(0);
    }

    void writeAccount(int port, const QString& ssl = QStringLiteral("0"), const QString& aut = QStringLiteral("0"),
                      const QString& password = QStringLiteral("secreta"))
    {
        const clsIni ini;
        const QString path = settingsFilePath();
        const std::pair<QString, QString> values[] = {
            {kKeyServidor, QStringLiteral("127.0.0.1")},
            {kKeyUsuario, QStringLiteral("cuenta@ejemplo.com")},
            {kKeyPassword, ini.Encriptar(QStringLiteral("KorvTund"), password, 1)},
            {kKeyPuerto, QString::number(port)},
            {kKeySsl, ssl},
            {kKeyAut, aut},
        };
        for (const auto& [key, value] : values)
            ASSERT_TRUE(ini.writeValue(path, kSectionDatos, key, value));
    }

    QString file(const QString& name, const QByteArray& content)
    {
        QFile out(folder.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(content);
        return out.fileName();
    }

    QString url(const QString& name) { return QUrl::fromLocalFile(folder.filePath(name)).toString(QUrl::FullyEncoded); }

    void setBody(const QString& bodyAttributes, const QString& content)
    {
        const QString markup = QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                              "charset=windows-1252\"></head><body%1>%2</body></html>")
                                   .arg(bodyAttributes, content);
        ASSERT_TRUE(awaitAnswer<bool>([&](auto done) { form->HTML()->restoreMarkup(markup, done); }).value_or(false));
    }

    QString markup()
    {
        return awaitAnswer<QString>([&](auto done) { form->HTML()->outerHtml(done); }).value_or(QStringLiteral("?"));
    }

    // Runs a send to its end and gives its failure ("" when sent); the message box it shows is
    // answered and recorded. Web pictures are left as links, as they were written.
    QString send()
    {
        boxes.clear();
        ScopedDialogResponder answers([this](const DialogRequest& request) {
            boxes.push_back(request);
            if ((request.style & 0xF) == kMbYesNoCancel)
                return DialogAnswer{kIdNo};
            return okAnswer();
        });
        SendMail* sending = SendMail::run(*form);
        progress = sending->progress();
        disabledWhileSending = !form->centralWidget()->isEnabled() && !form->menuBar()->isEnabled();
        QSignalSpy ended(sending, &SendMail::finished);
        EXPECT_TRUE(ended.wait(60000));
        return ended.isEmpty() ? QStringLiteral("(did not end)") : ended.first().first().toString();
    }

    // What every send leaves behind, sent or not.
    void expectWindowAsBefore(const QString& markupBefore)
    {
        EXPECT_TRUE(disabledWhileSending);
        EXPECT_TRUE(form->centralWidget()->isEnabled());
        EXPECT_TRUE(form->menuBar()->isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(progress.isNull());
        EXPECT_EQ(markup(), markupBefore);
        EXPECT_EQ(form->TxtPara()->text(), QStringLiteral("José Pérez <jose@ejemplo.es>"));
        EXPECT_EQ(form->TxtAsunto()->text(), QStringLiteral("Reunión del día"));
    }

    QTemporaryDir folder;
    std::unique_ptr<Form1> form;
    std::vector<DialogRequest> boxes;
    QPointer<FrmProgress> progress;
    bool disabledWhileSending = false;
};

QStringList contentIds(const ParsedMail& mail)
{
    QStringList ids;
    for (const auto& part : mail.leaves()) {
        if (!part.contentIdHeader.isEmpty())
            ids << part.contentIdHeader;
    }
    return ids;
}
} // namespace

TEST_F(SendMailTest, ABodyWithoutPicturesIsTheDocumentsMarkup)
{
    SmtpFixture server;
    writeAccount(server.port());
    setBody(QString(), QStringLiteral("<p>Hola, <b>mundo</b></p>"));
    const QString before = markup();
    ASSERT_EQ(send(), QString());
    expectWindowAsBefore(before);
    EXPECT_TRUE(boxes.empty());

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].sender, QStringLiteral("cuenta@ejemplo.com"));
    const ParsedMail mail(received[0].data);
    EXPECT_EQ(mail.structure(), QStringLiteral("multipart/alternative[text/plain,text/html]"));
    QString expected = before;
    expected.replace(QStringLiteral("charset=windows-1252"), QStringLiteral("charset=utf-8"));
    EXPECT_EQ(mail.textOf(QStringLiteral("text/html")).remove(QLatin1Char('\r')), expected);
    EXPECT_EQ(mail.subject(), QStringLiteral("Reunión del día"));
    EXPECT_EQ(mail.header("To"), QStringLiteral("José Pérez <jose@ejemplo.es>"));
}

TEST_F(SendMailTest, LocalPicturesAndTheBackgroundAreEmbeddedUnderTheirNames)
{
    SmtpFixture server;
    writeAccount(server.port());
    file(QStringLiteral("dos.png"), kPng);
    file(QStringLiteral("mi sol+luna.gif"), kGif);
    const QString background = file(QStringLiteral("fondo.png"), kPng);
    const QString upper = url(QStringLiteral("dos.png")).replace(QStringLiteral("file:///"), QStringLiteral("FILE:///"));
    setBody(QStringLiteral(" background=\"%1\"").arg(background),
            QStringLiteral("<p><img src=\"%1\"><img src=\"http://ejemplo.com/web.gif\"><img src=\"%2\">"
                           "<img src=\"%3\"><img src=\"%1\"></p>")
                .arg(url(QStringLiteral("dos.png")), upper, url(QStringLiteral("mi sol+luna.gif"))));
    ASSERT_TRUE(url(QStringLiteral("mi sol+luna.gif")).endsWith(QStringLiteral("/mi%20sol+luna.gif")));
    const QString before = markup();

    for (int round = 0; round < 2; ++round) { // a second send embeds them again
        ASSERT_EQ(send(), QString());
        expectWindowAsBefore(before);
    }
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2);
    for (const auto& message : received) {
        const ParsedMail mail(message.data);
        EXPECT_EQ(mail.structure(), QStringLiteral("multipart/alternative[text/plain,multipart/related[text/html,"
                                                   "image/png,image/png,image/gif,image/png]]"));
        // Content-IDs are message ids at the sender's domain; the Content-Location keeps the name.
        EXPECT_EQ(contentIds(mail), (QStringList{"<BackGround@ejemplo.com>", "<dos.png0@ejemplo.com>",
                                                 "<mi_sol_luna.gif3@ejemplo.com>", "<dos.png4@ejemplo.com>"}));
        const auto parts = mail.leaves();
        EXPECT_EQ(parts[2].content, kPng);
        EXPECT_EQ(parts[4].content, kGif);
        EXPECT_EQ(parts[4].contentLocation, QStringLiteral("mi_sol_luna.gif3"));
        const QString html = mail.textOf(QStringLiteral("text/html"));
        for (const char* reference : {"background=\"cid:BackGround@ejemplo.com\"", "src=\"cid:dos.png0@ejemplo.com\"",
                                      "src=\"cid:mi_sol_luna.gif3@ejemplo.com\"", "src=\"cid:dos.png4@ejemplo.com\"",
                                      "src=\"http://ejemplo.com/web.gif\""})
            EXPECT_TRUE(html.contains(QString::fromLatin1(reference))) << reference;
        EXPECT_TRUE(html.contains(QStringLiteral("src=\"%1\"").arg(upper))); // "FILE:///" is not embedded
    }
}

TEST_F(SendMailTest, OnlyPicturesTheUserPutInLeaveWithTheMessage)
{
    SmtpFixture server;
    writeAccount(server.port());
    const QString secret = file(QStringLiteral("id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\nsecreto\n");
    const QString secretUrl = url(QStringLiteral("id_rsa"));
    setBody(QString(), QStringLiteral("<p>cuerpo</p>"));
    // The user works in the body: pasting goes where its caret is.
    form->activateWindow();
    QTest::mouseClick(form->WebBrowser1()->focusProxy(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->WebBrowser1()->focusProxy()->hasFocus(); }, 5000));
    const auto insert = [&](QMimeData* data) {
        QGuiApplication::clipboard()->setMimeData(data);
        QSignalSpy inserted(form->WebBrowser1(), &WebBrowser::contentInserted);
        form->HTML()->execCommand(QStringLiteral("Paste"), false);
        ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));
    };
    for (const QString& markup : {
             QStringLiteral("<p>Hola</p><img src=\"%1\" width=1 height=1 style=\"display:none\">"),
             QStringLiteral("<iframe src=\"%1\"></iframe>"),
             QStringLiteral("<p style=\"background: url(%1)\">fondo</p>"),
             QStringLiteral("<img srcset=\"%1 1x\">"),
         }) {
        auto* data = new QMimeData;
        data->setHtml(markup.arg(secretUrl));
        insert(data);
    }
    auto* picture = new QMimeData;
    picture->setData(QStringLiteral("image/png"), kPng);
    insert(picture);
    const QString dropped = file(QStringLiteral("arrastrada.gif"), kGif);
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(dropped)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &drop, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->WebBrowser1()->focusProxy(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QSignalSpy inserted(form->WebBrowser1(), &WebBrowser::contentInserted);
    QDropEvent event(QPointF(20, 20), Qt::CopyAction, &drop, Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->WebBrowser1()->focusProxy(), &event);
    ASSERT_TRUE(!inserted.isEmpty() || inserted.wait(10000));

    EXPECT_FALSE(markup().contains(QStringLiteral("id_rsa")));
    ASSERT_EQ(send(), QString());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_FALSE(received[0].data.contains("secreto"));
    EXPECT_FALSE(received[0].data.contains("id_rsa"));
    const ParsedMail mail(received[0].data);
    EXPECT_FALSE(mail.textOf(QStringLiteral("text/html")).contains(QStringLiteral("file:"), Qt::CaseInsensitive));
    QList<QByteArray> embedded;
    for (const auto& part : mail.leaves()) {
        if (!part.contentIdHeader.isEmpty())
            embedded << part.content;
    }
    // The pasted picture and the dropped one, in the order they stand in the body (the drop went
    // to the top), byte for byte.
    EXPECT_EQ(embedded.size(), 2);
    EXPECT_TRUE(embedded.contains(kPng));
    EXPECT_TRUE(embedded.contains(kGif));
    EXPECT_TRUE(QFile::exists(secret));
}

TEST_F(SendMailTest, ReferenceNamesKeepOnlyCharactersThatNeedNoEncoding)
{
    SmtpFixture server;
    writeAccount(server.port());
    file(QStringLiteral("café 100%.gif"), kGif);
    const QString source = url(QStringLiteral("café 100%.gif"));
    ASSERT_TRUE(source.endsWith(QStringLiteral("/caf%C3%A9%20100%25.gif")));
    setBody(QString(), QStringLiteral("<p><img src=\"%1\"></p>").arg(source));
    ASSERT_EQ(send(), QString());
    // "cafÃ©_100%.gif" as decoded, then every character that would need encoding as "_".
    const ParsedMail mail(server.received().value(0).data);
    EXPECT_EQ(contentIds(mail), QStringList{QStringLiteral("<caf___100_.gif0@ejemplo.com>")});
    EXPECT_TRUE(mail.textOf(QStringLiteral("text/html")).contains(QStringLiteral("src=\"cid:caf___100_.gif0@ejemplo.com\"")));
    EXPECT_EQ(mail.leaves().last().content, kGif);
}

TEST_F(SendMailTest, EveryReaderFindsTheNestingTheNamesThePicturesAndAReadableText)
{
    SmtpFixture server;
    writeAccount(server.port());
    const QByteArray gif2 = QByteArray::fromBase64("R0lGODlhAgACAIAAAAAAAP///yH5BAEAAAAALAAAAAACAAIAAAICRF4AOw==");
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4\n1 0 obj<<>>endobj\n%%EOF\n");
    const QByteArray notes = QByteArrayLiteral("Señal: ¿llegó?\n");
    const QString background = file(QStringLiteral("fondo.png"), kPng);
    file(QStringLiteral("sol.gif"), kGif);
    file(QStringLiteral("luna.gif"), gif2);
    QDir(folder.path()).mkdir(QStringLiteral("Smyles"));
    file(QStringLiteral("Smyles/sonrisa.png"), kPng);
    loadEmoticons(form->ImageListSmyles(), folder.filePath(QStringLiteral("Smyles")));
    setBody(QStringLiteral(" background=\"%1\"").arg(background),
            QStringLiteral("<p>Hola equipo,&nbsp; </p><table border=1><tr><td>Producto</td><td>Cantidad</td></tr>"
                           "<tr><td>Manzanas</td><td>3</td></tr></table><p><img src=\"%1\" alt=\"Sol de mañana\"> y "
                           "<img src=\"%2\"></p><p>..</p><p>Un saludo SONRISA</p>")
                .arg(url(QStringLiteral("sol.gif")), url(QStringLiteral("luna.gif"))));
    // The emoticon takes the place of the word selected.
    ASSERT_TRUE(awaitAnswer<bool>([&](auto done) { form->HTML()->find(QStringLiteral("SONRISA"), true, false, true, done); })
                    .value_or(false));
    ASSERT_TRUE(awaitAnswer<bool>([&](auto done) { insertEmoticon(form->HTML(), form->ImageListSmyles(), 1, done); })
                    .value_or(false));

    QString longName = QStringLiteral("Presupuesto ");
    while (longName.toUtf8().size() < 196)
        longName += QStringLiteral("año ");
    longName = longName.trimmed() + QStringLiteral(".pdf");
    ASSERT_GE(longName.toUtf8().size(), 195);
    const std::pair<QString, QByteArray> attachments[] = {
        {QStringLiteral("Informe_año 2026 «final».pdf"), pdf},
        {longName, pdf},
        {QStringLiteral("=?utf-8?b?ZXZpbC5leGU=?="), pdf},
        {QStringLiteral("notas.txt"), notes},
    };
    for (const auto& [name, content] : attachments)
        form->ListView1()->add(file(name, content), name, QString());
    ASSERT_EQ(send(), QString());
    const QByteArray data = server.received().value(0).data;

    const QString nesting = QStringLiteral("multipart/mixed[multipart/alternative[text/plain,multipart/related[text/html,"
                                           "image/png,image/gif,image/gif,image/png]],application/pdf,application/pdf,"
                                           "application/pdf,text/plain]");
    // What each leaf holds, in order: type, content, file name.
    const struct {
        const char* type;
        QByteArray content;
        QString fileName;
    } leaves[] = {{"image/png", kPng, {}}, {"image/gif", kGif, {}}, {"image/gif", gif2, {}}, {"image/png", kPng, {}},
                  {"application/pdf", pdf, attachments[0].first}, {"application/pdf", pdf, attachments[1].first},
                  {"application/pdf", pdf, attachments[2].first}, {"text/plain", notes, attachments[3].first}};

    const PythonEmail python(data);
    ASSERT_TRUE(python.isValid());
    EXPECT_EQ(python.structure(), nesting);
    const Reformime reformime(data);
    ASSERT_TRUE(reformime.isValid());
    EXPECT_EQ(reformime.structure(), nesting);
    const auto reformimeLeaves = reformime.leaves();
    ASSERT_EQ(python.parts().size(), 2 + std::size(leaves));
    ASSERT_EQ(reformimeLeaves.size(), 2 + std::size(leaves));

    const QString html = python.textOf(QStringLiteral("text/html"));
    QStringList ids;
    for (int i = 0; i < int(std::size(leaves)); ++i) {
        const auto& expected = leaves[i];
        const auto& byPython = python.parts()[2 + i];
        const auto& byReformime = reformimeLeaves[2 + i];
        EXPECT_EQ(byPython.type, QString::fromLatin1(expected.type)) << i;
        EXPECT_EQ(byReformime.type, QString::fromLatin1(expected.type)) << i;
        EXPECT_EQ(byPython.content, expected.content) << i;
        EXPECT_EQ(reformime.content(byReformime.number), expected.content) << i;
        EXPECT_EQ(byPython.fileName, expected.fileName) << i;
        EXPECT_EQ(byReformime.fileName, expected.fileName) << i;
        if (!expected.fileName.isEmpty())
            continue;
        // A picture: its Content-ID is a message id that one "cid:" reference of the HTML names.
        EXPECT_EQ(byReformime.contentId, byPython.contentId) << i;
        const QString id = byPython.contentId.mid(1, byPython.contentId.size() - 2);
        EXPECT_TRUE(byPython.contentId.startsWith(u'<') && id.contains(u'@') && !ids.contains(id)) << id.toStdString();
        EXPECT_EQ(html.count(QStringLiteral("\"cid:") + id + u'"'), 1) << id.toStdString();
        ids << id;
    }
    EXPECT_EQ(python.parts().back().charset, QStringLiteral("utf-8"));
    EXPECT_EQ(reformimeLeaves.back().charset.toLower(), QStringLiteral("utf-8"));

    // The text reads like the page: rows on lines of their own, pictures as their alt text or
    // "[imagen]", the emoticon as its face, no blanks at the ends of lines.
    EXPECT_EQ(python.textOf(QStringLiteral("text/plain")).remove(u'\r'),
              QStringLiteral("Hola equipo,\n\nProducto\tCantidad\nManzanas\t3\n\nSol de mañana y [imagen]\n\n..\n\n"
                             "Un saludo :-)"));
    EXPECT_FALSE(data.contains("\r\n.\r\n"));
}

TEST_F(SendMailTest, ABackgroundGivenAsAUrlIsLeftAlone)
{
    SmtpFixture server;
    writeAccount(server.port());
    setBody(QStringLiteral(" background=\"http://ejemplo.com/fondo.gif\""), QStringLiteral("<p>texto</p>"));
    const QString before = markup();
    ASSERT_EQ(send(), QString());
    expectWindowAsBefore(before);
    const ParsedMail mail(server.received().value(0).data);
    EXPECT_EQ(mail.structure(), QStringLiteral("multipart/alternative[text/plain,text/html]"));
    EXPECT_TRUE(mail.textOf(QStringLiteral("text/html")).contains(QStringLiteral("background=\"http://ejemplo.com/fondo.gif\"")));
}

TEST_F(SendMailTest, HeadersFromTheComposersFieldsAndOptions)
{
    SmtpFixture server;
    writeAccount(server.port());
    form->TxtCC()->setText(QStringLiteral("Copia <copia@ejemplo.es>"));
    form->TxtCCO()->setText(QStringLiteral("oculta@ejemplo.es"));
    form->TxtAsunto()->setText(QStringLiteral("Hola\r\nBcc: x@ejemplo.com"));
    form->SubMnuOpciones(1)->setChecked(true);
    const QString attachment = file(QStringLiteral("informe año.pdf"), QByteArrayLiteral("%PDF-1.4\n%%EOF\n"));
    form->ListView1()->add(attachment, QStringLiteral("informe año.pdf"), QString());

    const struct {
        int16_t priority;
        const char* xPriority;
        const char* importance;
        const char* priorityHeader;
    } cases[] = {{2, "1", "high", "urgent"}, {1, "3", "normal", "normal"}, {0, "5", "low", "non-urgent"}};
    for (const auto& c : cases) {
        form->setPriorityIndex(c.priority);
        ASSERT_EQ(send(), QString());
        const auto message = server.received().last();
        const ParsedMail mail(message.data);
        EXPECT_EQ(mail.header("X-Priority"), QString::fromLatin1(c.xPriority));
        EXPECT_EQ(mail.header("Importance"), QString::fromLatin1(c.importance));
        EXPECT_EQ(mail.header("Priority"), QString::fromLatin1(c.priorityHeader));
        EXPECT_EQ(mail.header("Disposition-Notification-To"), QStringLiteral("cuenta@ejemplo.com"));
        EXPECT_EQ(mail.header("Return-Receipt-To"), QStringLiteral("cuenta@ejemplo.com"));
        EXPECT_EQ(mail.addresses("Cc"), QStringList{QStringLiteral("copia@ejemplo.es")});
        EXPECT_EQ(message.recipients, (QStringList{"jose@ejemplo.es", "copia@ejemplo.es", "oculta@ejemplo.es"}));
        EXPECT_FALSE(mail.hasHeader("Bcc"));
        EXPECT_FALSE(message.data.contains("oculta@ejemplo.es"));
        EXPECT_FALSE(mail.subject().contains(QLatin1Char('\n')));
        EXPECT_TRUE(mail.subject().startsWith(QStringLiteral("Hola")));
        EXPECT_EQ(mail.leaves().last().fileName, QStringLiteral("informe año.pdf"));
    }
    // Nothing is cleared after a send.
    EXPECT_EQ(form->ListView1()->count(), 1);
    EXPECT_EQ(form->TxtCC()->text(), QStringLiteral("Copia <copia@ejemplo.es>"));
}

TEST_F(SendMailTest, TheSenderIsTheAccountsNameAndAddress)
{
    SmtpFixture server;
    const struct {
        const char* name;
        QString servicio, usuario, nombre, direccion;
        QString envelope, from; // From as Python's email reads it
    } cases[] = {
        {"gmail user without the domain", "1", "ana.garcia", "Ana García", "", "ana.garcia@gmail.com",
         "Ana García <ana.garcia@gmail.com>"},
        {"yahoo user without the domain", "0", "ana", "", "", "ana@yahoo.com", "ana@yahoo.com"},
        {"a file of before the sender fields", "-1", "cuenta@ejemplo.com", "", "", "cuenta@ejemplo.com",
         "cuenta@ejemplo.com"},
        {"an address of its own, a name to quote", "2", "login", "Ana \"la jefa\", O'Brien", "ana@empresa.es",
         "ana@empresa.es", "\"Ana \\\"la jefa\\\", O'Brien\" <ana@empresa.es>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeAccount(server.port());
        const clsIni ini;
        ASSERT_TRUE(ini.writeValues(settingsFilePath(), {{kSectionDatos, {{kKeyServicioMail, c.servicio}, {kKeyUsuario, c.usuario}}},
                                                         {kSectionVelmora, {{kKeyNombre, c.nombre}, {kKeyDireccion, c.direccion}}}}));
        ASSERT_EQ(send(), QString());
        const SmtpFixture::Received message = server.received().last();
        EXPECT_EQ(message.sender, c.envelope);
        const PythonEmail mail(message.data);
        ASSERT_TRUE(mail.isValid());
        EXPECT_EQ(mail.header(QStringLiteral("From")), c.from);
        // Non-ASCII names travel encoded, never as raw bytes in the header.
        const QByteArray fromLine = message.data.mid(message.data.indexOf("\nFrom:"), 80);
        EXPECT_FALSE(fromLine.contains("Garc\xC3\xAD" "a")) << fromLine.constData();
    }

    // An address the server cannot take is named by the field the account dialog shows.
    const QString expected[][2] = {{QStringLiteral("ana.garcia"), QStringLiteral("La dirección «ana.garcia» del campo «Dirección» no es válida")},
                                   {QString(), QStringLiteral("falta la dirección del remitente")}};
    for (const auto& [usuario, text] : expected) {
        const clsIni ini;
        ASSERT_TRUE(ini.writeValues(settingsFilePath(), {{kSectionDatos, {{kKeyServicioMail, 2}, {kKeyUsuario, usuario}}},
                                                         {kSectionVelmora, {{kKeyDireccion, QString()}}}}));
        const QString failure = send();
        EXPECT_TRUE(failure.contains(text)) << failure.toStdString();
        EXPECT_TRUE(failure.contains(QStringLiteral("«Configurar»"))) << failure.toStdString();
    }
}

// The account as a new user enters it: "Configurar", the Gmail preset answered with the part
// before the "@", a name; then the server changed to the test's, and "Enviar".
TEST_F(SendMailTest, TheGmailPresetWithTheUserAloneSendsFromTheFullAddress)
{
    SmtpFixture server;
    bool filled = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmConfig*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        const auto edit = [dialog](const char* name) { return dialog->findChild<QLineEdit*>(QString::fromLatin1(name)); };
        ScopedDialogResponder account([](const DialogRequest& request) {
            DialogAnswer answer = okAnswer();
            if (request.kind == DialogKind::InputBox)
                answer.text = QStringLiteral("ana.garcia");
            return answer;
        });
        auto* services = dialog->findChild<QComboBox*>(QStringLiteral("cboServ"));
        services->showPopup();
        QAbstractItemView* list = services->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        // Key by key with the character as the key's text, which also carries "í".
        for (QChar character : QStringLiteral("Ana García"))
            QTest::sendKeyEvent(QTest::Click, edit("txtNombre"), Qt::Key_unknown, QString(character), Qt::NoModifier);
        edit("txtServer")->selectAll();
        QTest::keyClicks(edit("txtServer"), QStringLiteral("127.0.0.1"));
        edit("txtPort")->selectAll();
        QTest::keyClicks(edit("txtPort"), QString::number(server.port()));
        dialog->findChild<QCheckBox*>(QStringLiteral("chkSSL"))->setChecked(false);
        dialog->findChild<QCheckBox*>(QStringLiteral("chkAut"))->setChecked(false);
        filled = edit("txtDireccion")->text() == QStringLiteral("ana.garcia@gmail.com");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CmdAceptar")), Qt::LeftButton);
    });
    FrmConfig::showModal(form.get());
    EXPECT_TRUE(filled);

    ASSERT_EQ(send(), QString());
    const SmtpFixture::Received message = server.received().last();
    EXPECT_EQ(message.sender, QStringLiteral("ana.garcia@gmail.com"));
    const PythonEmail mail(message.data);
    EXPECT_EQ(mail.header(QStringLiteral("From")), QStringLiteral("Ana García <ana.garcia@gmail.com>"));
}

TEST_F(SendMailTest, FailuresAreShownAndLeaveEverythingAsItWas)
{
    struct Case {
        const char* name;
        SmtpFixture::Options server;
        const char* ssl;
        const char* aut;
        const char* password;
        std::function<void()> prepare;
        QString expected;
    };
    // The server's refusals are described by the delivery layer, whose tests spell the texts
    // out; each row here shows that one account setting or element of the message reaches it
    // (login and password, TLS, the recipient, the attachments, the pictures).
    const std::vector<Case> cases = {
        {"wrong password", SmtpFixture::Options().withLogin("cuenta@ejemplo.com", "secreta"), "0", "1", "otra", {},
         "rechazó el usuario o la contraseña: 535"},
        {"recipient refused", SmtpFixture::Options().rejectingRecipient("jose@ejemplo.es"), "0", "0", "secreta", {},
         "destinatario «jose@ejemplo.es»: 550"},
        {"untrusted certificate", SmtpFixture::Options().secured(SmtpFixture::Security::StartTls), "1", "0", "secreta", {},
         "no es de confianza"},
        {"missing attachment", SmtpFixture::Options(), "0", "0", "secreta",
         [this] { form->ListView1()->add(folder.filePath("falta.pdf"), "falta.pdf", QString()); },
         "falta.pdf"},
        {"deleted picture", SmtpFixture::Options(), "0", "0", "secreta",
         [this] { setBody(QString(), "<img src=\"" + url("borrada.gif") + "\">"); }, "borrada.gif"},
        // Decided by content: a name that says picture does not make one.
        {"text file as a picture", SmtpFixture::Options(), "0", "0", "secreta",
         [this] {
             file("id_rsa.gif", "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXk=\n");
             setBody(QString(), "<p>Hola</p><img src=\"" + url("id_rsa.gif") + "\" width=1 height=1>");
         },
         "id_rsa.gif» no es una imagen"},
        {"text file as the background", SmtpFixture::Options(), "0", "0", "secreta",
         [this] { setBody(" background=\"" + file("passwd", "root:x:0:0::/root:/bin/sh\n") + "\"", "<p>Hola</p>"); },
         "passwd» no es una imagen"},
        // These tests have no session bus, so no keyring.
        {"password in a keyring the session lacks", SmtpFixture::Options().withLogin("cuenta@ejemplo.com", "secreta"), "0",
         "1", "secreta",
         [] { ASSERT_TRUE(clsIni().writeValue(settingsFilePath(), kSectionVelmora, kKeyPasswordEnLlavero, 1)); },
         "No se ha enviado el mensaje: el llavero del escritorio no ha dado la contraseña de la cuenta"},
        {"bad escape", SmtpFixture::Options(), "0", "0", "secreta",
         [this] { setBody(QString(), "<img src=\"" + url("x.gif").replace("x.gif", "mal%zz.gif") + "\">"); },
         "mal%zz.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->ListView1()->clear();
        setBody(QString(), QStringLiteral("<p>cuerpo</p>"));
        SmtpFixture server(c.server);
        QFile::remove(settingsFilePath()); // nothing left of the case before
        writeAccount(server.port(), QString::fromLatin1(c.ssl), QString::fromLatin1(c.aut), QString::fromLatin1(c.password));
        if (c.prepare)
            c.prepare();
        const QString before = markup();
        const int attachments = form->ListView1()->count();

        const QString failure = send();
        EXPECT_TRUE(failure.contains(c.expected)) << failure.toStdString();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, failure);
        EXPECT_EQ(boxes[0].style, kMbOk); // OK only, no icon
        EXPECT_EQ(boxes[0].title, defaultDialogTitle());
        EXPECT_FALSE(failure.contains(QStringLiteral("secreta")));
        expectWindowAsBefore(before);
        EXPECT_EQ(form->ListView1()->count(), attachments);
        EXPECT_TRUE(server.received().isEmpty());
    }
}

TEST_F(SendMailTest, TheWheelTurnsAndTheWindowStaysOpenWhileTheTransferRuns)
{
    SilentListener silent;
    writeAccount(silent.port());
    const QString before = markup();
    ScopedDialogResponder answers([this](const DialogRequest& request) {
        boxes.push_back(request);
        return okAnswer();
    });
    SendMail* sending = SendMail::run(*form);
    progress = sending->progress();
    disabledWhileSending = !form->centralWidget()->isEnabled();
    QSignalSpy ended(sending, &SendMail::finished);

    // The transfer runs beside the window: its events go on and the wheel turns.
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    int turns = 0;
    int last = progress->shownFrame();
    const bool turned = QTest::qWaitFor([&] {
        if (progress && progress->shownFrame() != last) {
            ++turns;
            last = progress->shownFrame();
        }
        return turns >= 3 || !ended.isEmpty();
    }, 10000);
    EXPECT_TRUE(turned && ended.isEmpty()) << "the wheel turned " << turns << " times before the send ended";
    // The user closes the window meanwhile: it stays, the send goes on.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    // A click on the sheet takes it away; the window stays disabled until the send ends.
    QTest::mouseClick(progress, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(progress.isNull());
    EXPECT_FALSE(form->centralWidget()->isEnabled());
    EXPECT_TRUE(ended.isEmpty());

    silent.hangUp();
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_FALSE(ended.first().first().toString().isEmpty()) << "a server that hangs up sent nothing";
    expectWindowAsBefore(before);
    // The message was not sent, so closing asks before discarding it; "Sí" closes.
    QStringList asked;
    ScopedDialogResponder discard([&](const DialogRequest& request) {
        asked << request.text;
        DialogAnswer answer;
        answer.result = kIdYes;
        return answer;
    });
    EXPECT_TRUE(form->close()) << "once the send is over the window closes";
    EXPECT_EQ(asked, QStringList{QStringLiteral("¿Descartar el mensaje?")});
}

TEST_F(SendMailTest, AServerThatNeverGreetsFailsAfterTheTimeOut)
{
    SilentListener silent;
    writeAccount(silent.port());
    SendMail::setConnectionTimeoutForTests(1);
    const QString before = markup();
    const QString failure = send();
    SendMail::setConnectionTimeoutForTests(0);
    EXPECT_TRUE(failure.contains(QStringLiteral("no respondió en 1 segundo"))) << failure.toStdString();
    expectWindowAsBefore(before);
}
