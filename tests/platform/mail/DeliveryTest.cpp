/*
 * Sends mail over real SMTP sessions to servers on this machine and checks both what arrives and
 * what the user is told when a send fails. Most tests build a Message with simpleMessage() and an
 * account pointing at an SmtpFixture's port, send it through sendFailure(), then read the
 * fixture's log of commands and stored messages. A few drive SmtpTransport directly with a
 * BytesSource, where the exact bytes or the kind of TLS matter. Received mail is parsed again by
 * separate readers, so headers, names and contents are judged as a recipient would see them.
 */
#include "platform/mail/FieldNames.h"
#include "platform/mail/MailError.h"
#include "platform/mail/Message.h"
#include "platform/mail/MessageSource.h"
#include "platform/mail/SmtpTransport.h"
#include "platform/mail/TransportSettings.h"
#include "tests/platform/mail/BytesSource.h"
#include "tests/platform/mail/TestAccount.h"
#include "tests/support/ParsedMail.h"
#include "tests/support/SilentListener.h"
#include "tests/support/SmtpFixture.h"

#include "platform/mail/AttachmentName.h"
#include "tests/support/PythonEmail.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <sys/resource.h>

namespace field = velmora::mail::field;
using velmora::mail::Configuration;
using velmora::mail::MailError;
using velmora::mail::Message;
using Options = SmtpFixture::Options;
using Security = SmtpFixture::Security;

namespace {
// A numeric address needs no name lookup, and the failure texts below are expected to quote it.
const QString kLocalhost = QStringLiteral("127.0.0.1");

// Builds a message ready to send, which tests then adjust through its setters. Both bodies hold
// lines that begin with a dot or consist of dots, and the plain text ends in a lone dot without a
// line break: SMTP ends the data at a line with a single dot, so these would be cut short or
// altered if they were not escaped.
std::unique_ptr<Message> simpleMessage(const Configuration& account)
{
    auto message = std::make_unique<Message>();
    message->setConfiguration(account);
    message->setFrom(QStringLiteral("cuenta@ejemplo.com"));
    message->setTo(QStringLiteral("José <jose@ejemplo.es>"));
    message->setSubject(QStringLiteral("Prueba"));
    message->setHTMLBody(QStringLiteral("<html><body><p>Hola</p>\n.linea que empieza por punto\n..\n</body></html>"));
    message->setTextBody(QStringLiteral("Hola\n.linea que empieza por punto\n..\n."));
    return message;
}

// The description of the failure, empty when the send succeeded.
QString sendFailure(Message& message)
{
    // Catches MailError alone, so an exception of another type still fails the test instead of
    // passing for a described failure.
    try {
        message.Send();
    } catch (const MailError& error) {
        return error.description();
    }
    return {};
}

// The defaults give a plain session without login. The password is in the configuration even when
// aut is "0", so tests can check that it does not leak into a description.
Configuration account(int port, const char* ssl = "0", const char* aut = "0", const char* password = "secreta")
{
    return testAccount(kLocalhost, QString::number(port), QString::fromLatin1(ssl), QString::fromLatin1(aut),
                       QString::fromLatin1(password));
}

// Sets two separate waits, the ordinary one and the one for the reply to the whole message. Tests
// give them very different values, so that the outcome shows which of them ran out.
Configuration withTimeouts(Configuration configuration, int seconds, int finalReplySeconds)
{
    configuration.fields().setItem(field::kSmtpConnectionTimeout, seconds);
    configuration.fields().Update();
    configuration.setFinalReplyTimeout(finalReplySeconds);
    return configuration;
}

// The description with its quoted pieces (addresses, the server's reply, libcurl's text) taken
// out: what is left is the program's own sentence.
QString ownSentence(const QString& description)
{
    // Each match stops at the first closing quote, so the words between two quoted pieces are kept
    // and still checked.
    static const QRegularExpression quoted(QStringLiteral("«[^»]*»"));
    return QString(description).remove(quoted);
}

// libcurl's own texts never stand as the sentence, only quoted after it.
void expectNoLibraryText(const QString& description, const char* name)
{
    const QString own = ownSentence(description);
    // Starts at 1 because 0 is CURLE_OK, whose text is no error. Codes without a text of their own
    // yield "Unknown error", and texts under 8 characters could turn up in an ordinary sentence by
    // chance, so both are skipped.
    for (int code = 1; code < CURL_LAST; ++code) {
        const QString text = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
        if (text.startsWith(QLatin1String("Unknown error")) || text.size() < 8)
            continue;
        EXPECT_FALSE(own.contains(text, Qt::CaseInsensitive)) << name << ": " << description.toStdString();
    }
}

// The session ended with QUIT, as RFC 5321 asks, and EHLO named the client by a domain or an
// address literal.
void expectEndedProperly(const SmtpFixture& server, bool withQuit = true)
{
    // The server logs the end of the connection once it has seen it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.dialogue().contains(QStringLiteral("(closed)")); }, 10000));
    // The closing entry is the last one, so a proper QUIT must be the entry just before it. With
    // withQuit false the same test requires that no QUIT stands there.
    const QStringList dialogue = server.dialogue();
    EXPECT_EQ(dialogue.size() >= 2 && dialogue[dialogue.size() - 2] == QStringLiteral("QUIT"), withQuit)
        << dialogue.join(u'|').toStdString();
    // A client greets again after STARTTLS, so there may be several greetings and each of them is
    // checked.
    const QStringList ehlo = dialogue.filter(QRegularExpression(QStringLiteral("^(EHLO|HELO)")));
    ASSERT_FALSE(ehlo.isEmpty());
    for (const QString& line : ehlo)
        EXPECT_TRUE(namesTheClientProperly(line)) << line.toStdString();
}

// Makes the fixture's certificate verifiable by naming the authority that signed it. The untrusted
// certificate case further down leaves this out on purpose.
Configuration trusting(Configuration configuration)
{
    configuration.setCertificateAuthorityFile(SmtpFixture::caFile());
    return configuration;
}

} // namespace

