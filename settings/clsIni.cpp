#include "settings/clsIni.h"

#include "platform/dialogs/Dialogs.h"
#include "platform/profile/ProfileDocument.h"
#include "platform/profile/ProfileStrings.h"
#include "platform/profile/Windows1252.h"

#include <QDir>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velmora {

namespace {

// Texts and numbers have a text form; anything else is a type mismatch. An empty variant is
// the empty text.
bool textOf(const QVariant& value, QString& text)
{
    // A bool is not among the accepted types and counts as a mismatch, so flags have to be passed
    // as numbers or texts.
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

// Names what was being saved but never shows a value: it may be the password.
void showWriteFailure(const QString& path_ini, const QString& what, const QString& reason)
{
    // The three texts go in with one arg call, so a percent sign with a digit inside the path or
    // the reason is not taken for a placeholder.
    messageBox(nullptr,
               QStringLiteral("No se pudo guardar %1 en el archivo de configuración %2:\n%3")
                   .arg(what, QDir::toNativeSeparators(path_ini), reason),
               kMbIconCritical);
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
    // front() is valid even after a type mismatch, because getValues gives back one text per
    // request then too.
    return getValues(path_ini, {Request{SECCION, Key, Default}}).front();
}

QStringList clsIni::getValues(const QString& path_ini, const QList<Request>& requests) const
{
    std::vector<ProfileRequest> asked;
    asked.reserve(static_cast<size_t>(requests.size()));
    for (const Request& request : requests) {
        QString defaultText;
        if (!textOf(request.Default, defaultText)) {
            showTypeMismatch();
            // One bad default spoils the whole request: the file is not read, and every position
            // gets an empty text so that callers can still index the list.
            return QStringList(requests.size(), QString());
        }
        asked.push_back({toWindows1252(request.SECCION), toWindows1252(request.Key), toWindows1252(defaultText)});
    }
    QStringList values;
    for (const QByteArray& bytes : getPrivateProfileStrings(asked, path_ini))
        values << fromWindows1252(bytes);
    return values;
}

bool clsIni::writeValue(const QString& path_ini, const QString& SECCION, const QString& Key, const QVariant& Valor) const
{
    return store(path_ini, {Section{SECCION, {Entry{Key, Valor}}}}, QStringLiteral("«%1»").arg(Key));
}

bool clsIni::writeValues(const QString& path_ini, const QString& SECCION, const QList<Entry>& entries) const
{
    return writeValues(path_ini, {Section{SECCION, entries}});
}

bool clsIni::writeValues(const QString& path_ini, const QList<Section>& sections) const
{
    return store(path_ini, sections, QStringLiteral("la cuenta"));
}

bool clsIni::store(const QString& path_ini, const QList<Section>& sections, const QString& what) const
{
    std::vector<std::vector<ProfileEntry>> bytes(static_cast<size_t>(sections.size()));
    std::vector<ProfileSection> written;
    written.reserve(bytes.size());
    for (qsizetype s = 0; s < sections.size(); ++s) {
        for (const auto& [key, value] : sections[s].entries) {
            QString text;
            if (!textOf(value, text)) {
                showTypeMismatch();
                return false;
            }
            if (text.size() > kMaxValueLength) {
                showWriteFailure(path_ini, what, QStringLiteral("«%1» tiene más de %2 caracteres").arg(key).arg(kMaxValueLength));
                return false;
            }
            // Stored as "?" they would come back as something else than was typed.
            const QStringList outside = charactersOutsideWindows1252(key + text);
            if (!outside.isEmpty()) {
                showWriteFailure(path_ini, what,
                                 QStringLiteral("«%1» contiene caracteres que el archivo no puede guardar: «%2»")
                                     .arg(key, outside.join(QStringLiteral("», «"))));
                return false;
            }
            bytes[static_cast<size_t>(s)].emplace_back(toWindows1252(key), toWindows1252(text));
        }
        written.push_back({toWindows1252(sections[s].SECCION), bytes[static_cast<size_t>(s)]});
    }
    const ProfileWriteResult result = writePrivateProfileSections(written, path_ini);
    if (!result.written) {
        showWriteFailure(path_ini, what, result.errorDescription);
        return false;
    }
    return true;
}

QStringList clsIni::unstorableCharacters(const QString& UserKey, const QString& Text) const
{
    QStringList unstorable = charactersOutsideWindows1252(Text);
    // The whole text is enciphered at once because the outcome depends on the place: the same
    // character may meet another key character further on and be storable there.
    const QString stored = Encriptar(UserKey, Text, 1);
    const QByteArray bytes = toWindows1252(stored);
    // A character fails when its stored byte cannot stay on the line, or when it deciphers to
    // another character (the cipher gives 255 back as 0).
    const QString readBack = Encriptar(UserKey, stored, 2);
    for (qsizetype j = 0; j < bytes.size() && j < Text.size(); ++j) {
        const QString character(Text[j]);
        const bool holds = ProfileDocument::canHoldValue(std::string_view(bytes.constData() + j, 1));
        if ((!holds || readBack[j] != Text[j]) && !unstorable.contains(character)
            && charactersOutsideWindows1252(character).isEmpty())
            unstorable << character;
    }
    return unstorable;
}

QString clsIni::Encriptar(const QString& UserKey, const QString& Text, float Action) const
{
    // This comes before the length checks, so an overlong text with an empty key gives an empty
    // text and does not throw.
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
        // With the key "abcd" (n = 4) p runs 1, 2, 3, 1, 2, 3, so "d" is never read.
        if (p >= n)
            p = 1;
        const int16_t k = windows1252Code(UserKey[p - 1]);
        const int16_t t = windows1252Code(Text[j]);
        int16_t s;
        if (Action == 1.0f) {
            // Sums wrap by 255, not 256: 200 + 100 = 300 is stored as 45, while a sum of exactly
            // 255 stays. For a key code above 0, text code 255 comes out as the key's own code,
            // just as text code 0 does, so the two cannot be told apart afterwards.
            s = static_cast<int16_t>(k + t);
            if (s > 255)
                s = static_cast<int16_t>(s - 255);
        } else {
            // The same example backwards: 45 - 200 = -155, and adding 255 gives 100 again.
            s = static_cast<int16_t>(t - k);
            if (s < 0)
                s = static_cast<int16_t>(s + 255);
        }
        result += windows1252Character(static_cast<unsigned char>(s));
    }
    return result;
}

} // namespace velmora
