/*
 * Checks how TransportSettings::fromConfiguration() turns the fields of a committed Configuration
 * into port, security, URL and credentials, and which values it refuses with a MailError.
 * account() supplies a complete configuration and failureOf() turns a refusal into its text, so a
 * test varies just the field it is about. The last test looks one step earlier, at Update(), which
 * rejects unknown field names before any settings are derived.
 */
#include "platform/mail/Configuration.h"
#include "platform/mail/FieldNames.h"
#include "platform/mail/MailError.h"
#include "platform/mail/TransportSettings.h"

#include <gtest/gtest.h>

namespace field = velmora::mail::field;
using velmora::mail::Configuration;
using velmora::mail::MailError;
using velmora::mail::TransportSettings;
using Security = TransportSettings::Security;

namespace {
// Everything but the three parameters is fixed. A test that overwrites a field afterwards has to
// call Update() again to commit it.
Configuration account(const QString& port, const QString& ssl, const QString& aut = QStringLiteral("0"))
{
    Configuration configuration;
    auto& fields = configuration.fields();
    fields.setItem(field::kSmtpServer, QStringLiteral("smtp.ejemplo.com"));
    fields.setItem(field::kSmtpServerPort, port);
    fields.setItem(field::kSendUsing, 2);
    fields.setItem(field::kSendUserName, QStringLiteral("cuenta@ejemplo.com"));
    fields.setItem(field::kSendPassword, QStringLiteral("secreta"));
    fields.setItem(field::kSmtpUseSsl, ssl);
    fields.setItem(field::kSmtpConnectionTimeout, 15);
    fields.setItem(field::kSmtpAuthenticate, aut);
    fields.Update();
    return configuration;
}

// Gives an empty string when no MailError is thrown. Other exceptions pass through and fail the
// test.
QString failureOf(const Configuration& configuration)
{
    try {
        TransportSettings::fromConfiguration(configuration);
    } catch (const MailError& error) {
        return error.description();
    }
    return {};
}
} // namespace

TEST(TransportSettings, PortAndSslChooseTheConnection)
{
    const struct {
        const char* port;
        const char* ssl;
        int expectedPort;
        Security security;
        const char* url;
    } cases[] = {
        {"", "0", 25, Security::Plain, "smtp://smtp.ejemplo.com:25"},
        {"", "1", 465, Security::ImplicitTls, "smtps://smtp.ejemplo.com:465"},
        {"465", "1", 465, Security::ImplicitTls, "smtps://smtp.ejemplo.com:465"},
        {"587", "1", 587, Security::StartTls, "smtp://smtp.ejemplo.com:587"},
        {" 587 ", "0", 587, Security::Plain, "smtp://smtp.ejemplo.com:587"},
        {"465", "0", 465, Security::Plain, "smtp://smtp.ejemplo.com:465"},
    };
    for (const auto& c : cases) {
        const auto settings = TransportSettings::fromConfiguration(account(c.port, c.ssl));
        // The port and ssl pair in the message tells which row failed.
        EXPECT_EQ(settings.port, c.expectedPort) << c.port << "/" << c.ssl;
        EXPECT_EQ(settings.security, c.security) << c.port << "/" << c.ssl;
        EXPECT_EQ(settings.url(), QByteArray(c.url));
        EXPECT_EQ(settings.timeoutSeconds, 15);
    }
}

TEST(TransportSettings, CredentialsOnlyWithAuthentication)
{
    // account() fills in user and password both times; only the aut value differs.
    const auto anonymous = TransportSettings::fromConfiguration(account(QString(), QStringLiteral("0")));
    EXPECT_FALSE(anonymous.authenticate);
    const auto authenticated = TransportSettings::fromConfiguration(account(QString(), QStringLiteral("0"), QStringLiteral("1")));
    EXPECT_TRUE(authenticated.authenticate);
    EXPECT_EQ(authenticated.user, QByteArray("cuenta@ejemplo.com"));
    EXPECT_EQ(authenticated.password, QByteArray("secreta"));
}

TEST(TransportSettings, RefusesWhatCannotBeUsed)
{
    // One value is no number, one exceeds the highest port, 65535, and one is neither "0" nor "1".
    // The message has to quote the value so the user can find it.
    EXPECT_TRUE(failureOf(account(QStringLiteral("veinticinco"), QStringLiteral("0"))).contains(QStringLiteral("«veinticinco»")));
    EXPECT_TRUE(failureOf(account(QStringLiteral("70000"), QStringLiteral("0"))).contains(QStringLiteral("«70000»")));
    EXPECT_TRUE(failureOf(account(QStringLiteral("25"), QStringLiteral("sí"))).contains(QStringLiteral("«sí»")));

    Configuration noServer = account(QString(), QStringLiteral("0"));
    noServer.fields().setItem(field::kSmtpServer, QString());
    noServer.fields().Update();
    EXPECT_FALSE(failureOf(noServer).isEmpty());

    Configuration injected = account(QString(), QStringLiteral("0"));
    // The host becomes part of url(), where "/", "?" and "@" are delimiters. Placed there
    // unchecked, the text before the slash would be read as the host.
    injected.fields().setItem(field::kSmtpServer, QStringLiteral("evil.com/x?@smtp.ejemplo.com"));
    injected.fields().Update();
    EXPECT_TRUE(failureOf(injected).contains(QStringLiteral("no es válido")));
}

TEST(TransportSettings, UnknownConfigurationFieldsAreRefusedAtUpdate)
{
    Configuration configuration;
    // setItem() stands outside EXPECT_THROW: the wrong name is reported by Update(), not when it
    // is set.
    configuration.fields().setItem(QString::fromLatin1(field::kConfigurationNamespace) + QStringLiteral("smtpserverpuerto"), 25);
    EXPECT_THROW(configuration.fields().Update(), MailError);
    // Names compare regardless of case.
    Configuration upper;
    upper.fields().setItem(QString::fromLatin1(field::kSmtpServer).toUpper(), QStringLiteral("smtp.ejemplo.com"));
    EXPECT_NO_THROW(upper.fields().Update());
    EXPECT_EQ(upper.fields().committed(field::kSmtpServer).toString(), QStringLiteral("smtp.ejemplo.com"));
}
