#include "platform/mail/SmtpTransport.h"

#include "platform/mail/MailError.h"
#include "platform/mail/MessageSource.h"
#include "platform/mail/SmtpConversation.h"
#include "platform/mail/SmtpFailure.h"

#include <QSysInfo>
#include <QRegularExpression>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace velmora::mail {

namespace {
constexpr long kUploadBufferSize = 512 * 1024;

struct Transfer {
    MessageSource* source = nullptr;
    SmtpConversation conversation;
    bool authenticationRequired = false;
    bool started = false;
    bool finished = false;
    QString abortReason;
    QString host;
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* context)
{
    auto* transfer = static_cast<Transfer*>(context);
    if (type == CURLINFO_HEADER_IN)
        transfer->conversation.received(QByteArrayView(data, static_cast<qsizetype>(size)));
    else if (type == CURLINFO_HEADER_OUT)
        transfer->conversation.sent(QByteArrayView(data, static_cast<qsizetype>(size)));
    return 0;
}

size_t onRead(char* buffer, size_t size, size_t count, void* context)
{
    auto* transfer = static_cast<Transfer*>(context);
    if (!transfer->started) {
        transfer->started = true;
        // libcurl goes on without AUTH when the server offers none; the account asked for it,
        // so the message must not leave unauthenticated. Abandoning the data keeps it undelivered.
        if (transfer->authenticationRequired && !transfer->conversation.authenticated()) {
            transfer->abortReason = QStringLiteral("La cuenta está configurada para autenticarse, pero el servidor «%1» "
                                                   "no ofrece autenticación; no se envió el mensaje.")
                                        .arg(transfer->host);
            return CURL_READFUNC_ABORT;
        }
    }
    const qint64 read = transfer->source->read(buffer, static_cast<qint64>(size * count));
    if (read < 0) {
        transfer->abortReason = QStringLiteral("No se pudo preparar el mensaje mientras se enviaba (%1); no se envió.")
                                    .arg(transfer->source->failure());
        return CURL_READFUNC_ABORT;
    }
    transfer->finished = read == 0;
    return static_cast<size_t>(read);
}

QByteArray ehloDomain()
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9.-]+$"));
    const QString host = QSysInfo::machineHostName();
    return name.match(host).hasMatch() ? host.toLatin1() : QByteArrayLiteral("localhost");
}

void ensureCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
} // namespace

SmtpTransport::SmtpTransport(TransportSettings settings)
    : settings_(std::move(settings))
{
}

void SmtpTransport::send(const QByteArray& sender, const QList<QByteArray>& recipients, MessageSource& source)
{
    ensureCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw MailError(QStringLiteral("No se pudo iniciar el envío del mensaje."));

    Transfer transfer;
    transfer.source = &source;
    transfer.authenticationRequired = settings_.authenticate;
    transfer.host = settings_.host;

    curl_slist* list = nullptr;
    for (const QByteArray& recipient : recipients)
        list = curl_slist_append(list, ('<' + recipient + '>').constData());
    const std::unique_ptr<curl_slist, ListDeleter> envelope(list);
    const QByteArray url = settings_.url() + '/' + ehloDomain();
    const QByteArray from = '<' + sender + '>';
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, envelope.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferSize);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, onRead);
    curl_easy_setopt(handle, CURLOPT_READDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, &transfer);

    // Every wait is bounded: the connection with its greeting and handshakes, each reply
    // (libcurl would wait 120 s for the one after the final "." and for QUIT's), and a stalled
    // upload.
    const long timeout = settings_.timeoutSeconds;
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeout);

    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = settings_.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    if (settings_.security == TransportSettings::Security::StartTls)
        curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));

    if (settings_.authenticate) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, settings_.user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, settings_.password.constData());
    }

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK)
        return;

    SmtpFailure failure;
    failure.curlCode = result;
    failure.curlMessage = QString::fromUtf8(errorBuffer).trimmed();
    failure.abortReason = transfer.abortReason;
    failure.dataSent = transfer.finished;
    long systemError = 0;
    curl_easy_getinfo(handle, CURLINFO_OS_ERRNO, &systemError);
    failure.systemError = static_cast<int>(systemError);
    curl_off_t connectTime = 0;
    curl_easy_getinfo(handle, CURLINFO_CONNECT_TIME_T, &connectTime);
    failure.connected = connectTime > 0;
    throw MailError(failure.describe(transfer.conversation, settings_));
}

} // namespace velmora::mail
