#include "platform/mail/SmtpFailure.h"

#include "platform/mail/SmtpConversation.h"
#include "platform/mail/TransportSettings.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstring>

namespace velmora::mail {

namespace {
QString withDetail(const QString& sentence, const QString& detail)
{
    return detail.isEmpty() ? sentence + QLatin1Char('.') : sentence + QStringLiteral(": ") + detail;
}

QString connectionReason(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return QStringLiteral("la conexión fue rechazada (no hay ningún servidor escuchando en ese puerto)");
    case ENETUNREACH:
    case EHOSTUNREACH:
        return QStringLiteral("no hay ruta hasta el servidor");
    case 0:
        return QString();
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString refusal(const SmtpConversation::Exchange& exchange, const QString& host, const QString& reply)
{
    const QByteArray& command = exchange.command;
    if (command.isEmpty())
        return withDetail(QStringLiteral("El servidor «%1» rechazó la conexión").arg(host), reply);
    if (command == "MAIL")
        return withDetail(QStringLiteral("El servidor rechazó el remitente «%1»").arg(exchange.argument), reply);
    if (command == "RCPT")
        return withDetail(QStringLiteral("El servidor rechazó el destinatario «%1»").arg(exchange.argument), reply);
    if (command == "DATA")
        return withDetail(QStringLiteral("El servidor no aceptó el envío del mensaje"), reply);
    if (command == ".")
        return withDetail(QStringLiteral("El servidor rechazó el mensaje"), reply);
    if (command == "AUTH")
        return withDetail(QStringLiteral("El servidor rechazó el usuario o la contraseña"), reply);
    if (command == "STARTTLS")
        return withDetail(QStringLiteral("El servidor «%1» no pudo iniciar la conexión segura (STARTTLS)").arg(host), reply);
    return withDetail(QStringLiteral("El servidor «%1» respondió con un error a la orden %2")
                          .arg(host, QString::fromLatin1(command)), reply);
}

QString stepName(const SmtpConversation::Exchange& exchange, bool dataSent)
{
    if (exchange.command == "." || (exchange.command == "DATA" && exchange.code == 354 && dataSent))
        return QStringLiteral("al final del mensaje");
    if (exchange.command == "DATA" && exchange.code == 354)
        return QStringLiteral("mientras se enviaba el mensaje");
    return QStringLiteral("tras la orden %1").arg(QString::fromLatin1(exchange.command));
}
} // namespace

QString SmtpFailure::describe(const SmtpConversation& conversation, const TransportSettings& settings) const
{
    const QString& host = settings.host;
    const QString seconds = settings.timeoutSeconds == 1 ? QStringLiteral("1 segundo")
                                                         : QStringLiteral("%1 segundos").arg(settings.timeoutSeconds);
    const SmtpConversation::Exchange& last = conversation.last();
    const QString reply = conversation.lastReply();

    if (!abortReason.isEmpty())
        return abortReason;

    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encuentra el servidor «%1».").arg(host);
    case CURLE_COULDNT_CONNECT:
        return withDetail(QStringLiteral("No se pudo conectar con el servidor «%1» en el puerto %2")
                              .arg(host).arg(settings.port),
                          connectionReason(systemError));
    case CURLE_OPERATION_TIMEDOUT:
        if (!connected)
            return QStringLiteral("No se pudo conectar con el servidor «%1» en el puerto %2: no hubo respuesta en %3.")
                .arg(host).arg(settings.port).arg(seconds);
        if (!conversation.greeted() && last.command.isEmpty())
            return QStringLiteral("El servidor «%1» aceptó la conexión pero no respondió en %2.").arg(host, seconds);
        return QStringLiteral("El servidor «%1» dejó de responder %2 (%3 sin respuesta).")
            .arg(host, stepName(last, dataSent), seconds);
    case CURLE_PEER_FAILED_VERIFICATION:
        return withDetail(QStringLiteral("El certificado del servidor «%1» no es de confianza").arg(host), curlMessage);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return withDetail(QStringLiteral("Falló la conexión segura (TLS) con el servidor «%1»").arg(host), curlMessage);
    case CURLE_USE_SSL_FAILED:
        if (last.command == "STARTTLS" && last.code != 0)
            return refusal(last, host, reply);
        return QStringLiteral("El servidor «%1» no ofrece STARTTLS y la cuenta exige una conexión segura; no se envió el mensaje.")
            .arg(host);
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        if (last.command == "AUTH" && last.code >= 400)
            return refusal(last, host, reply);
        return withDetail(QStringLiteral("El servidor «%1» no ofrece ningún método de autenticación que se pueda usar").arg(host),
                          reply);
    default:
        break;
    }

    if (last.code >= 400)
        return refusal(last, host, reply);
    if (curlCode == CURLE_SEND_ERROR || curlCode == CURLE_RECV_ERROR || curlCode == CURLE_GOT_NOTHING) {
        const QString sentence = conversation.greeted()
            ? QStringLiteral("Se perdió la conexión con el servidor «%1» %2").arg(host, stepName(last, dataSent))
            : QStringLiteral("Se perdió la conexión con el servidor «%1» antes de su saludo").arg(host);
        return withDetail(sentence, curlMessage);
    }
    const QString what = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    return withDetail(QStringLiteral("No se pudo enviar el mensaje por el servidor «%1»").arg(host),
                      curlMessage.isEmpty() ? what : curlMessage);
}

} // namespace velmora::mail
