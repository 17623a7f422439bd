/*
 * Takes a file's device, inode and length from one stat call, so that identity and size describe
 * the same file at the same moment.
 */
#include "platform/core/FileIdentity.h"

#include <QFile>
#include <sys/stat.h>

namespace velmora {

std::optional<MeasuredFile> measureFile(const QString& path)
{
    struct stat s {};
    // Failure of any kind gives nothing, a folder that may not be searched as much as a missing
    // file.
    if (::stat(QFile::encodeName(path).constData(), &s) != 0)
        return std::nullopt;
    return MeasuredFile{{quint64(s.st_dev), quint64(s.st_ino)}, qint64(s.st_size)};
}

} // namespace velmora
