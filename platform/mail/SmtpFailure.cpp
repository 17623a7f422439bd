#include "platform/mail/SmtpFailure.h"

#include "platform/mail/SmtpConversation.h"
#include "platform/mail/TransportSettings.h"

#include <QLocale>
#include <QRegularExpression>

#include <curl/curl.h>

#include <cerrno>
#include <cstring>

namespace velmora::mail {

namespace {
// A Spanish reason, or what the server answered with its code, after the sentence.
QString withDetail(const QString& sentence, const QString& detail)
{
    return detail.isEmpty() ? sentence + QLatin1Char('.') : sentence + QStringLiteral(": ") + detail + QLatin1Char('.');
}

// libcurl's or the system's own text, in English, after the sentence and quoted.
QString withLibraryText(const QString& sentence, const QString& text)
{
    return text.isEmpty() ? sentence + QLatin1Char('.') : sentence + QStringLiteral(" (detalle técnico: «%1»).").arg(text);
}

QString connectionReason(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return QStringLiteral("la conexión fue rechazada (no hay ningún servidor escuchando en ese puerto)");
    case ENETUNREACH:
    case EHOSTUNREACH:
        return QStringLiteral("no hay ruta hasta el servidor");
    default:
        return QString();
    }
}

const QString kMayHaveReceived = QStringLiteral(
    " Puede que el servidor haya recibido el mensaje: compruebe si ha llegado antes de volver a enviarlo.");

// "5.3.4" of "5.3.4 Message too big", empty when the reply has no enhanced status code.
QString enhancedCode(const SmtpConversation::Exchange& exchange)
{
    static const QRegularExpression code(QStringLiteral("^[245]\\.\\d{1,3}\\.\\d{1,3}(?= |$)"));
    return code.match(exchange.reply).captured();
}

bool isMailboxFull(const SmtpConversation::Exchange& exchange)
{
    return enhancedCode(exchange).mid(1) == QLatin1String(".2.2");
}

// 552 was the code for "too large" before enhanced codes, and still is for SIZE; with an
// enhanced code, that code tells.
bool isSizeRefusal(const SmtpConversation::Exchange& exchange)
{
    const QString enhanced = enhancedCode(exchange).mid(1);
    if (!enhanced.isEmpty())
        return enhanced == QLatin1String(".3.4") || enhanced == QLatin1String(".2.3");
    return exchange.code == 552;
}

QString stepName(const SmtpConversation::Exchange& exchange, bool dataSent)
{
    if (exchange.command.isEmpty())
        return QStringLiteral("al saludar");
    if (exchange.command == "." || (exchange.command == "DATA" && exchange.code == 354))
        return dataSent ? QStringLiteral("al final del mensaje") : QStringLiteral("mientras se enviaba el mensaje");
    return QStringLiteral("tras la orden %1").arg(QString::fromLatin1(exchange.command));
}

QString refusal(const SmtpConversation::Exchange& exchange, const QString& host, const QString& reply, bool dataSent)
{
    const QByteArray& command = exchange.command;
    if (command.isEmpty())
        return withDetail(QStringLiteral("El servidor «%1» rechazó la conexión").arg(host), reply);
    if (command == "MAIL")
        return withDetail(QStringLiteral("El servidor rechazó el remitente «%1»").arg(exchange.argument), reply);
    if (command == "RCPT" && isMailboxFull(exchange))
        return withDetail(QStringLiteral("El buzón del destinatario «%1» está lleno").arg(exchange.argument), reply);
    if (command == "RCPT")
        return withDetail(QStringLiteral("El servidor rechazó el destinatario «%1»").arg(exchange.argument), reply);
    if (command == "DATA")
        return withDetail(QStringLiteral("El servidor no aceptó el envío del mensaje"), reply);
    if (command == "." && isMailboxFull(exchange))
        return withDetail(QStringLiteral("El servidor rechazó el mensaje %1 porque el buzón de un destinatario está lleno")
                              .arg(stepName(exchange, dataSent)), reply);
    if (command == ".")
        return withDetail(QStringLiteral("El servidor rechazó el mensaje %1").arg(stepName(exchange, dataSent)), reply);
    if (command == "AUTH")
        return withDetail(QStringLiteral("El servidor rechazó el usuario o la contraseña"), reply);
    if (command == "STARTTLS")
        return withDetail(QStringLiteral("El servidor «%1» no pudo iniciar la conexión segura (STARTTLS)").arg(host), reply);
    return withDetail(QStringLiteral("El servidor «%1» respondió con un error a la orden %2")
                         .arg(host, QString::fromLatin1(command)), reply);
}

// A 4xx reply: the same step may work later.
QString withTemporaryNote(const QString& description, int code)
{
    return code / 100 == 4 ? description + QStringLiteral(" Es un error temporal: inténtelo más tarde.") : description;
}
} // namespace

