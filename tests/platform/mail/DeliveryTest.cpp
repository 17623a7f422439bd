#include "platform/mail/FieldNames.h"
#include "platform/mail/MailError.h"
#include "platform/mail/Message.h"
#include "platform/mail/MessageSource.h"
#include "platform/mail/SmtpTransport.h"
#include "platform/mail/TransportSettings.h"
#include "tests/platform/mail/TestAccount.h"
#include "tests/support/ParsedMail.h"
#include "tests/support/SilentListener.h"
#include "tests/support/SmtpFixture.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace field = velmora::mail::field;
using velmora::mail::Configuration;
using velmora::mail::MailError;
using velmora::mail::Message;
using Options = SmtpFixture::Options;
using Security = SmtpFixture::Security;

namespace {
const QString kLocalhost = QStringLiteral("127.0.0.1");

std::unique_ptr<Message> simpleMessage(const Configuration& account)
{
    auto message = std::make_unique<Message>();
    message->setConfiguration(account);
    message->setFrom(QStringLiteral("cuenta@ejemplo.com"));
    message->setTo(QStringLiteral("José <jose@ejemplo.es>"));
    message->setSubject(QStringLiteral("Prueba"));
    message->setHTMLBody(QStringLiteral("<html><body><p>Hola</p>\n.linea que empieza por punto\n</body></html>"));
    return message;
}

// The description of the failure, empty when the send succeeded.
QString sendFailure(Message& message)
{
    try {
        message.Send();
    } catch (const MailError& error) {
        return error.description();
    }
    return {};
}

Configuration account(int port, const char* ssl = "0", const char* aut = "0", const char* password = "secreta")
{
    return testAccount(kLocalhost, QString::number(port), QString::fromLatin1(ssl), QString::fromLatin1(aut),
                       QString::fromLatin1(password));
}

Configuration trusting(Configuration configuration)
{
    configuration.setCertificateAuthorityFile(SmtpFixture::caFile());
    return configuration;
}

class BytesSource : public velmora::mail::MessageSource {
public:
    explicit BytesSource(QByteArray bytes) : bytes_(std::move(bytes)) {}
    qint64 read(char* buffer, qint64 size) override
    {
        const qint64 count = std::min(size, bytes_.size() - offset_);
        std::memcpy(buffer, bytes_.constData() + offset_, static_cast<size_t>(count));
        offset_ += count;
        return count;
    }
    QString failure() const override { return {}; }

private:
    QByteArray bytes_;
    qint64 offset_ = 0;
};
} // namespace

TEST(Delivery, APlainSendArrivesWithEnvelopeAndHeaders)
{
    SmtpFixture server;
    auto message = simpleMessage(account(server.port()));
    message->setTo(QStringLiteral("jose@ejemplo.es; ana@ejemplo.es"));
    message->setCC(QStringLiteral("Copia <copia@ejemplo.es>"));
    message->setBCC(QStringLiteral("oculta@ejemplo.es"));
    ASSERT_EQ(sendFailure(*message), QString());

    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].sender, QStringLiteral("cuenta@ejemplo.com"));
    EXPECT_EQ(received[0].recipients, (QStringList{QStringLiteral("jose@ejemplo.es"), QStringLiteral("ana@ejemplo.es"),
                                                   QStringLiteral("copia@ejemplo.es"), QStringLiteral("oculta@ejemplo.es")}));
    EXPECT_FALSE(received[0].tls);
    EXPECT_FALSE(received[0].data.contains("oculta@ejemplo.es"));
    const ParsedMail mail(received[0].data);
    EXPECT_EQ(mail.addresses("Cc"), QStringList{QStringLiteral("copia@ejemplo.es")});
    EXPECT_FALSE(mail.hasHeader("Bcc"));
    // The line that begins with a dot survives the SMTP data transparency.
    EXPECT_TRUE(mail.textOf(QStringLiteral("text/html")).contains(QStringLiteral("\n.linea que empieza por punto")));
}

