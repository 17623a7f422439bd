#include "platform/profile/ProfileStrings.h"

#include "platform/profile/ProfileDocument.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace velmora {

namespace {

std::string_view view(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::optional<std::string> readAll(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    return bytes.toStdString();
}

ProfileWriteResult failure(const QString& description)
{
    return ProfileWriteResult{false, description};
}

} // namespace

int getPrivateProfileString(const QByteArray& section, const QByteArray& key, const QByteArray& defaultText,
                            std::span<char> buffer, const QString& path)
{
    if (buffer.empty())
        return 0;
    std::string text = defaultText.toStdString();
    if (const std::optional<std::string> bytes = readAll(path, nullptr)) {
        if (std::optional<std::string> found = ProfileDocument(*bytes).value(view(section), view(key)))
            text = std::move(*found);
    }
    const size_t count = std::min(text.size(), buffer.size() - 1);
    std::copy_n(text.data(), count, buffer.data());
    buffer[count] = '\0';
    return static_cast<int>(count);
}

ProfileWriteResult writePrivateProfileString(const QByteArray& section, const QByteArray& key,
                                             const QByteArray& value, const QString& path)
{
    if (!ProfileDocument::canHoldName(view(section), view(key)))
        return failure(QStringLiteral("el nombre de la sección o de la clave no es válido"));
    if (!ProfileDocument::canHoldValue(view(value)))
        return failure(QStringLiteral("el valor contiene un salto de línea, que el archivo no puede guardar"));

    const bool exists = QFile::exists(path);
    std::string bytes;
    if (exists) {
        QString error;
        std::optional<std::string> current = readAll(path, &error);
        if (!current)
            return failure(error);
        bytes = std::move(*current);
    }
    ProfileDocument document(std::move(bytes));
    document.setValue(view(section), view(key), view(value));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(file.errorString());
    if (!exists)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::string& out = document.bytes();
    if (file.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size())) {
        const QString error = file.errorString();
        file.cancelWriting();
        return failure(error);
    }
    if (!file.commit())
        return failure(file.errorString());
    return ProfileWriteResult{true, {}};
}

} // namespace velmora
