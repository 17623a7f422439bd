#pragma once

// The plain safe way to replace a file, the floor of the program's own replacements: a new file
// beside it (readable by its owner alone, as mkstemp makes it), written, flushed to disk,
// renamed over the old one, and the folder flushed so that the rename lasts too.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace velmora::bench {

inline bool replaceFilePlainly(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    QByteArray temporary = QFile::encodeName(target.absoluteFilePath()) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    bool written = true;
    for (qsizetype done = 0; written && done < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        written = count > 0;
        done += count;
    }
    written = written && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    const int folder = ::open(QFile::encodeName(target.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace velmora::bench