TEST(Delivery, APlainSendArrivesWithEnvelopeAndHeaders)
{
    SmtpFixture server;
    auto message = simpleMessage(account(server.port()));
    // Replaces the recipient set by simpleMessage(); the envelope below must hold these two and
    // not a third from before.
    message->setTo(QStringLiteral("jose@ejemplo.es; ana@ejemplo.es"));
    message->setCC(QStringLiteral("Copia <copia@ejemplo.es>"));
    message->setBCC(QStringLiteral("oculta@ejemplo.es"));
    ASSERT_EQ(sendFailure(*message), QString());

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].sender, QStringLiteral("cuenta@ejemplo.com"));
    // The envelope lists To, CC and BCC in that order. The blind copy must be here, or it would
    // not be delivered, and yet be absent from the data that every recipient can read.
    EXPECT_EQ(received[0].recipients, (QStringList{QStringLiteral("jose@ejemplo.es"), QStringLiteral("ana@ejemplo.es"),
                                                   QStringLiteral("copia@ejemplo.es"), QStringLiteral("oculta@ejemplo.es")}));
    EXPECT_FALSE(received[0].tls);
    EXPECT_FALSE(received[0].data.contains("oculta@ejemplo.es"));
    const ParsedMail mail(received[0].data);
    EXPECT_EQ(mail.addresses("Cc"), QStringList{QStringLiteral("copia@ejemplo.es")});
    EXPECT_FALSE(mail.hasHeader("Bcc"));
    // The line that begins with a dot survives the SMTP data transparency.
    EXPECT_TRUE(mail.textOf(QStringLiteral("text/html")).contains(QStringLiteral("\n.linea que empieza por punto")));
    expectEndedProperly(server);
}

TEST(Delivery, ALargeAttachmentArrivesByteForByte)
{
    SmtpFixture server;
    QTemporaryDir folder;
    QByteArray content(3 * 1024 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same content on each run. fillRange() writes whole 32-bit words, so
    // the size must be a multiple of 4: 3,145,728 bytes are 786,432 words.
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
    auto message = simpleMessage(account(server.port()));
    message->AddAttachment(writeFile(folder, QStringLiteral("datos.bin"), content));
    ASSERT_EQ(sendFailure(*message), QString());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    // The attachment is the last leaf because the bodies come before it.
    EXPECT_EQ(ParsedMail(received[0].data).leaves().last().content, content);
}

TEST(Delivery, StartTlsWithAuthentication)
{
    SmtpFixture server(SmtpFixture::Options().secured(Security::StartTls).withLogin(QStringLiteral("cuenta@ejemplo.com"),
                                                                                 QStringLiteral("secreta")));
    // The first "1" turns on STARTTLS and the second the login; the authority file is needed for
    // the handshake to succeed.
    auto message = simpleMessage(trusting(account(server.port(), "1", "1")));
    ASSERT_EQ(sendFailure(*message), QString());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].tls);
    EXPECT_EQ(received[0].login, QStringLiteral("cuenta@ejemplo.com"));
    expectEndedProperly(server);
}

