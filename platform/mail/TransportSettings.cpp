/*
 * Reads the committed fields into one checked TransportSettings and throws at the first value that
 * cannot be used. The order matters: the TLS flag picks the default port, and the port then
 * decides between TLS from the first byte and STARTTLS. url() builds the address from these
 * members and checks nothing again.
 */
#include "platform/mail/TransportSettings.h"

#include "platform/mail/Configuration.h"
#include "platform/mail/FieldNames.h"
#include "platform/mail/MailError.h"

#include <QRegularExpression>

#include <algorithm>

namespace velmora::mail {

namespace {
constexpr int kImplicitTlsPort = 465;
constexpr int kPlainPort = 25;
constexpr int kDefaultTimeoutSeconds = 15;

QString text(const Configuration& configuration, const char* name)
{
    return configuration.fields().committed(QString::fromLatin1(name)).toString().trimmed();
}

// "1"/"0", any other integer (non-zero is true), "True"/"False" or a boolean; empty is false.
bool flag(const Configuration& configuration, const char* name, const QString& label)
{
    const QVariant value = configuration.fields().committed(QString::fromLatin1(name));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString written = value.toString().trimmed();
    if (written.isEmpty() || written.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (written.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    // toInt() fails on overflow as well as on letters, so "99999999999" and "yes" are refused
    // instead of passing for false, while "-1" is true.
    bool ok = false;
    const int number = written.toInt(&ok);
    if (!ok)
        throw MailError(QStringLiteral("El valor «%1» de %2 no es válido: debe ser 0 o 1.").arg(written, label));
    return number != 0;
}

bool isIpv6Address(const QString& host)
{
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*$"));
    return ipv6.match(host).hasMatch();
}

void checkHost(const QString& host)
{
    if (host.isEmpty())
        throw MailError(QStringLiteral("No se ha indicado el servidor SMTP."));
    // The host reaches the URL unescaped, so only what a host name or an address can hold passes.
    static const QRegularExpression hostName(QStringLiteral("^[\\w.-]+$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    // Letters of any script pass as part of a name. A port typed into the host, as in "mail:25",
    // is refused by both patterns.
    if (!hostName.match(host).hasMatch() && !isIpv6Address(host))
        throw MailError(QStringLiteral("El nombre del servidor SMTP «%1» no es válido.").arg(host));
}

int portFrom(const QString& written, bool tls)
{
    if (written.isEmpty())
        return tls ? kImplicitTlsPort : kPlainPort;
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    // Five digits cannot overflow an int. Anything else becomes 0, so "587a", "-1" and "70000" all
    // end in the same error.
    const int port = digits.match(written).hasMatch() ? written.toInt() : 0;
    if (port < 1 || port > 65535)
        throw MailError(QStringLiteral("El puerto «%1» no es un número de puerto válido (de 1 a 65535).").arg(written));
    return port;
}
} // namespace

TransportSettings TransportSettings::fromConfiguration(const Configuration& configuration)
{
    // A missing field is accepted; one that is present must name the network method.
    const QVariant sendUsing = configuration.fields().committed(QString::fromLatin1(field::kSendUsing));
    if (sendUsing.isValid() && sendUsing.toInt() != field::kSendUsingPort)
        throw MailError(QStringLiteral("Solo se puede enviar a través de un servidor SMTP de la red."));

    TransportSettings settings;
    settings.host = text(configuration, field::kSmtpServer);
    checkHost(settings.host);
    const bool tls = flag(configuration, field::kSmtpUseSsl, QStringLiteral("«ssl»"));
    settings.port = portFrom(text(configuration, field::kSmtpServerPort), tls);
    // With TLS on, port 465 gives ImplicitTls and 587 gives StartTls. With TLS off the security
    // stays Plain, even on 465.
    if (tls)
        settings.security = settings.port == kImplicitTlsPort ? Security::ImplicitTls : Security::StartTls;

    const QString authentication = text(configuration, field::kSmtpAuthenticate);
    // Caught before flag(), which would take "2" for true and go on with a user name and password.
    if (authentication == QLatin1String("2"))
        throw MailError(QStringLiteral("La autenticación NTLM no está disponible; use usuario y contraseña."));
    settings.authenticate = flag(configuration, field::kSmtpAuthenticate, QStringLiteral("«Aut»"));
    // User and password are not trimmed, unlike the host and the port: a blank at either end may
    // belong to a password.
    settings.user = configuration.fields().committed(QString::fromLatin1(field::kSendUserName)).toString().toUtf8();
    settings.password = configuration.fields().committed(QString::fromLatin1(field::kSendPassword)).toString().toUtf8();
    if (settings.authenticate && settings.user.isEmpty())
        throw MailError(QStringLiteral("La cuenta requiere autenticación pero no se ha indicado el usuario."));

    const QVariant timeout = configuration.fields().committed(QString::fromLatin1(field::kSmtpConnectionTimeout));
    // A zero, negative or unreadable value falls back to 15 seconds, since toInt() gives 0 for
    // text that is no number.
    settings.timeoutSeconds = timeout.isValid() && timeout.toInt() > 0 ? timeout.toInt() : kDefaultTimeoutSeconds;
    settings.finalReplySeconds = std::max(configuration.finalReplyTimeout(), 1);
    settings.caFile = configuration.certificateAuthorityFile();
    return settings;
}

QByteArray TransportSettings::url() const
{
    // The brackets keep the colons of the address apart from the one before the port, as in
    // "[::1]:25".
    const QString shownHost = isIpv6Address(host) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    // StartTls shares the smtp scheme with Plain, so the URL alone does not tell that TLS is
    // required; the security member does.
    const QString scheme = security == Security::ImplicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp");
    return (scheme + QStringLiteral("://") + shownHost + QLatin1Char(':') + QString::number(port)).toUtf8();
}

} // namespace velmora::mail
