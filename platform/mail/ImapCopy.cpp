#include "platform/mail/ImapCopy.h"

#include "platform/mail/CurlHandle.h"
#include "platform/mail/MailError.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace velmora::mail {

namespace {
const QString kCreatedName = QStringLiteral("Enviados");

size_t collect(char* data, size_t size, size_t count, void* answer)
{
    static_cast<QByteArray*>(answer)->append(data, qsizetype(size * count));
    return size * count;
}

size_t readFile(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 read = static_cast<QFile*>(file)->read(buffer, qint64(size * count));
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// A folder name as the server wrote it: an atom, or a quoted string with its escapes undone.
QString unquoted(const QString& name)
{
    if (!name.startsWith(u'"') || !name.endsWith(u'"') || name.size() < 2)
        return name;
    QString plain;
    for (qsizetype i = 1; i + 1 < name.size(); ++i) {
        if (name[i] == u'\\' && i + 2 < name.size())
            ++i;
        plain.append(name[i]);
    }
    return plain;
}

QString reason(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("no se encontró el servidor");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("no se pudo conectar con el servidor");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("el servidor no respondió a tiempo");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("el servidor no aceptó el usuario o la contraseña");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("el servidor no ofrece conexión segura (STARTTLS)");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("no se pudo establecer una conexión segura con el servidor");
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
        return QStringLiteral("el servidor rechazó la copia");
    default:
        return QStringLiteral("falló la conexión con el servidor");
    }
}

// One connection for the listing, the creation and the append: libcurl keeps it between
// requests on the same handle.
class ImapSession {
public:
    ImapSession(const ImapAccount& account)
        : account_(account)
        , curl_(newCurlHandle())
    {
        if (!curl_)
            throw MailError(QStringLiteral("No se pudo guardar una copia del mensaje en el servidor."));
        CURL* handle = curl_.get();
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer_);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, long(account.timeoutSeconds));
        curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(account.timeoutSeconds));
        // A stalled upload ends like a silent reply.
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, long(account.timeoutSeconds));
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        caFile_ = QFile::encodeName(account.caFile);
        if (!caFile_.isEmpty())
            curl_easy_setopt(handle, CURLOPT_CAINFO, caFile_.constData());
        if (account.security == TransportSettings::Security::StartTls)
            curl_easy_setopt(handle, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(handle, CURLOPT_USERNAME, account.user.constData());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, account.password.constData());
    }

    QByteArray command(const QByteArray& request)
    {
        QByteArray answer;
        CURL* handle = curl_.get();
        const QByteArray url = account_.url() + '/';
        curl_easy_setopt(handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.constData());
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);
        perform();
        return answer;
    }

    void append(const QString& folder, QFile& message)
    {
        CURL* handle = curl_.get();
        const QByteArray url = account_.url() + '/' + QUrl::toPercentEncoding(folder);
        curl_easy_setopt(handle, CURLOPT_URL, url.constData());
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
        curl_easy_setopt(handle, CURLOPT_READFUNCTION, readFile);
        curl_easy_setopt(handle, CURLOPT_READDATA, &message);
        perform();
    }

private:
    void perform()
    {
        errorBuffer_[0] = '\0';
        const CURLcode result = curl_easy_perform(curl_.get());
        if (result == CURLE_OK)
            return;
        QString sentence = QStringLiteral("No se pudo guardar una copia del mensaje en el servidor «%1»: %2")
                               .arg(account_.host, reason(result));
        const QString detail = QString::fromUtf8(errorBuffer_).trimmed();
        sentence += detail.isEmpty() ? QStringLiteral(".") : QStringLiteral(" (detalle técnico: «%1»).").arg(detail);
        throw MailError(sentence);
    }

    const ImapAccount& account_;
    CurlHandle curl_;
    QByteArray caFile_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};
} // namespace

QByteArray ImapAccount::url() const
{
    const bool implicitTls = security == TransportSettings::Security::ImplicitTls;
    const QString shownHost = host.contains(u':') ? u'[' + host + u']' : host;
    return (implicitTls ? QByteArrayLiteral("imaps://") : QByteArrayLiteral("imap://")) + shownHost.toUtf8() + ':'
        + QByteArray::number(port);
}

QString sentFolderOf(const QStringList& listLines)
{
    static const QRegularExpression line(QStringLiteral(R"(^\* LIST \(([^)]*)\) (?:NIL|"(?:[^"\\]|\\.)*") (.+)$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString named;
    for (const QString& text : listLines) {
        const QRegularExpressionMatch match = line.match(text.trimmed());
        if (!match.hasMatch())
            continue;
        const QStringList attributes = match.captured(1).split(u' ', Qt::SkipEmptyParts);
        const QString name = unquoted(match.captured(2));
        if (attributes.contains(QStringLiteral("\\Sent"), Qt::CaseInsensitive))
            return name;
        if (attributes.contains(QStringLiteral("\\Noselect"), Qt::CaseInsensitive) || !named.isEmpty())
            continue;
        const QString last = name.section(QRegularExpression(QStringLiteral("[./]")), -1);
        if (last.compare(QLatin1String("Sent"), Qt::CaseInsensitive) == 0
            || last.compare(kCreatedName, Qt::CaseInsensitive) == 0)
            named = name;
    }
    return named;
}

void copyToSentFolder(const ImapAccount& account, const QString& messageFile)
{
    QFile message(messageFile);
    if (!message.open(QIODevice::ReadOnly))
        throw MailError(QStringLiteral("No se pudo leer el mensaje enviado para guardar una copia en el servidor."));
    ImapSession session(account);
    const QStringList lines = QString::fromUtf8(session.command("LIST \"\" \"*\"")).split(u'\n');
    QString folder = sentFolderOf(lines);
    if (folder.isEmpty()) {
        folder = kCreatedName;
        session.command("CREATE " + folder.toUtf8());
    }
    session.append(folder, message);
}

} // namespace velmora::mail
