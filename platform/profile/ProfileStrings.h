#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <span>
#include <utility>

namespace velmora {

// The two profile-string calls of the settings file, on Windows-1252 bytes (ProfileDocument
// gives the file's rules), and their several-keys forms, which read or write the file once.

// Copies into buffer the value of key in section of the file at path, or defaultText when the
// file, the section or the key is missing or the file cannot be read; at most buffer.size() - 1
// bytes, then a zero byte. Returns the number of bytes copied.
int getPrivateProfileString(const QByteArray& section, const QByteArray& key, const QByteArray& defaultText,
                            std::span<char> buffer, const QString& path);

struct ProfileRequest {
    QByteArray section;
    QByteArray key;
    QByteArray defaultText;
};

// The values asked for, each as getPrivateProfileString gives it with a 256-byte buffer, from one
// read of the file.
QList<QByteArray> getPrivateProfileStrings(std::span<const ProfileRequest> requests, const QString& path);

struct ProfileWriteResult {
    bool written = false;
    QString errorDescription; // the reason when not written
};

using ProfileEntry = std::pair<QByteArray, QByteArray>; // key, value

// Stores value under key in section, creating the file and the section when missing.
ProfileWriteResult writePrivateProfileString(const QByteArray& section, const QByteArray& key,
                                             const QByteArray& value, const QString& path);

// Stores every entry in section at once: every name and value is checked first, then the file is
// read once and replaced once, as a whole, through a new file beside it, so that a crash or a
// full disk leaves the old file as it was. The file holds the account password, so it is written
// readable by its owner only, never through a symbolic link, and a file its owner made
// read-only is not replaced. Nothing is written when any entry cannot be stored.
ProfileWriteResult writePrivateProfileStrings(const QByteArray& section, std::span<const ProfileEntry> entries,
                                              const QString& path);

struct ProfileSection {
    QByteArray section;
    std::span<const ProfileEntry> entries;
};

// The same for entries of several sections, all in one replacement of the file.
ProfileWriteResult writePrivateProfileSections(std::span<const ProfileSection> sections, const QString& path);

} // namespace velmora