TEST(Delivery, TlsFromTheFirstByte)
{
    // The account maps only port 465 to TLS from the first byte; the transport itself is
    // driven here on the test server's port.
    SmtpFixture server(SmtpFixture::Options().secured(Security::ImplicitTls));
    velmora::mail::TransportSettings settings;
    settings.host = kLocalhost;
    settings.port = server.port();
    settings.security = velmora::mail::TransportSettings::Security::ImplicitTls;
    settings.caFile = SmtpFixture::caFile();
    // No Message composes this one, so the bytes must already be complete, with CR LF line ends
    // and the empty line after the headers.
    BytesSource source("Subject: directo\r\n\r\nHola\r\n");
    velmora::mail::SmtpTransport(settings).send({"cuenta@ejemplo.com", {"jose@ejemplo.es"}, {}, {}}, source);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].tls);
    EXPECT_EQ(ParsedMail(received[0].data).subject(), QStringLiteral("directo"));
}

TEST(Delivery, FailuresAreDescribedNothingArrivesAndTheSessionEndsWithQuit)
{
    const struct {
        const char* name;
        SmtpFixture::Options server;
        const char* ssl;
        const char* aut;
        const char* password;
        // Each piece must occur somewhere in the description. Numbers such as 535 or 550 are the
        // server's reply codes, which the user is to see next to the program's own sentence.
        QStringList expected; // pieces of the description
        bool quits = true;    // false where TLS failed, and nothing more can be said on the line
    } cases[] = {
        {"wrong password", Options().withLogin("cuenta@ejemplo.com", "secreta"), "0", "1", "otra-clave",
         {"rechazó el usuario o la contraseña", "535"}},
        {"no AUTH offered", Options(), "0", "1", "secreta", {"no ofrece autenticación"}},
        {"STARTTLS not offered", Options(), "1", "0", "secreta", {"no ofrece STARTTLS"}},
        {"untrusted certificate", Options().secured(Security::StartTls), "1", "0", "secreta", {"no es de confianza"},
         false},
        {"recipient refused", Options().rejectingRecipient("jose@ejemplo.es"), "0", "0", "secreta",
         {"destinatario «jose@ejemplo.es»", "550", "mailbox unavailable"}},
        {"message refused", Options().rejectingData(), "0", "0", "secreta",
         {"rechazó el mensaje", "554", "content filter"}},
    };
    for (const auto& c : cases) {
        SmtpFixture server(c.server);
        auto message = simpleMessage(account(server.port(), c.ssl, c.aut, c.password));
        const QString failure = sendFailure(*message);
        for (const QString& piece : c.expected)
            EXPECT_TRUE(failure.contains(piece)) << c.name << ": " << failure.toStdString();
        // The password checked is the one the account was given, which for the first case is the
        // wrong one that was sent.
        EXPECT_FALSE(failure.contains(QString::fromLatin1(c.password))) << c.name;
        expectNoLibraryText(failure, c.name);
        EXPECT_TRUE(server.received().isEmpty()) << c.name;
        // The helper's failures carry no case name, so the trace adds it.
        SCOPED_TRACE(c.name);
        expectEndedProperly(server, c.quits);
    }
}

