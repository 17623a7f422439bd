#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace velmora::mail {

// What identifies the state of a file: which file it is, its size and its last change.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// A file that a message carries, opened once by its name: what is judged of it (its first bytes,
// its size) and what is sent are read from that same open file, so that a name pointed elsewhere
// in between changes nothing. The file stays open for the life of the object; past half the
// descriptors the process may hold, its content is read into memory at once instead (up to
// 256 MiB over all such files). Throws MailError naming the file when it is missing, not a
// regular file, unreadable, or beyond those bounds.
class ContentFile {
public:
    explicit ContentFile(const QString& path);
    ~ContentFile();
    ContentFile(const ContentFile&) = delete;
    ContentFile& operator=(const ContentFile&) = delete;

    const QString& path() const { return path_; }
    const FileStamp& stamp() const { return stamp_; }
    // Up to the first 16 KiB, as read when the file was opened.
    const QByteArray& firstBytes() const { return firstBytes_; }

    // Whether its size or last change differ from when it was opened.
    bool changed() const;
    // `size` bytes of the content from `offset`; false with errno set when they could not be
    // read (ENODATA: the file now ends before them).
    bool read(std::uint64_t offset, char* into, std::size_t size) const;
    // Whether nothing follows the size measured when it was opened (a file that grew does not).
    bool endsWhereMeasured() const;
    // The charset a text attachment of this content declares (TextCharset), read from the same
    // open file or copy.
    QByteArray textCharset() const;

private:
    QString path_;
    int fd_ = -1;      // -1 when the content is held in copy_
    QByteArray copy_;
    QByteArray firstBytes_;
    FileStamp stamp_;
};

} // namespace velmora::mail
