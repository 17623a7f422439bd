/*
 * Opens a regular file and takes its stamp from the open descriptor, not from the path, so that
 * both describe the same file even if the path is replaced meanwhile.
 */
#include "platform/mail/ContentFile.h"

#include "platform/mail/MailError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::mail {

namespace {
QString systemReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("el archivo no existe");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para leerlo");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    default:
        return QStringLiteral("el sistema no lo permite (detalle: «%1»)").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}
} // namespace

ContentFile::ContentFile(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    fd_ = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // Saved at once, since building the message may change errno.
        const int error = errno;
        throw MailError(QStringLiteral("No se puede leer el archivo «%1»: %2.").arg(path, systemReason(error)));
    }
    struct stat status {};
    // open also succeeds on a directory, hence the check. The destructor does not run when a
    // constructor throws, so the descriptor is closed here.
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw MailError(QStringLiteral("No se puede leer el archivo «%1»: no es un archivo.").arg(path));
    }
    stamp_.device = status.st_dev;
    stamp_.inode = status.st_ino;
    stamp_.size = static_cast<std::uint64_t>(status.st_size);
    // Both parts in one number: 2 s and 5 ns give 2000000005.
    stamp_.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

ContentFile::~ContentFile()
{
    ::close(fd_);
}

} // namespace velmora::mail
