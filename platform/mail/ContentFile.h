#pragma once

#include <QString>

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

// A file that a message carries, open for reading for the life of the object. Throws MailError
// naming the file when it is missing, not a regular file or unreadable.
class ContentFile {
public:
    explicit ContentFile(const QString& path);
    ~ContentFile();
    ContentFile(const ContentFile&) = delete;
    ContentFile& operator=(const ContentFile&) = delete;

    int descriptor() const { return fd_; }
    const FileStamp& stamp() const { return stamp_; }

private:
    int fd_ = -1;
    FileStamp stamp_;
};

} // namespace velmora::mail
