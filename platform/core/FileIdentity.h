#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace velmora {

// Which file a path led to: the same identity is the same file, whatever names it has since.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity and length of the file a path leads to, links followed; nothing when there is no
// such file.
struct MeasuredFile {
    FileIdentity identity;
    qint64 size = 0;
};
std::optional<MeasuredFile> measureFile(const QString& path);

} // namespace velmora