const QString kNotSent = QStringLiteral("No se envió el mensaje.");

QString durationText(int seconds)
{
    const auto count = [](int number, const char* one, const char* many) {
        return number == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                           : QStringLiteral("%1 %2").arg(number).arg(QLatin1String(many));
    };
    if (seconds < 60)
        return count(seconds, "segundo", "segundos");
    const QString minutes = count(seconds / 60, "minuto", "minutos");
    return seconds % 60 == 0 ? minutes : minutes + QStringLiteral(" y ") + count(seconds % 60, "segundo", "segundos");
}

QString sizeText(qint64 bytes)
{
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // Grouped by hand: Spanish leaves numbers of four digits ungrouped.
    QString digits = QString::number(bytes);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return QStringLiteral("%1 bytes (%2 MB)").arg(digits, spanish.toString(bytes / 1048576.0, 'f', 1));
}

QString tooLargeDescription(const QString& host, qint64 messageSize, qint64 limit)
{
    // A limit that the message is within does not explain the refusal: no sizes then.
    if (limit > 0 && messageSize <= limit)
        return QStringLiteral("El servidor «%1» rechazó el mensaje por su tamaño; no se envió.").arg(host);
    if (limit <= 0)
        return QStringLiteral("El servidor «%1» no admite un mensaje tan grande: el mensaje ocupa %2; no se envió.")
            .arg(host, sizeText(messageSize));
    return QStringLiteral("El mensaje ocupa %1 y el servidor «%2» admite como máximo %3; no se envió.")
        .arg(sizeText(messageSize), host, sizeText(limit));
}