TEST(Delivery, ALargeAttachmentArrivesByteForByte)
{
    SmtpFixture server;
    QTemporaryDir folder;
    QByteArray content(3 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
    auto message = simpleMessage(account(server.port()));
    message->AddAttachment(writeFile(folder, QStringLiteral("datos.bin"), content));
    ASSERT_EQ(sendFailure(*message), QString());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(ParsedMail(received[0].data).leaves().last().content, content);
}

TEST(Delivery, StartTlsWithAuthentication)
{
    SmtpFixture server(SmtpFixture::Options().secured(Security::StartTls).withLogin(QStringLiteral("cuenta@ejemplo.com"),
                                                                                 QStringLiteral("secreta")));
    auto message = simpleMessage(trusting(account(server.port(), "1", "1")));
    ASSERT_EQ(sendFailure(*message), QString());
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].tls);
    EXPECT_EQ(received[0].login, QStringLiteral("cuenta@ejemplo.com"));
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
    BytesSource source("Subject: directo\r\n\r\nHola\r\n");
    velmora::mail::SmtpTransport(settings).send("cuenta@ejemplo.com", {"jose@ejemplo.es"}, source);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1);
    EXPECT_TRUE(received[0].tls);
    EXPECT_EQ(ParsedMail(received[0].data).subject(), QStringLiteral("directo"));
}

TEST(Delivery, FailuresAreDescribedAndNothingArrives)
{
    const struct {
        const char* name;
        SmtpFixture::Options server;
        const char* ssl;
        const char* aut;
        const char* password;
        QStringList expected; // pieces of the description
    } cases[] = {
        {"wrong password", Options().withLogin("cuenta@ejemplo.com", "secreta"), "0", "1", "otra-clave",
         {"rechazó el usuario o la contraseña", "535"}},
        {"no AUTH offered", Options(), "0", "1", "secreta", {"no ofrece autenticación"}},
        {"STARTTLS not offered", Options(), "1", "0", "secreta", {"no ofrece STARTTLS"}},
        {"untrusted certificate", Options().secured(Security::StartTls), "1", "0", "secreta", {"no es de confianza"}},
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
        EXPECT_FALSE(failure.contains(QString::fromLatin1(c.password))) << c.name;
        EXPECT_TRUE(server.received().isEmpty()) << c.name;
    }
}

TEST(Delivery, NothingListening)
{
    auto message = simpleMessage(account(SmtpFixture::unusedPort()));
    const QString failure = sendFailure(*message);
    EXPECT_TRUE(failure.contains(QStringLiteral("No se pudo conectar con el servidor «127.0.0.1»"))) << failure.toStdString();
    EXPECT_TRUE(failure.contains(QStringLiteral("rechazada"))) << failure.toStdString();
}

TEST(Delivery, AServerThatNeverGreetsTimesOutAfterFifteenSeconds)
{
    SilentListener silent;
    auto message = simpleMessage(account(silent.port()));
    QElapsedTimer clock;
    clock.start();
    const QString failure = sendFailure(*message);
    EXPECT_TRUE(failure.contains(QStringLiteral("no respondió en 15 segundos"))) << failure.toStdString();
    EXPECT_GE(clock.elapsed(), 14000);
    EXPECT_LT(clock.elapsed(), 25000);
}

TEST(Delivery, TheReplyAfterTheMessageDataIsAwaitedOnlyForTheTimeOut)
{
    // libcurl alone would wait 120 s for it; a one-second time-out keeps the test short.
    SmtpFixture server(SmtpFixture::Options().stallingAfterData());
    Configuration configuration = account(server.port());
    configuration.fields().setItem(field::kSmtpConnectionTimeout, 1);
    configuration.fields().Update();
    auto message = simpleMessage(configuration);
    QElapsedTimer clock;
    clock.start();
    const QString failure = sendFailure(*message);
    EXPECT_TRUE(failure.contains(QStringLiteral("dejó de responder al final del mensaje"))) << failure.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(Delivery, BadAddressesFailBeforeConnecting)
{
    SmtpFixture server;
    auto message = simpleMessage(account(server.port()));
    message->setTo(QStringLiteral("jose@ejemplo.es, juan"));
    EXPECT_TRUE(sendFailure(*message).contains(QStringLiteral("«juan»")));
    message->setTo(QString());
    EXPECT_TRUE(sendFailure(*message).contains(QStringLiteral("ningún destinatario")));
    EXPECT_TRUE(server.received().isEmpty());
}
