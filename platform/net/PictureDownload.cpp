/*
 * Runs the requests side by side and keeps each outcome at the index of its address. fetch() wires
 * the signals of a reply: refusals, size limits and the time-out go straight to conclude(), while
 * a reply that ends by itself is first checked in ended(). A slot in m_replies holds its reply
 * until the fetch is concluded, which lets conclude() count each fetch down just once. Connect to
 * finished() before start(), since addresses refused outright are concluded inside it.
 */
#include "platform/net/PictureDownload.h"

#include "platform/shell/PictureContent.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace velmora {

namespace {
constexpr int kMostRedirects = 5;
const QString kRedirectRefused = QStringLiteral("su servidor la envía a una dirección que no se puede seguir");

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// Rounded to whole megabytes: 10485760 bytes give "10".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 0);
}
} // namespace

PictureDownload::PictureDownload(const QList<QUrl>& urls, const Limits& limits, QObject* parent)
    : QObject(parent)
    , m_limits(limits)
    , m_manager(new QNetworkAccessManager(this))
{
    // The list never grows after this, so the index that the signal handlers capture stays valid.
    for (const QUrl& url : urls)
        m_results.append(Result{url, {}, {}});
    m_replies.fill(nullptr, m_results.size());
}

PictureDownload::~PictureDownload()
{
    for (QNetworkReply* reply : std::as_const(m_replies)) {
        if (reply) {
            // Disconnected first, because abort() emits finished() at once and would call ended()
            // on an object being destroyed.
            reply->disconnect(this);
            reply->abort();
        }
    }
}

void PictureDownload::start()
{
    // Set in full before the first fetch: if the first of three addresses is refused at once, the
    // count goes from 3 to 2 and not to the end.
    m_running = int(m_results.size());
    if (m_running == 0) {
        // Queued, so that an empty list is also answered after start() has returned.
        QMetaObject::invokeMethod(this, &PictureDownload::finished, Qt::QueuedConnection);
        return;
    }
    for (int i = 0; i < m_results.size(); ++i)
        fetch(i);
}

void PictureDownload::fetch(int index)
{
    const QUrl url = m_results[index].url;
    // There is no reply yet; the nullptr passed on equals the empty slot, so conclude() accepts
    // it.
    if (!isWebAddress(url) || !url.userInfo().isEmpty()) {
        // A user name or password in the address would be sent to the site: refused outright.
        conclude(index, nullptr,
             url.userInfo().isEmpty() ? QStringLiteral("su dirección no es de la web (http o https)")
                                      : QStringLiteral("su dirección lleva un usuario o una contraseña"));
        return;
    }
    QNetworkRequest request(url);
    // Whatever a site would know the user by stays out of the message's pictures.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Each redirect waits for redirectAllowed(), so its target is checked before anything is
    // requested from it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMostRedirects);
    QNetworkReply* reply = m_manager->get(request);
    m_replies[index] = reply;

    connect(reply, &QNetworkReply::redirected, this, [this, index, reply](const QUrl& target) {
        if (isWebAddress(target) && target.userInfo().isEmpty())
            Q_EMIT reply->redirectAllowed();
        else
            conclude(index, reply, kRedirectRefused);
    });
    // An announced length over the limit ends the fetch before the body is downloaded.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, index, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.bytes)
            conclude(index, reply, QStringLiteral("ocupa más de %1 MB").arg(megabytes(m_limits.bytes)));
    });
    // Covers servers that announce no length: the bytes are counted as they arrive.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, index, reply](qint64 received, qint64) {
        if (received > m_limits.bytes)
            conclude(index, reply, QStringLiteral("ocupa más de %1 MB").arg(megabytes(m_limits.bytes)));
    });
    connect(reply, &QNetworkReply::finished, this, [this, index, reply] { ended(index, reply); });
    // A child of the reply, so it is deleted with it. It bounds the whole fetch, redirects
    // included, not each step.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, index, reply] {
        conclude(index, reply, QStringLiteral("no llegó en %1 segundos").arg(m_limits.seconds));
    });
    deadline->start(m_limits.seconds * 1000);
}

void PictureDownload::ended(int index, QNetworkReply* reply)
{
    if (m_replies[index] != reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means that no HTTP answer came, as when the host is not found. An answer such as
    // 404 also sets an error, but goes on to be reported by its status.
    if (reply->error() != QNetworkReply::NoError && status == 0) {
        conclude(index, reply, QStringLiteral("no se pudo descargar (detalle técnico: «%1»)").arg(reply->errorString()));
        return;
    }
    // A redirect still standing is one that was not followed: too many, or to another scheme.
    if (status >= 300 && status <= 399) {
        conclude(index, reply, kRedirectRefused);
        return;
    }
    if (status < 200 || status > 299) {
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        // HTTP/2 sends no reason phrase; trimmed() then leaves just the number.
        conclude(index, reply, QStringLiteral("el servidor respondió «%1»").arg((QString::number(status) + u' ' + phrase).trimmed()));
        return;
    }
    QByteArray bytes = reply->readAll();
    if (bytes.size() > m_limits.bytes) {
        conclude(index, reply, QStringLiteral("ocupa más de %1 MB").arg(megabytes(m_limits.bytes)));
        return;
    }
    QBuffer content(&bytes);
    content.open(QIODevice::ReadOnly);
    if (!holdsPicture(content)) {
        conclude(index, reply, QStringLiteral("no es una imagen"));
        return;
    }
    // Stored before conclude(), which keeps the bytes when there is no failure and may emit
    // finished().
    m_results[index].bytes = bytes;
    conclude(index, reply, QString());
}

// Ends one fetch, with the failure given (none for a success).
void PictureDownload::conclude(int index, QNetworkReply* reply, const QString& failure)
{
    // Lets the first outcome stand. The time-out can still fire between deleteLater() and the
    // deletion, as it is the timer's signal and not one the reply's disconnect() cuts.
    if (m_replies[index] != reply)
        return;
    m_results[index].failure = failure;
    if (!failure.isEmpty())
        m_results[index].bytes.clear();
    m_replies[index] = nullptr;
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        // Not deleted at once, because this often runs inside a signal of the reply itself.
        reply->deleteLater();
    }
    // Comes last, when the result is already stored for the slots that read results().
    if (--m_running == 0)
        Q_EMIT finished();
}

} // namespace velmora