QString SmtpFailure::describe(const SmtpConversation& conversation, const TransportSettings& settings) const
{
    const QString& host = settings.host;
    const QString seconds = durationText(waitedSeconds > 0 ? waitedSeconds : settings.timeoutSeconds);
    const SmtpConversation::Exchange& last = conversation.last();
    const QString reply = conversation.lastReply();

    if (cancelled)
        return dataSent ? QStringLiteral("Se dejó de esperar la respuesta del servidor «%1» después de enviarle el mensaje "
                                         "completo.").arg(host)
                + kMayHaveReceived
                        : kNotSent;
    const SmtpConversation::Exchange& closing = conversation.closing();
    if (closing.code != 0)
        return withTemporaryNote(withDetail(QStringLiteral("El servidor «%1» cerró la sesión %2")
                                                .arg(host, stepName(closing, dataSent)),
                                            QStringLiteral("421 ") + closing.reply),
                                 closing.code);

    if (oversizedReply)
        return QStringLiteral("El servidor «%1» envió una respuesta desmesurada %2; se cortó la conexión.")
                   .arg(host, stepName(last, dataSent))
            + (dataSent ? kMayHaveReceived : QStringLiteral(" No se envió el mensaje."));

    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("No se encuentra el servidor «%1».").arg(host);
    case CURLE_COULDNT_CONNECT:
        if (connectionReason(systemError).isEmpty())
            return withLibraryText(QStringLiteral("No se pudo conectar con el servidor «%1» en el puerto %2")
                                       .arg(host).arg(settings.port),
                                   systemError ? QString::fromLocal8Bit(std::strerror(systemError)) : curlMessage);
        return withDetail(QStringLiteral("No se pudo conectar con el servidor «%1» en el puerto %2")
                              .arg(host).arg(settings.port),
                          connectionReason(systemError));
    case CURLE_OPERATION_TIMEDOUT:
        if (!connected)
            return QStringLiteral("No se pudo conectar con el servidor «%1» en el puerto %2: no hubo respuesta en %3.")
                .arg(host).arg(settings.port).arg(seconds);
        if (!conversation.greeted() && last.command.isEmpty())
            return QStringLiteral("El servidor «%1» aceptó la conexión pero no respondió en %2.").arg(host, seconds);
        if (dataSent)
            return QStringLiteral("El servidor «%1» no respondió en %2 después de recibir el mensaje completo.").arg(host, seconds)
                + kMayHaveReceived;
        // The connection's time-out bounds the whole of it, greeting, TLS and AUTH included.
        if (waitedSeconds == 0)
            return QStringLiteral("El servidor «%1» no completó la conexión en %2: dejó de responder %3.")
                .arg(host, seconds, stepName(last, dataSent));
        return QStringLiteral("El servidor «%1» dejó de responder %2 (%3 sin respuesta).")
            .arg(host, stepName(last, dataSent), seconds);
    case CURLE_PEER_FAILED_VERIFICATION:
        return withLibraryText(QStringLiteral("El certificado del servidor «%1» no es de confianza").arg(host), curlMessage);
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return withLibraryText(QStringLiteral("Falló la conexión segura (TLS) con el servidor «%1»").arg(host), curlMessage);
    case CURLE_USE_SSL_FAILED:
        if (last.command == "STARTTLS" && last.code != 0)
            return refusal(last, host, reply, dataSent);
        return QStringLiteral("El servidor «%1» no ofrece STARTTLS y la cuenta exige una conexión segura; no se envió el mensaje.")
            .arg(host);
    default:
        break;
    }

    if (last.code >= 400 && (last.command == "MAIL" || last.command == ".") && isSizeRefusal(last))
        return withTemporaryNote(withDetail(tooLargeDescription(host, messageSize, conversation.sizeLimit()).chopped(1), reply),
                                 last.code);
    if (last.code >= 400)
        return withTemporaryNote(refusal(last, host, reply, dataSent), last.code);
    if (last.command == "." && !dataSent)
        return withDetail(QStringLiteral("El servidor «%1» respondió antes de recibir el mensaje completo").arg(host), reply)
            + QStringLiteral(" Se cortó la conexión; no se envió el mensaje.");
    const QString libraryText = curlMessage.isEmpty() && systemError ? QString::fromLocal8Bit(std::strerror(systemError))
                                                                       : curlMessage;
    if (curlCode == CURLE_SEND_ERROR || curlCode == CURLE_RECV_ERROR || curlCode == CURLE_GOT_NOTHING) {
        if (dataSent)
            return withLibraryText(QStringLiteral("Se perdió la conexión con el servidor «%1» después de enviarle el mensaje "
                                                  "completo y antes de su respuesta").arg(host), libraryText)
                + kMayHaveReceived;
        const QString sentence = conversation.greeted()
            ? QStringLiteral("Se perdió la conexión con el servidor «%1» %2").arg(host, stepName(last, dataSent))
            : QStringLiteral("Se perdió la conexión con el servidor «%1» antes de su saludo").arg(host);
        return withLibraryText(sentence, libraryText);
    }
    const QString what = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    return withLibraryText(QStringLiteral("No se pudo enviar el mensaje por el servidor «%1»").arg(host),
                           curlMessage.isEmpty() ? what : curlMessage);
}

} // namespace velmora::mail
