#include "platform/mail/Maildir.h"

#include "platform/mail/MailError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace velmora::mail {

namespace {
std::atomic<unsigned> deliveries {0};

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void fail(const QString& root, int error)
{
    throw MailError(QStringLiteral("No se pudo guardar el mensaje en la carpeta «%1» (detalle técnico: «%2»).")
                        .arg(QDir::toNativeSeparators(root), systemText(error)));
}

// time.MusecPpidQn.host, the host's "/" and ":" written as \057 and \072 as the convention asks.
QString uniqueName()
{
    timeval now {};
    gettimeofday(&now, nullptr);
    QString host = QSysInfo::machineHostName();
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    host.replace(u'/', QStringLiteral("\\057")).replace(u':', QStringLiteral("\\072"));
    return QStringLiteral("%1.M%2P%3Q%4.%5")
        .arg(qint64(now.tv_sec))
        .arg(qint64(now.tv_usec))
        .arg(qint64(getpid()))
        .arg(++deliveries)
        .arg(host);
}

void makeFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        fail(path, errno);
}
} // namespace

Maildir::Maildir(QString root)
    : root_(std::move(root))
{
}

Maildir::Delivery Maildir::begin() const
{
    if (!QDir().mkpath(QFileInfo(root_).absolutePath()))
        fail(root_, EACCES);
    makeFolder(root_);
    for (const char* sub : {"tmp", "new", "cur"})
        makeFolder(root_ + u'/' + QLatin1String(sub));
    const QString name = uniqueName();
    const QByteArray path = QFile::encodeName(root_ + QStringLiteral("/tmp/") + name);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        fail(root_, errno);
    return Delivery(root_, name, fd);
}

QString Maildir::store(const QByteArray& message, const QString& flags) const
{
    Delivery delivery = begin();
    delivery.write(message.constData(), message.size());
    return delivery.commit(flags);
}

QStringList Maildir::messages() const
{
    QFileInfoList files;
    for (const char* sub : {"cur", "new"})
        files += QDir(root_ + u'/' + QLatin1String(sub)).entryInfoList(QDir::Files);
    // Names this program gives start with the time; others' names still sort by time first.
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return std::pair(a.lastModified(), a.fileName()) < std::pair(b.lastModified(), b.fileName());
    });
    QStringList paths;
    for (const QFileInfo& file : files)
        paths << file.absoluteFilePath();
    return paths;
}

Maildir::Delivery::Delivery(QString root, QString uniqueName, int fd)
    : root_(std::move(root))
    , uniqueName_(std::move(uniqueName))
    , fd_(fd)
{
}

Maildir::Delivery::Delivery(Delivery&& other) noexcept
    : root_(std::move(other.root_))
    , uniqueName_(std::move(other.uniqueName_))
    , fd_(std::exchange(other.fd_, -1))
    , failed_(other.failed_)
    , error_(other.error_)
{
}

Maildir::Delivery::~Delivery()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    ::unlink(QFile::encodeName(root_ + QStringLiteral("/tmp/") + uniqueName_).constData());
}

bool Maildir::Delivery::write(const char* data, qint64 size)
{
    while (!failed_ && size > 0) {
        const ssize_t written = ::write(fd_, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failed_ = true;
            error_ = written < 0 ? errno : ENOSPC;
            break;
        }
        data += written;
        size -= written;
    }
    return !failed_;
}

QString Maildir::Delivery::commit(const QString& flags)
{
    if (!failed_ && ::fsync(fd_) != 0) {
        failed_ = true;
        error_ = errno;
    }
    if (failed_)
        fail(root_, error_);
    const QString from = root_ + QStringLiteral("/tmp/") + uniqueName_;
    const QString to = root_ + QStringLiteral("/cur/") + uniqueName_ + QStringLiteral(":2,") + flags;
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        fail(root_, errno);
    ::close(std::exchange(fd_, -1));
    return to;
}

} // namespace velmora::mail