TEST(Delivery, NothingListening)
{
    // A port with no listener makes the system refuse the connection at once, so no wait is
    // involved.
    auto message = simpleMessage(account(SmtpFixture::unusedPort()));
    const QString failure = sendFailure(*message);
    EXPECT_TRUE(failure.contains(QStringLiteral("No se pudo conectar con el servidor «127.0.0.1»"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("rechazada"))) << failure.toStdString();
    expectNoLibraryText(failure, "nothing listening");
}

TEST(Delivery, AServerThatNeverGreetsIsGivenUpAfterTheTimeOut)
{
    SilentListener silent;
    // The long wait for the final reply, 600 seconds, must play no part here: the greeting falls
    // under the ordinary wait of 1 second, and the text must name that number, in the singular.
    auto message = simpleMessage(withTimeouts(account(silent.port()), 1, 600));
    const QString failure = sendFailure(*message);
    EXPECT_TRUE(failure.contains(QStringLiteral("aceptó la conexión pero no respondió en 1 segundo."))) << failure.toStdString();
    expectNoLibraryText(failure, "never greets");
}

TEST(Delivery, TheSizeIsDeclaredWithTheExactCountOfWhatArrives)
{
    SmtpFixture server; // aiosmtpd announces SIZE 33554432
    QTemporaryDir folder;
    auto message = simpleMessage(account(server.port()));
    message->AddAttachment(writeFile(folder, QStringLiteral("notas.txt"), QByteArray(".empieza por punto\n", 19).repeated(500)));
    ASSERT_EQ(sendFailure(*message), QString());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    const QStringList mail = server.commands().filter(QRegularExpression(QStringLiteral("^MAIL ")));
    ASSERT_EQ(mail.size(), 1);
    // SIZE is declared before the data is sent, so it must be known in advance. It counts the
    // message without the dots added for transparency, which the server takes out again; that is
    // why it equals the size of what was stored, although every line of this attachment begins
    // with a dot.
    EXPECT_EQ(mail[0], QStringLiteral("MAIL FROM:<cuenta@ejemplo.com> SIZE=%1").arg(received[0].data.size()));
    // The lines that begin with a dot arrive as they were written, and none is a lone dot in
    // what the server stored.
    const PythonEmail arrived(received[0].data);
    EXPECT_TRUE(arrived.textOf(QStringLiteral("text/html")).remove(u'\r').contains(QStringLiteral("\n.linea que empieza por punto\n..\n")));
    EXPECT_EQ(arrived.textOf(QStringLiteral("text/plain")).remove(u'\r'), QStringLiteral("Hola\n.linea que empieza por punto\n..\n."));
    EXPECT_FALSE(received[0].data.contains("\r\n.\r\n"));
}

TEST(Delivery, AMessageOverTheServersLimitIsRefusedBeforeItsData)
{
    // The limit is 1 MiB, which the server announces in its reply to EHLO, so the client can
    // compare before it sends.
    SmtpFixture server(Options().limitedTo(1048576));
    QTemporaryDir folder;
    auto message = simpleMessage(account(server.port()));
    message->AddAttachment(writeFile(folder, QStringLiteral("grande.bin"), QByteArray(2 * 1048576, 'x')));
    const QString failure = sendFailure(*message);
    // 2 MB of attachment take 2,796,204 characters of base64 lines: more than 2.6 MB in all.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("El mensaje ocupa 2."))) << failure.toStdString();
    // The unit is 1,048,576 bytes. The attachment's 36,793 lines add 73,586 bytes of CR LF to its
    // characters, making 2,869,790 bytes, or 2.7 units; counted in millions it would read 2,9.
    EXPECT_TRUE(failure.contains(QStringLiteral("(2,7 MB)"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("admite como máximo 1.048.576 bytes (1,0 MB); no se envió."))) << failure.toStdString();
    // Without a DATA command not a byte of the message has left, which is what the text tells the
    // user.
    EXPECT_TRUE(server.commands().filter(QRegularExpression(QStringLiteral("^DATA"))).isEmpty()) << server.commands().join(u'|').toStdString();
    EXPECT_TRUE(server.received().isEmpty());
}

TEST(Delivery, TheReplyToTheWholeMessageIsAwaitedLongerThanTheOthers)
{
    // The server takes longer over the message than every other wait lasts, as one that scans a
    // large message may (20 s against 15 s with the account's own wait).
    SmtpFixture server(Options().answeringDataAfter(2));
    // The ordinary wait is 1 second and the server answers after 2, so the send can succeed only
    // if the final reply has its own, longer wait.
    auto message = simpleMessage(withTimeouts(account(server.port()), 1, 600));
    ASSERT_EQ(sendFailure(*message), QString());
    EXPECT_EQ(server.received().size(), 1);
}

TEST(Delivery, AReplyToTheWholeMessageThatNeverComesMayStillMeanDelivered)
{
    SmtpFixture server(Options().stallingAfterData());
    // The values are the other way round from the test above: 2 seconds for the final reply
    // against 15 for the rest. The text must name the 2, and must not claim that the message was
    // lost, since the server had it complete.
    auto message = simpleMessage(withTimeouts(account(server.port()), 15, 2));
    const QString failure = sendFailure(*message);
    EXPECT_TRUE(failure.contains(QStringLiteral("no respondió en 2 segundos después de recibir el mensaje completo.")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("Puede que el servidor haya recibido el mensaje"))) << failure.toStdString();
    EXPECT_FALSE(failure.contains(QStringLiteral("15 segundos"))) << failure.toStdString();
    expectNoLibraryText(failure, "final reply");
}

TEST(Delivery, AConnectionLostBeforeTheFinalReplyMayStillMeanDelivered)
{
    // The message is complete but its reply never comes, so the client cannot know whether it was
    // accepted. The text has to say so, because sending again might deliver it twice.
    SmtpFixture server(Options().droppingAfterData());
    auto message = simpleMessage(account(server.port()));
    const QString failure = sendFailure(*message);
    EXPECT_TRUE(failure.contains(QStringLiteral("Se perdió la conexión con el servidor «127.0.0.1» después de enviarle el mensaje completo")))
        << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("Puede que el servidor haya recibido el mensaje"))) << failure.toStdString();
    expectNoLibraryText(failure, "dropped");
}

