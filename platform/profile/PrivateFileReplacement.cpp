/*
 * Replaces a file by writing a new one beside it and renaming it over the old, so that a reader
 * finds either the old content or the new one, whole. readForReplacement() checks the path, reads
 * the bytes and notes the owner in the form that replacePrivateFile() takes to keep the ownership.
 * Failures are returned as the ending of a Spanish sentence, and an empty optional means that
 * nothing stands in the way. makePrivateFolder() creates or tightens a folder for its owner alone.
 */
#include "platform/profile/PrivateFileReplacement.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// ENOENT can be told as a missing folder because the functions that examine or read a file deal
// with a missing one before they come here.
QString reasonOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("la carpeta no existe");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribir en la carpeta");
    case EROFS:
        return QStringLiteral("la carpeta está en un disco de solo lectura");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no queda espacio en el disco");
    case EFBIG:
        return QStringLiteral("el archivo sería demasiado grande");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// write() may take fewer bytes than it is given, so the loop goes on with the rest. On false,
// errno is still that of the failed write.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

std::optional<QString> whyNotReplaceable(const QString& path)
{
    struct stat link {};
    // lstat looks at a link itself, even one whose target is gone. A missing file is no obstacle:
    // it will simply be created.
    if (::lstat(QFile::encodeName(path).constData(), &link) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<QString>(reasonOf(errno));
    if (S_ISLNK(link.st_mode))
        return QStringLiteral("es un enlace simbólico, y por seguridad no se escribe a través de él; "
                              "bórrelo o cámbielo por un archivo normal");
    if (!S_ISREG(link.st_mode))
        return QStringLiteral("no es un archivo normal");
    // The mode is tested rather than the access, so a file with mode 0400 is refused to root too.
    if ((link.st_mode & S_IWUSR) == 0)
        return QStringLiteral("es de solo lectura; quite esa protección si quiere guardar los cambios");
    return std::nullopt;
}

ReplacementSource readForReplacement(const QString& path)
{
    ReplacementSource source;
    if (const std::optional<QString> refused = whyNotReplaceable(path)) {
        source.error = *refused;
        return source;
    }
    const QByteArray name = QFile::encodeName(path);
    // O_NOFOLLOW: a link put in its place since the check is refused, not followed.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // No file yet: readable, with no bytes and no owner.
    if (fd < 0 && errno == ENOENT) {
        source.readable = true;
        return source;
    }
    if (fd < 0) {
        source.error = errno == ELOOP ? QStringLiteral("es un enlace simbólico, y por seguridad no se escribe a través de él")
                                      : reasonOf(errno);
        return source;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            source.error = reasonOf(errno);
            ::close(fd);
            // What was read so far is dropped, so that part of a file is not taken for the whole.
            source.bytes.clear();
            return source;
        }
        if (count == 0)
            break;
        source.bytes.append(buffer, static_cast<size_t>(count));
    }
    struct stat status {};
    ::fstat(fd, &status);
    ::close(fd);
    // Taken from the open descriptor, so it is the owner of the very file that was read.
    source.owner = std::make_pair(static_cast<unsigned>(status.st_uid), static_cast<unsigned>(status.st_gid));
    source.readable = true;
    return source;
}

// Does not look at the mode of the file at path: rename() needs write permission on the folder
// only, so a read-only file is refused by whyNotReplaceable() and not here.
std::optional<QString> replacePrivateFile(const QString& path, std::string_view bytes,
                                          const std::optional<std::pair<unsigned, unsigned>>& owner)
{
    const QFileInfo target(path);
    const QByteArray folder = QFile::encodeName(target.absolutePath());
    // In the same folder, because rename() cannot move a file across file systems.
    QByteArray temporary = QFile::encodeName(QDir(target.absolutePath()).filePath(QStringLiteral(".") + target.fileName()))
        + ".XXXXXX";
    // Creates a new file and writes its real name over the X's, so temporary names it from here
    // on.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return reasonOf(errno);
    // The error is passed by value because close() and unlink() may change errno.
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return std::optional<QString>(reasonOf(error));
    };
    // Done before the first byte is written, so the content is at no time open to other users.
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
        return fail(errno);
    // Saved by another user (root, say), the file still belongs to the one whose account it holds;
    // one who may not give it to that owner may not take it from them either.
    if (owner && owner->first != ::geteuid()
        && ::fchown(fd, static_cast<uid_t>(owner->first), static_cast<gid_t>(owner->second)) != 0) {
        const int error = errno;
        const std::optional<QString> reason = fail(error);
        // reasonOf() would blame the folder's permissions for EPERM, which here is about the
        // owner.
        return error == EPERM ? std::optional<QString>(QStringLiteral("pertenece a otro usuario")) : reason;
    }
    // The owner's own file in another group keeps that group where the owner may give it; where
    // not, it takes the owner's, which changes nothing for a file that only the owner may read.
    if (owner && owner->first == ::geteuid() && owner->second != ::getegid())
        (void)::fchown(fd, static_cast<uid_t>(-1), static_cast<gid_t>(owner->second));
    if (!writeAll(fd, bytes))
        return fail(errno);
    // Without this, a crash soon after the rename could leave the new name on a file whose content
    // never reached the disk.
    if (::fsync(fd) != 0)
        return fail(errno);
    // Some file systems report a failed write only on closing. fail() is not used from here on, as
    // it would close the descriptor again.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return reasonOf(error);
    }
    // rename replaces a link placed at path by the file itself; it never writes through it.
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return reasonOf(error);
    }
    // Syncing the folder makes the rename itself last through a power cut. A failure is ignored
    // because the new file is already in place.
    const int directory = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
    return std::nullopt;
}

std::optional<QString> makePrivateFolder(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Folders above the last one get the default permissions; just the last is made private.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An existing entry goes on to the checks below, where O_DIRECTORY refuses one that is not a
    // folder.
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return reasonOf(errno);
    // Opened without following a link, so that the mode is given to this very folder.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENOTDIR ? QStringLiteral("no es una carpeta normal") : reasonOf(errno);
    struct stat status {};
    std::optional<QString> refused;
    // The owner is checked before the mode is touched. A folder with mode 0755 becomes 0700, and
    // the mask 07777 also catches the setgid and sticky bits, so 02700 is reset too.
    if (::fstat(fd, &status) != 0)
        refused = reasonOf(errno);
    else if (status.st_uid != ::geteuid())
        refused = QStringLiteral("la carpeta pertenece a otro usuario");
    else if ((status.st_mode & 07777) != S_IRWXU && ::fchmod(fd, S_IRWXU) != 0)
        refused = reasonOf(errno);
    ::close(fd);
    return refused;
}

} // namespace velmora
