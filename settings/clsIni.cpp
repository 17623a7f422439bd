#include "settings/clsIni.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/profile/ProfileStrings.h"
#include "platform/profile/Windows1252.h"

#include <QDir>

#include <array>
#include <cstdint>
#include <stdexcept>

namespace velmora {

namespace {

constexpr int kBufferSize = 256;

// Texts and numbers have a text form; anything else is a type mismatch. An empty variant is
// the empty text.
bool textOf(const QVariant& value, QString& text)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        text.clear();
        return true;
    case QMetaType::QString:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        text = value.toString();
        return true;
    default:
        return false;
    }
}

void showTypeMismatch()
{
    messageBox(nullptr, QStringLiteral("No coinciden los tipos"), kMbIconCritical);
}

int16_t checkedLength(const QString& text)
{
    if (text.size() > INT16_MAX)
        throw std::overflow_error("Desbordamiento");
    return static_cast<int16_t>(text.size());
}

} // namespace

QString clsIni::getValue(const QString& path_ini, const QString& SECCION, const QString& Key, const QVariant& Default) const
{
    QString defaultText;
    if (!textOf(Default, defaultText)) {
        showTypeMismatch();
        return QString();
    }
    std::array<char, kBufferSize> buffer{};
    const int count = getPrivateProfileString(toWindows1252(SECCION), toWindows1252(Key), toWindows1252(defaultText),
                                              buffer, path_ini);
    // The count, not the terminating zero, gives the length.
    return fromWindows1252(QByteArray(buffer.data(), count));
}

bool clsIni::writeValue(const QString& path_ini, const QString& SECCION, const QString& Key, const QVariant& Valor) const
{
    QString text;
    if (!textOf(Valor, text)) {
        showTypeMismatch();
        return false;
    }
    const ProfileWriteResult result = writePrivateProfileString(toWindows1252(SECCION), toWindows1252(Key),
                                                                toWindows1252(text), path_ini);
    if (!result.written) {
        // Names the key but never shows the value: it may be the password.
        messageBox(nullptr,
                   QStringLiteral("No se pudo guardar «%1» en el archivo de configuración %2:\n%3")
                       .arg(Key, QDir::toNativeSeparators(path_ini), result.errorDescription),
                   kMbIconCritical);
        return false;
    }
    return true;
}

QString clsIni::Encriptar(const QString& UserKey, const QString& Text, float Action) const
{
    if (UserKey.isEmpty() || Text.isEmpty())
        return QString();
    const int16_t n = checkedLength(UserKey);
    const int16_t m = checkedLength(Text);
    if (Action != 1.0f && Action != 2.0f)
        return QString();

    QString result;
    result.reserve(m);
    int16_t p = 0;
    for (int16_t j = 0; j < m; ++j) {
        // Positions run 1 .. n - 1 and start again: the key's last character is never used,
        // and a key of one or two characters always uses its first.
        ++p;
        if (p >= n)
            p = 1;
        const int16_t k = windows1252Code(UserKey[p - 1]);
        const int16_t t = windows1252Code(Text[j]);
        int16_t s;
        if (Action == 1.0f) {
            s = static_cast<int16_t>(k + t);
            if (s > 255)
                s = static_cast<int16_t>(s - 255);
        } else {
            s = static_cast<int16_t>(t - k);
            if (s < 0)
                s = static_cast<int16_t>(s + 255);
        }
        result += windows1252Character(static_cast<unsigned char>(s));
    }
    return result;
}

} // namespace velmora