// A line beginning with a dot at every power of two from 4 KB to 2 MB, where the transport's
// buffers may end: the dot is escaped whichever buffer it starts.
QByteArray dotsWhereBuffersEnd()
{
    QByteArray bytes = "Subject: puntos en los bordes\r\n\r\n";
    // Pads with lines of "a" up to each boundary, so that the dot of ".borde" is the first byte
    // after it and the CR LF before it ends the previous block. The header is 33 bytes long, so
    // the first stretch fills 4,063 bytes: 52 lines of 78 and one of 7.
    for (qsizetype boundary = 4096; boundary <= 2 * 1024 * 1024; boundary *= 2) {
        while (bytes.size() < boundary) {
            const qsizetype left = boundary - bytes.size();
            qsizetype line = std::min<qsizetype>(left, 78);
            // A line needs 3 bytes at least, one letter and CR LF. With 80 left, a line of 78
            // would leave 2, so it is cut to 77 and the last line gets its 3.
            if (left - line > 0 && left - line < 3)
                line = left - 3;
            bytes += QByteArray(line - 2, 'a') + "\r\n";
        }
        bytes += ".borde\r\n";
    }
    return bytes;
}

TEST(Delivery, TheDataKeepsItsDotsAndItsExactSize)
{
    // The first case has a line with a single dot in its middle: sent unescaped, it would end the
    // data there and "fin" would be lost.
    const QByteArray cases[] = {
        "Subject: puntos\r\n\r\n.uno\r\n..dos\r\n.\r\nfin\r\n",
        "Subject: sin final\r\n\r\n.uno", // the end of the data still begins a line of its own
        dotsWhereBuffersEnd(),
    };
    for (const QByteArray& bytes : cases) {
        SmtpFixture server;
        velmora::mail::TransportSettings settings;
        settings.host = kLocalhost;
        settings.port = server.port();
        BytesSource source(bytes);
        velmora::mail::SmtpTransport(settings).send({"cuenta@ejemplo.com", {"jose@ejemplo.es"}, {}, {}}, source);
        const auto received = server.received();
        ASSERT_EQ(received.size(), 1);
        // Data without a final line break gets one, since the dot that ends it must stand on its
        // own line. The size declared does not count it: the second case declares 26 bytes and 28
        // arrive.
        EXPECT_EQ(received[0].data, bytes.endsWith("\r\n") ? bytes : bytes + "\r\n");
        EXPECT_EQ(server.commands().first(), QStringLiteral("MAIL FROM:<cuenta@ejemplo.com> SIZE=%1").arg(bytes.size()));
    }
}

