#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace velmora {

// A file name whose escapes cannot be decoded; the description is the one the user is shown.
class FileNameError : public std::runtime_error {
public:
    explicit FileNameError(const QString& description);
    const QString& description() const { return m_description; }

private:
    QString m_description;
};

// The text of a picture's file name decoded: plus signs as blanks when asked, "%25" as "%",
// every other "%" and two hexadecimal digits as the Windows-1252 character of that code, then
// "/" as "\" and blanks as "_". A "%" not followed by two hexadecimal digits throws FileNameError.
QString GetStringFile(const QString& text, bool plusAsBlank);

// The stem under which a picture is embedded: the decoded text after the last "/" of its URL;
// nothing when the URL has no "/" or the text is empty. Throws as GetStringFile does.
std::optional<QString> FileNameFromURL(const QString& url);

} // namespace velmora
