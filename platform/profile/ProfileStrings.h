#pragma once

#include <QByteArray>
#include <QString>

#include <span>

namespace velmora {

// The two profile-string calls of the settings file, on Windows-1252 bytes (ProfileDocument
// gives the file's rules).

// Copies into buffer the value of key in section of the file at path, or defaultText when the
// file, the section or the key is missing or the file cannot be read; at most buffer.size() - 1
// bytes, then a zero byte. Returns the number of bytes copied.
int getPrivateProfileString(const QByteArray& section, const QByteArray& key, const QByteArray& defaultText,
                            std::span<char> buffer, const QString& path);

struct ProfileWriteResult {
    bool written = false;
    QString errorDescription; // the system's description when not written
};

// Stores value under key in section, creating the file and the section when missing. The file
// is replaced as a whole through a temporary file in the same folder, so that a crash or a full
// disk never leaves it half written; a new file is readable by its owner only, since it holds
// the account password. Nothing is written when an existing file cannot be read.
ProfileWriteResult writePrivateProfileString(const QByteArray& section, const QByteArray& key,
                                             const QByteArray& value, const QString& path);

} // namespace velmora