TEST(Delivery, AddressesAndFieldsAreCheckedBeforeConnecting)
{
    // One character over the limit of 64 for the part before the @.
    const QString local65 = QString(65, u'a');
    // The local part has exactly 64 characters and no label exceeds 63, so the total length is the
    // one rule this address breaks.
    const QString long255 = QString(64, u'b') + QLatin1Char('@') + QString(63, u'c') + QLatin1Char('.') + QString(63, u'd')
        + QLatin1Char('.') + QString(59, u'e') + QStringLiteral(".es"); // 64 + 1 + 63 + 1 + 63 + 1 + 59 + 3 = 255
    const struct {
        const char* name;
        // A pointer to the setter, so that one loop can put the text into different fields; the
        // description must then name the field by its label on the form.
        void (Message::*set)(const QString&);
        QString typed;
        QStringList expected;
    } cases[] = {
        {"local part of 65", &Message::setTo, local65 + QStringLiteral("@ejemplo.es"), {"«Para»", "65 bytes", "64"}},
        {"local part of 64 is fine but address of 255", &Message::setCC, long255, {"«CC»", "255 bytes", "254"}},
        {"10,000 characters", &Message::setBCC, QString(9988, u'x') + QStringLiteral("@ejemplo.es"), {"«CCO»", "…»", "máximo es 64"}},
        {"NUL in the subject", &Message::setSubject, QStringLiteral("Hola") + QChar(u'\0') + QStringLiteral("Bcc: x@y.com"),
         {"«Asunto»", "U+0000"}},
        {"escape in To", &Message::setTo, QStringLiteral("jose@ejemplo.es") + QChar(u'\x1b'), {"«Para»", "U+001B"}},
        {"DEL in CC", &Message::setCC, QStringLiteral("ana@ejemplo.es") + QChar(u'\x7f'), {"«CC»", "U+007F"}},
    };
    for (const auto& c : cases) {
        // Nothing listens on the port: a check made after connecting would say that instead.
        auto message = simpleMessage(account(SmtpFixture::unusedPort()));
        ((*message).*c.set)(c.typed);
        const QString failure = sendFailure(*message);
        for (const QString& piece : c.expected)
            EXPECT_TRUE(failure.contains(piece)) << c.name << ": " << failure.toStdString();
        // One case types almost 10,000 characters, so the description must shorten the text it
        // quotes, which is what the expected "…»" shows.
        EXPECT_LT(failure.size(), 400) << c.name;
    }
}

TEST(Delivery, ALocalPartOutsideAsciiNeedsSmtpUtf8)
{
    // This server does not offer SMTPUTF8. A client learns that from the reply to EHLO, so it can
    // give up before MAIL, and the empty list of commands shows that it does.
    SmtpFixture plain;
    auto refused = simpleMessage(account(plain.port()));
    refused->setCC(QStringLiteral("josé@ejemplo.es"));
    const QString failure = sendFailure(*refused);
    EXPECT_TRUE(failure.contains(QStringLiteral("«josé@ejemplo.es» del campo «CC»"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("SMTPUTF8"))) << failure.toStdString();
    EXPECT_TRUE(plain.commands().isEmpty()) << plain.commands().join(u'|').toStdString();

    SmtpFixture international(Options().offeringSmtpUtf8());
    auto message = simpleMessage(account(international.port()));
    message->setTo(QStringLiteral("José <josé@españa.es>, ana@españa.es"));
    ASSERT_EQ(sendFailure(*message), QString());
    const auto received = international.received();
    ASSERT_EQ(received.size(), 1);
    // Domains go as punycode, the local part as UTF-8, with SMTPUTF8 declared (RFC 6531).
    EXPECT_EQ(received[0].recipients, (QStringList{QStringLiteral("josé@xn--espaa-rta.es"), QStringLiteral("ana@xn--espaa-rta.es")}));
    // The extension has to be declared on the MAIL command, where the server learns that the
    // addresses hold UTF-8.
    EXPECT_TRUE(international.commands().first().endsWith(QStringLiteral(" SMTPUTF8"))) << international.commands().first().toStdString();
    // The To header follows the same rule as the envelope: local part in UTF-8, domain in
    // punycode.
    EXPECT_TRUE(received[0].data.contains("josé@xn--espaa-rta.es"));
}

TEST(Delivery, ADomainOutsideAsciiGoesAsPunycode)
{
    // The fixture is a plain one, without SMTPUTF8: once the domain is punycode the address is
    // pure ASCII and needs no extension.
    SmtpFixture server;
    auto message = simpleMessage(account(server.port()));
    message->setTo(QStringLiteral("ana@españa.es"));
    ASSERT_EQ(sendFailure(*message), QString());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].recipients, QStringList{QStringLiteral("ana@xn--espaa-rta.es")});
    EXPECT_EQ(PythonEmail(received[0].data).header(QStringLiteral("To")), QStringLiteral("ana@xn--espaa-rta.es"));
}

