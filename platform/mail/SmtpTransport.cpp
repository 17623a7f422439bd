#include "platform/mail/SmtpTransport.h"

#include "platform/mail/Cancellation.h"
#include "platform/mail/CurlHandle.h"
#include "platform/mail/ClientName.h"
#include "platform/mail/MailError.h"
#include "platform/mail/MessageSource.h"
#include "platform/mail/SmtpChannel.h"
#include "platform/mail/SmtpConversation.h"
#include "platform/mail/SmtpFailure.h"

#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <vector>

namespace velmora::mail {

namespace {
constexpr qint64 kChunkSize = 512 * 1024;
// The reply to QUIT is awaited only briefly: the outcome is known by then.
constexpr int kQuitSeconds = 3;

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* context)
{
    auto* conversation = static_cast<SmtpConversation*>(context);
    if (type == CURLINFO_HEADER_IN)
        conversation->received(QByteArrayView(data, static_cast<qsizetype>(size)));
    else if (type == CURLINFO_HEADER_OUT)
        conversation->sent(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}

// libcurl asks while it connects; a non-zero answer ends its part of the transfer.
int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancellation = static_cast<const Cancellation*>(context);
    return cancellation && cancellation->cancelled() ? 1 : 0;
}

// Authentication, the envelope and the message on a connection that libcurl has set up.
class Session {
public:
    Session(CURL* handle, SmtpConversation& conversation, const TransportSettings& settings, qint64 size,
            const Cancellation* cancellation)
        : channel_(handle, conversation, cancellation)
        , conversation_(conversation)
        , settings_(settings)
        , size_(size)
    {
    }

    void run(const SmtpEnvelope& envelope, MessageSource& source)
    {
        try {
            requireTls();
            authenticate();
            checkBeforeTheEnvelope(envelope, source);
            transfer(envelope, source);
        } catch (const MailError&) {
            quit();
            throw;
        }
        quit();
    }

private:
    void requireTls() const
    {
        if (settings_.security != TransportSettings::Security::StartTls || conversation_.startedTls())
            return;
        SmtpFailure failure;
        failure.connected = true;
        failure.curlCode = CURLE_USE_SSL_FAILED;
        throw MailError(failure.describe(conversation_, settings_));
    }

    // PLAIN, or LOGIN where PLAIN is not offered. The account asked for authentication, so the
    // message must not leave without it.
    void authenticate()
    {
        if (!settings_.authenticate)
            return;
        const QList<QByteArray>& offered = conversation_.authMechanisms();
        if (offered.isEmpty())
            throw MailError(QStringLiteral("La cuenta está configurada para autenticarse, pero el servidor «%1» "
                                           "no ofrece autenticación; no se envió el mensaje.")
                                .arg(settings_.host));
        const int timeout = settings_.timeoutSeconds;
        if (offered.contains("PLAIN")) {
            const QByteArray credentials = '\0' + settings_.user + '\0' + settings_.password;
            expect(channel_.command("AUTH PLAIN " + credentials.toBase64(), timeout), 2);
        } else if (offered.contains("LOGIN")) {
            expect(channel_.command("AUTH LOGIN", timeout), 3);
            expect(channel_.command(settings_.user.toBase64(), timeout), 3);
            expect(channel_.command(settings_.password.toBase64(), timeout), 2);
        } else {
            throw MailError(QStringLiteral("El servidor «%1» no ofrece ningún método de autenticación que se pueda usar "
                                           "(ofrece %2); no se envió el mensaje.")
                                .arg(settings_.host, QString::fromLatin1(offered.join(' '))));
        }
    }

    void checkBeforeTheEnvelope(const SmtpEnvelope& envelope, const MessageSource& source) const
    {
        if (conversation_.sizeLimit() > 0 && source.size() > conversation_.sizeLimit())
            throw MailError(tooLargeDescription(settings_.host, source.size(), conversation_.sizeLimit()));
        if (!envelope.internationalAddress.isEmpty() && !conversation_.offersSmtpUtf8())
            throw MailError(QStringLiteral("La dirección «%1» del campo «%2» lleva letras que no son ASCII antes de la "
                                           "arroba, y el servidor «%3» no admite esas direcciones (SMTPUTF8); no se "
                                           "envió el mensaje.")
                                .arg(envelope.internationalAddress, envelope.internationalField, settings_.host));
    }

    // Ends the session as RFC 5321 asks; whatever the server answers, the outcome is decided.
    void quit()
    {
        if (!channel_.abandoned())
            channel_.command("QUIT", std::min(kQuitSeconds, settings_.timeoutSeconds));
    }

    void transfer(const SmtpEnvelope& envelope, MessageSource& source)
    {
        QByteArray mail = "MAIL FROM:<" + envelope.sender + '>';
        if (conversation_.offersSize())
            mail += " SIZE=" + QByteArray::number(size_);
        if (!envelope.internationalAddress.isEmpty())
            mail += " SMTPUTF8";
        expect(channel_.command(mail, settings_.timeoutSeconds), 2);
        for (const QByteArray& recipient : envelope.recipients)
            expect(channel_.command("RCPT TO:<" + recipient + '>', settings_.timeoutSeconds), 2);
        expect(channel_.command("DATA", settings_.timeoutSeconds), 3);
        sendData(source);
        dataSent_ = true;
        expect(channel_.awaitReply(settings_.finalReplySeconds), 2, settings_.finalReplySeconds);
    }

