#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// A file that holds a secret is only ever replaced as a whole by a new file of its owner's,
// readable by that owner alone, and never written through a symbolic link: a link planted where
// the file should be could otherwise send the secret into any file the program may write.

struct ReplacementSource {
    bool readable = false;     // false: error says why the file must not be replaced
    std::string bytes;         // the current contents; empty when there is no file yet
    QString error;
    // The owner of the current file, whom the new one keeps; none when there is no file yet.
    std::optional<std::pair<unsigned, unsigned>> owner; // user, group
};

// Why the file at path must not be replaced: it is a symbolic link, not a regular file, or
// read-only for its owner. Nothing when it may be, or when there is no file yet.
std::optional<QString> whyNotReplaceable(const QString& path);

// The current contents of the file at path, read without following a link, or why it must not be
// replaced: as above, or it is unreadable.
ReplacementSource readForReplacement(const QString& path);

// Writes bytes into a new file with mode 0600 beside path, in the name of owner when given (the
// old file's user and group), and renames it over path, so that the old file stays whole until
// the new one is complete. Nothing is left behind on failure. Returns the reason on failure.
std::optional<QString> replacePrivateFile(const QString& path, std::string_view bytes,
                                          const std::optional<std::pair<unsigned, unsigned>>& owner);

// Makes the folder when missing (and those above it), mode 0700, and gives an existing one that
// mode; refuses one that is a symbolic link, not a folder, or another user's. Returns the reason
// on failure.
std::optional<QString> makePrivateFolder(const QString& path);

} // namespace velmora