TEST(Delivery, AttachmentNamesArriveLiterally)
{
    // Linux file names hold at most 255 bytes: the longest case here is 250, in several lines.
    QString longName;
    while (longName.toUtf8().size() < 240)
        longName += QStringLiteral("Acta de la reunión del año ");
    // The cut counts bytes and could split a two-byte letter, so the last character is dropped
    // before the extension goes on.
    longName = QString::fromUtf8(longName.toUtf8().left(240)).chopped(1) + QStringLiteral(".pdf");
    // Each name, and the plain ASCII one that readers of plain parameters get.
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("informe.pdf"), QStringLiteral("informe.pdf")},
        {QStringLiteral("Informe_año 2026 «final».pdf"), QStringLiteral("Informe_ano 2026 final.pdf")},
        {QStringLiteral("=?utf-8?b?ZXZpbC5leGU=?="), QStringLiteral("=_utf-8_b_ZXZpbC5leGU=_=")},
        {QStringLiteral("“Ñandú” : ¿sí?.txt"), QStringLiteral("Nandu _ _si_.txt")},
        {longName, QStringLiteral("Acta de la reunion del ano Acta de la reunion del ano Ac.pdf")},
    };
    SmtpFixture server;
    QTemporaryDir folder;
    auto message = simpleMessage(account(server.port()));
    for (const auto& [name, plain] : names)
        message->AddAttachment(writeFile(folder, name, pdfBytes()));
    ASSERT_EQ(sendFailure(*message), QString());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    const QByteArray& data = received[0].data;
    const PythonEmail mail(data);
    ASSERT_TRUE(mail.isValid());
    const auto& parts = mail.parts();
    // The two bodies come first, so attachment i is part 2 + i.
    ASSERT_EQ(parts.size(), 2 + std::size(names));
    // The "=" must follow the name directly, which leaves out the extended forms such as
    // "filename*=". The space or semicolon in front keeps the second pattern from matching inside
    // "filename=".
    static const QRegularExpression plainFileName(QStringLiteral("[ ;]filename=\"([^\"]*)\""));
    static const QRegularExpression plainName(QStringLiteral("[ ;]name=\"([^\"]*)\""));
    const QString headers = QString::fromLatin1(data);
    // Both iterators move on by one for each attachment, so a header missing or out of order shows
    // up at the name where it happens.
    auto fileNames = plainFileName.globalMatch(headers);
    auto typeNames = plainName.globalMatch(headers);
    for (int i = 0; i < int(std::size(names)); ++i) {
        const auto& [name, plain] = names[i];
        EXPECT_EQ(parts[2 + i].fileName, name);
        EXPECT_EQ(parts[2 + i].name, name); // the Content-Type name, for readers that look there
        EXPECT_EQ(parts[2 + i].disposition, QStringLiteral("attachment"));
        EXPECT_EQ(parts[2 + i].content, pdfBytes());
        ASSERT_TRUE(fileNames.hasNext() && typeNames.hasNext()) << name.toStdString();
        EXPECT_EQ(fileNames.next().captured(1), plain) << name.toStdString();
        EXPECT_EQ(typeNames.next().captured(1), plain) << name.toStdString();
    }
    // The header stays within lines of 78 characters (and CR).
    for (const QByteArray& line : data.left(data.lastIndexOf("Content-Transfer-Encoding")).split('\n'))
        EXPECT_LE(line.size(), 79) << line.toStdString();
}

TEST(Delivery, AThreeHundredCharacterNameIsReadBackWhole)
{
    // No file can bear it, so the headers the name makes are read back around a part of its own.
    for (const QString& word : {QStringLiteral("Señal "), QStringLiteral("Signal ")}) {
        QString name;
        while (name.size() < 296)
            name += word;
        name = name.left(296) + QStringLiteral(".pdf");
        ASSERT_EQ(name.size(), 300);
        // Both helpers end their lines with a bare line feed, which becomes CR LF here. The
        // disposition brings its own final line break, so the next header follows it directly.
        const QByteArray message = "MIME-Version: 1.0\r\nContent-Type: application/pdf;\r\n "
            + velmora::mail::attachmentNameParameter(name).replace("\n", "\r\n") + "\r\nContent-Disposition:"
            + velmora::mail::attachmentDisposition(name).replace("\n", "\r\n")
            + "Content-Transfer-Encoding: base64\r\n\r\n" + pdfBytes().toBase64() + "\r\n";
        // Splitting at the line feed leaves the CR on each line, hence 79 for 78 characters. The
        // content is checked too and is one unbroken base64 line, so pdfBytes() must not exceed 57
        // bytes.
        for (const QByteArray& line : message.split('\n'))
            EXPECT_LE(line.size(), 79) << line.toStdString();
        const PythonEmail mail(message);
        ASSERT_EQ(mail.parts().size(), 1);
        EXPECT_EQ(mail.parts()[0].fileName, name);
        EXPECT_EQ(mail.parts()[0].name, name);
    }
}