    // Leaves the session with the description of what failed, unless the step ended with a reply
    // of the expected class.
    void expect(SmtpChannel::Outcome outcome, int replyClass, int waited = 0)
    {
        if (outcome == SmtpChannel::Outcome::Done && conversation_.last().code / 100 == replyClass)
            return;
        SmtpFailure failure;
        failure.connected = true;
        failure.dataSent = dataSent_;
        failure.messageSize = size_;
        failure.oversizedReply = outcome == SmtpChannel::Outcome::Oversized;
        failure.cancelled = outcome == SmtpChannel::Outcome::Cancelled;
        if (outcome == SmtpChannel::Outcome::TimedOut) {
            failure.curlCode = CURLE_OPERATION_TIMEDOUT;
            failure.waitedSeconds = waited > 0 ? waited : settings_.timeoutSeconds;
        } else if (outcome == SmtpChannel::Outcome::Failed) {
            failure.curlCode = channel_.libraryCode();
            failure.systemError = channel_.systemError();
            failure.curlMessage = channel_.libraryMessage();
        }
        // A reply in the middle of the data cannot be followed by QUIT, which would be taken for
        // data; after 421 the server has gone.
        if (outcome != SmtpChannel::Outcome::Done || conversation_.closing().code != 0)
            channel_.abandon();
        throw MailError(failure.describe(conversation_, settings_));
    }

    void abandon(const QString& description)
    {
        // Without the final dot and with the connection gone, the server keeps nothing.
        channel_.abandon();
        throw MailError(description);
    }

    // The message with the data transparency of RFC 5321: a line that begins with "." gets one
    // more. SIZE counts the message itself, without them.
    void sendData(MessageSource& source)
    {
        std::vector<char> buffer(kChunkSize);
        qint64 remaining = size_;
        bool atLineStart = true;
        while (remaining > 0) {
            const qint64 got = source.read(buffer.data(), std::min<qint64>(kChunkSize, remaining));
            if (got < 0)
                abandon(QStringLiteral("No se pudo preparar el mensaje mientras se enviaba (%1); no se envió.").arg(source.failure()));
            if (got == 0)
                break;
            remaining -= got;
            sendTransparent(buffer.data(), got, atLineStart);
        }
        char extra = 0;
        if (remaining != 0 || source.read(&extra, 1) != 0)
            abandon(QStringLiteral("El mensaje preparado no tiene el tamaño calculado; no se envió."));
        static const char kEnd[] = "\r\n.\r\n";
        const char* end = atLineStart ? kEnd + 2 : kEnd;
        sendOrFail(end, static_cast<qint64>(std::strlen(end)));
    }

    // Dots are rare and line ends frequent: looking for the dots lets one scan cover a whole
    // buffer of base64.
    void sendTransparent(const char* data, qint64 size, bool& atLineStart)
    {
        qint64 start = 0;
        for (const char* dot = static_cast<const char*>(std::memchr(data, '.', static_cast<size_t>(size))); dot;
             dot = static_cast<const char*>(std::memchr(dot + 1, '.', static_cast<size_t>(data + size - dot - 1)))) {
            const qint64 at = dot - data;
            if (at == 0 ? !atLineStart : data[at - 1] != '\n')
                continue;
            sendOrFail(data + start, at - start);
            sendOrFail(".", 1);
            start = at;
        }
        sendOrFail(data + start, size - start);
        atLineStart = data[size - 1] == '\n';
    }

    void sendOrFail(const char* data, qint64 size)
    {
        const SmtpChannel::Outcome outcome = channel_.send(data, size, settings_.timeoutSeconds);
        if (outcome != SmtpChannel::Outcome::Done)
            expect(outcome, 3);
    }

    SmtpChannel channel_;
    SmtpConversation& conversation_;
    const TransportSettings& settings_;
    qint64 size_;
    bool dataSent_ = false;
};
} // namespace

SmtpTransport::SmtpTransport(TransportSettings settings, const Cancellation* cancellation)
    : settings_(std::move(settings))
    , cancellation_(cancellation)
{
}

void SmtpTransport::send(const SmtpEnvelope& envelope, MessageSource& source)
{
    const CurlHandle curl = newCurlHandle();
    if (!curl)
        throw MailError(QStringLiteral("No se pudo iniciar el envío del mensaje."));

    const ClientName client = clientNameFor(settings_.host, settings_.port, settings_.timeoutSeconds, cancellation_);
    SmtpConversation conversation;
    const QByteArray url = settings_.url() + '/' + QUrl::toPercentEncoding(QString::fromLatin1(client.name));
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &conversation);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, cancellation_);
    // An address literal names the local end of a connection of its own family.
    if (client.family == AF_INET)
        curl_easy_setopt(handle, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
    else if (client.family == AF_INET6)
        curl_easy_setopt(handle, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V6));

    // The connection with its greeting, handshakes and authentication, and the reply to QUIT.
    const long timeout = settings_.timeoutSeconds;
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);

    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = settings_.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    // libcurl ends a session that it cannot secure, or whose AUTH is refused, without QUIT; so
    // it only tries STARTTLS here, and the session refuses to go on without TLS and
    // authenticates itself.
    if (settings_.security == TransportSettings::Security::StartTls)
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_ABORTED_BY_CALLBACK)
        throw MailError(kNotSent);
    if (result != CURLE_OK) {
        SmtpFailure failure;
        failure.curlCode = result;
        failure.curlMessage = QString::fromUtf8(errorBuffer).trimmed();
        long systemError = 0;
        curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &systemError);
        failure.systemError = static_cast<int>(systemError);
        curl_off_t connectTime = 0;
        curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connectTime);
        failure.connected = connectTime > 0;
        throw MailError(failure.describe(conversation, settings_));
    }

    Session(handle, conversation, settings_, source.size(), cancellation_).run(envelope, source);
}

} // namespace velmora::mail
