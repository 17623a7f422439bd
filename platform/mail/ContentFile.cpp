/*
 * Keeps a regular file's content at hand, through an open descriptor or, when many files are open
 * already, as a copy in memory. The constructor chooses once, and a negative fd_ tells the other
 * methods to use the copy. Two global counters follow the open files and the copied bytes; the
 * constructor adds to them only when it succeeds, and the destructor takes the same amount back.
 * An open file can be checked against the stamp and size taken at the start, while a copy cannot
 * change any more.
 */
#include "platform/mail/ContentFile.h"

#include "platform/mail/TextCharset.h"

#include "platform/mail/MailError.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::mail {

namespace {

constexpr qsizetype kFirstBytes = 16 * 1024;
// 256 MiB for all the copies held at one time, not for each file.
constexpr std::int64_t kMostCopied = std::int64_t{256} << 20;

std::atomic<int> g_openFiles{0};
std::atomic<std::int64_t> g_copiedBytes{0};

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

// Half the descriptors the process may hold, the rest left to the connection and the window.
bool mayStayOpen()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    // With a limit of 1024, 512 files stay open and the next is copied. When the limit cannot be
    // read, the file is copied too.
    return limit.rlim_cur == RLIM_INFINITY || g_openFiles.load() < static_cast<int>(limit.rlim_cur / 2);
}

// Reads size bytes of fd from offset; false with errno (ENODATA: the file ends before) when it
// could not.
bool readAt(int fd, std::uint64_t offset, char* into, std::uint64_t size)
{
    std::uint64_t done = 0;
    while (done < size) {
        // pread may give less than was asked, hence the loop, and it leaves the descriptor's
        // position alone, so reads at different offsets do not disturb each other.
        const ssize_t got = ::pread(fd, into + done, size - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        // At the end of the file the system sets no errno, so one is set here for the caller to
        // report.
        if (got <= 0) {
            if (got == 0)
                errno = ENODATA;
            return false;
        }
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}

FileStamp stampOf(const struct stat& status)
{
    FileStamp stamp;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005, so changes within one
    // second can be told apart.
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

ContentFile::ContentFile(const QString& path)
    : path_(path)
{
    const QByteArray encoded = QFile::encodeName(path);
    fd_ = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // Kept at once, since the calls that build the message may change errno.
        const int error = errno;
        throw MailError(QStringLiteral("No se puede leer el archivo «%1»: %2.").arg(path, systemReason(error)));
    }
    // No destructor runs when a constructor throws, so the descriptor is closed by hand. The
    // reason is built before this is called, so closing cannot alter the errno it came from.
    const auto refuse = [&](const QString& reason) {
        ::close(fd_);
        throw MailError(QStringLiteral("No se puede leer el archivo «%1»: %2.").arg(path, reason));
    };
    struct stat status {};
    // Asks the open descriptor, not the path, so the file judged is the one read. A directory can
    // be opened for reading and is stopped here.
    if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode))
        refuse(QStringLiteral("no es un archivo"));
    stamp_ = stampOf(status);

    const bool keepOpen = mayStayOpen();
    // An open file gives only its first bytes now, a copy needs them all: of 1 MiB, 16384 bytes or
    // 1048576 are read.
    const std::uint64_t read = keepOpen ? std::min<std::uint64_t>(stamp_.size, kFirstBytes) : stamp_.size;
    if (!keepOpen && g_copiedBytes.load() + static_cast<std::int64_t>(read) > kMostCopied)
        refuse(QStringLiteral("el mensaje lleva demasiados archivos a la vez"));
    QByteArray bytes(static_cast<qsizetype>(read), Qt::Uninitialized);
    // A file cut short since it was measured ends early and is refused here.
    if (!readAt(fd_, 0, bytes.data(), read))
        refuse(systemReason(errno));
    if (keepOpen) {
        firstBytes_ = bytes;
        // Counted after the last possible refusal, so a throw leaves the counter as it was.
        ++g_openFiles;
        return;
    }
    ::close(fd_);
    fd_ = -1;
    copy_ = bytes;
    firstBytes_ = bytes.left(kFirstBytes);
    g_copiedBytes += copy_.size();
}

ContentFile::~ContentFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
        --g_openFiles;
    } else {
        g_copiedBytes -= copy_.size();
    }
}

bool ContentFile::changed() const
{
    if (fd_ < 0)
        return false;
    struct stat status {};
    // A file whose state cannot be read counts as changed.
    return ::fstat(fd_, &status) != 0 || !(stampOf(status) == stamp_);
}

bool ContentFile::read(std::uint64_t offset, char* into, std::size_t size) const
{
    if (fd_ >= 0)
        return readAt(fd_, offset, into, size);
    // A range beyond the copy gives no bytes at all and the same errno as an open file that ends
    // too soon.
    if (offset + size > static_cast<std::uint64_t>(copy_.size())) {
        errno = ENODATA;
        return false;
    }
    std::memcpy(into, copy_.constData() + offset, size);
    return true;
}

bool ContentFile::endsWhereMeasured() const
{
    if (fd_ < 0)
        return true;
    // One byte is asked for just past the measured size, at offset 100 for a file of 100 bytes.
    // Getting none means that the file has not grown; a byte or an error gives false. A file that
    // became shorter also gives none, and it is read() that fails then.
    char beyond;
    ssize_t got;
    do
        got = ::pread(fd_, &beyond, 1, static_cast<off_t>(stamp_.size));
    while (got < 0 && errno == EINTR);
    return got == 0;
}

QByteArray ContentFile::textCharset() const
{
    TextCharset charset;
    if (fd_ < 0) {
        charset.add(copy_);
        return charset.charset();
    }
    // Read in pieces of 64 KiB, so that a large file is never whole in memory; the pieces reach
    // the same TextCharset in file order.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(fd_, buffer.data(), static_cast<size_t>(buffer.size()), offset);
        if (got < 0 && errno == EINTR)
            continue;
        // An empty result makes BodyPart leave out the charset parameter, so a read error does not
        // stop the part from being made.
        if (got < 0)
            return {};
        if (got == 0)
            break;
        charset.add(QByteArrayView(buffer.constData(), got));
        offset += got;
    }
    return charset.charset();
}

} // namespace velmora::mail