TEST(Delivery, AFlippedLinkSendsTheFilesAsTheyWereOpenedAndJudged)
{
    // A link in a shared folder, pointed at a text file once the picture and the attachment were
    // added: what leaves is still what was opened then.
    SmtpFixture server;
    QTemporaryDir folder;
    const QString picture = writeFile(folder, QStringLiteral("foto.png"), pngBytes());
    const QString document = writeFile(folder, QStringLiteral("informe.pdf"), pdfBytes());
    const QString secret = writeFile(folder, QStringLiteral("secreto.txt"), "clave privada\n");
    const QString pictureLink = folder.filePath(QStringLiteral("imagen.png"));
    const QString documentLink = folder.filePath(QStringLiteral("adjunto.pdf"));
    ASSERT_TRUE(QFile::link(picture, pictureLink));
    ASSERT_TRUE(QFile::link(document, documentLink));

    auto message = simpleMessage(account(server.port()));
    // The picture is named by a URL to the link, not to the file behind it, so a path opened again
    // at sending would lead to the text file.
    auto& part = message->AddRelatedBodyPart(QUrl::fromLocalFile(pictureLink).toString(), QStringLiteral("imagen.png0"), 1);
    part.fields().setItem(QString::fromLatin1(field::kContentId), QStringLiteral("imagen.png0"));
    part.fields().Update();
    message->AddAttachment(documentLink);
    // After this loop both links lead to the secret file, while the message still refers to them
    // by the same paths.
    for (const QString& link : {pictureLink, documentLink}) {
        ASSERT_TRUE(QFile::remove(link));
        ASSERT_TRUE(QFile::link(secret, link));
    }
    // The bytes the composer judges a picture by are those of the file opened.
    EXPECT_EQ(part.content()->firstBytes(), pngBytes());
    ASSERT_EQ(sendFailure(*message), QString());

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    const PythonEmail mail(received[0].data);
    ASSERT_TRUE(mail.isValid());
    // Contents are compared after decoding, since the transfer encoding would hide the text in the
    // raw data.
    QList<QByteArray> contents;
    for (const PythonEmail::Part& p : mail.parts())
        contents << p.content;
    EXPECT_TRUE(contents.contains(pngBytes()));
    EXPECT_TRUE(contents.contains(pdfBytes()));
    EXPECT_FALSE(received[0].data.contains(QByteArray("clave privada").toBase64()));
    for (const QByteArray& content : contents)
        EXPECT_FALSE(content.contains("clave privada"));
}

TEST(Delivery, FiveThousandAttachmentsGoPastTheDescriptorsTheProcessMayHold)
{
    // Far below 5,000 descriptors: past half of them, files are read at once and closed.
    rlimit original{};
    getrlimit(RLIMIT_NOFILE, &original);
    rlimit narrow = original;
    // Lowers the soft limit alone and never raises it. The hard limit stays as it was, so the
    // process can put the old value back without privileges.
    narrow.rlim_cur = std::min<rlim_t>(original.rlim_cur, 256);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &narrow), 0);

    SmtpFixture server;
    QTemporaryDir folder;
    auto message = simpleMessage(account(server.port()));
    constexpr int kAttachments = 5000;
    for (int i = 0; i < kAttachments; ++i)
        message->AddAttachment(writeFile(folder, QStringLiteral("parte%1.txt").arg(i), QByteArray::number(i) + '\n'));
    const QString failure = sendFailure(*message);
    // The old limit is restored before the first assertion on the result: ASSERT_EQ leaves the
    // test at once, and the tests after it would otherwise run with 256 descriptors.
    setrlimit(RLIMIT_NOFILE, &original);
    ASSERT_EQ(failure, QString());

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    const PythonEmail mail(received[0].data);
    ASSERT_EQ(mail.parts().size(), 2 + kAttachments);
    // Samples both sides of the switch: 0 and 1 come well before half of 256 descriptors, 2500 and
    // 4999 long after. Each file holds its own number, so contents that changed places would be
    // noticed.
    for (const int i : {0, 1, 2500, 4999}) {
        EXPECT_EQ(mail.parts()[2 + i].fileName, QStringLiteral("parte%1.txt").arg(i));
        EXPECT_EQ(mail.parts()[2 + i].content, QByteArray::number(i) + '\n');
    }
}
