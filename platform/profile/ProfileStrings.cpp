#include "platform/profile/ProfileStrings.h"

#include "platform/profile/PrivateFileReplacement.h"
#include "platform/profile/ProfileDocument.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <vector>

namespace velmora {

namespace {

// The size of the callers' buffers, zero byte included.
constexpr qsizetype kValueBuffer = 256;

// Borrows the bytes, so the array must outlive the view. Passing the size keeps any zero bytes
// inside it visible to the name and value checks.
std::string_view view(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Straight into the string the parser reads, without a second copy of a large file.
std::optional<std::string> readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    for (qint64 count; (count = file.read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(count));
    // The loop ends both at the end of the file and on a read error; this tells them apart, so a
    // partly read file is not parsed.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

ProfileWriteResult failure(const QString& description)
{
    return ProfileWriteResult{false, description};
}

} // namespace

QList<QByteArray> getPrivateProfileStrings(std::span<const ProfileRequest> requests, const QString& path)
{
    // Begins with every value missing, so an unreadable file yields the defaults.
    std::vector<std::optional<std::string>> found(requests.size());
    if (const std::optional<std::string> bytes = readAll(path)) {
        std::vector<ProfileDocument::Name> names;
        names.reserve(requests.size());
        for (const ProfileRequest& request : requests)
            names.push_back({view(request.section), view(request.key)});
        // The values are copies, so they outlive this temporary document.
        found = ProfileDocument(*bytes).values(names);
    }
    QList<QByteArray> values;
    values.reserve(static_cast<qsizetype>(requests.size()));
    for (size_t i = 0; i < requests.size(); ++i) {
        const QByteArray text = found[i] ? QByteArray::fromStdString(*found[i]) : requests[i].defaultText;
        // The limit applies to default texts too: 300 bytes become the first 255.
        values << text.left(kValueBuffer - 1);
    }
    return values;
}

int getPrivateProfileString(const QByteArray& section, const QByteArray& key, const QByteArray& defaultText,
                            std::span<char> buffer, const QString& path)
{
    // There is no room even for the zero byte.
    if (buffer.empty())
        return 0;
    const ProfileRequest request{section, key, defaultText};
    const QByteArray text = getPrivateProfileStrings(std::span<const ProfileRequest>(&request, 1), path).front();
    // A second cut, after the one to 255 bytes: a buffer of 8 receives at most 7 bytes and the
    // zero.
    const size_t count = std::min(static_cast<size_t>(text.size()), buffer.size() - 1);
    std::copy_n(text.constData(), count, buffer.data());
    buffer[count] = '\0';
    return static_cast<int>(count);
}

ProfileWriteResult writePrivateProfileString(const QByteArray& section, const QByteArray& key,
                                             const QByteArray& value, const QString& path)
{
    const ProfileEntry entry{key, value};
    return writePrivateProfileStrings(section, std::span<const ProfileEntry>(&entry, 1), path);
}

ProfileWriteResult writePrivateProfileStrings(const QByteArray& section, std::span<const ProfileEntry> entries,
                                              const QString& path)
{
    const ProfileSection only{section, entries};
    return writePrivateProfileSections(std::span<const ProfileSection>(&only, 1), path);
}

ProfileWriteResult writePrivateProfileSections(std::span<const ProfileSection> sections, const QString& path)
{
    for (const ProfileSection& section : sections) {
        for (const auto& [key, value] : section.entries) {
            if (!ProfileDocument::canHoldName(view(section.section), view(key)))
                return failure(QStringLiteral("el nombre de la sección o de la clave no es válido"));
            if (!ProfileDocument::canHoldValue(view(value)))
                return failure(QStringLiteral("el valor contiene un salto de línea, que el archivo no puede guardar"));
        }
    }
    ReplacementSource source = readForReplacement(path);
    if (!source.readable)
        return failure(source.error);
    ProfileDocument document(std::move(source.bytes));
    for (const ProfileSection& section : sections)
        for (const auto& [key, value] : section.entries)
            document.setValue(view(section.section), view(key), view(value));
    if (const std::optional<QString> error = replacePrivateFile(path, document.bytes(), source.owner))
        return failure(*error);
    return ProfileWriteResult{true, {}};
}

} // namespace velmora
