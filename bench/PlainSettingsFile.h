#pragma once

// The settings file read, changed and the password enciphered the plainest good way: the floors
// of the settings benchmark. One read of the whole file, one scan of its lines that looks only
// inside the sections asked for, the values spliced into the bytes in place, and the cipher's
// arithmetic on table lookups. Names match regardless of case, blanks around names and values
// and a pair of quotes around a value are dropped, the first key of a name wins: what the
// program's reader does, so that both find the same values (the benchmark checks they do).
#include "platform/profile/Windows1252.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace velmora::bench {

// Windows-1252 both ways, one lookup a character.
struct CodePage {
    CodePage()
    {
        codes.fill('?');
        for (int code = 0; code < 256; ++code) {
            characters[code] = windows1252Character(static_cast<unsigned char>(code));
            codes[characters[code].unicode()] = static_cast<unsigned char>(code);
        }
    }
    static const CodePage& instance()
    {
        static const CodePage page;
        return page;
    }
    QString text(QByteArrayView bytes) const
    {
        QString text(bytes.size(), Qt::Uninitialized);
        QChar* to = text.data();
        for (const char byte : bytes)
            *to++ = characters[static_cast<unsigned char>(byte)];
        return text;
    }
    std::array<unsigned char, 65536> codes{};
    std::array<QChar, 256> characters{};
};

// The password cipher: each character's code plus (or, deciphering, minus) the code of the key's
// character at its place, wrapping at 255; the key's characters run from the first to the last
// but one, over and over.
inline QString plainCipher(const QString& key, const QString& text, bool encipher)
{
    if (key.size() > 32767 || text.size() > 32767)
        throw std::overflow_error("Desbordamiento");
    if (key.isEmpty() || text.isEmpty())
        return {};
    const CodePage& page = CodePage::instance();
    std::vector<int> keyCodes(static_cast<size_t>(std::max<qsizetype>(key.size() - 1, 1)));
    for (size_t i = 0; i < keyCodes.size(); ++i)
        keyCodes[i] = page.codes[key[static_cast<qsizetype>(i)].unicode()];
    QString result(text.size(), Qt::Uninitialized);
    QChar* to = result.data();
    size_t place = 0;
    for (const QChar character : text) {
        const int code = page.codes[character.unicode()];
        int sum = encipher ? code + keyCodes[place] : code - keyCodes[place];
        if (sum > 255)
            sum -= 255;
        else if (sum < 0)
            sum += 255;
        *to++ = page.characters[static_cast<unsigned char>(sum)];
        if (++place == keyCodes.size())
            place = 0;
    }
    return result;
}

inline std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

inline QByteArrayView withoutBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

inline bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

struct PlainName {
    QByteArrayView section;
    QByteArrayView key;
};

// Where the first key of each name stands, by the bytes of its value (blanks dropped); -1 when
// it is missing.
struct KeyPlace {
    qsizetype valueStart = -1;
    qsizetype valueEnd = -1;
};

inline std::vector<KeyPlace> findKeys(QByteArrayView file, std::span<const PlainName> names)
{
    std::vector<KeyPlace> places(names.size());
    std::vector<bool> inSection(names.size());
    bool anyInSection = false;
    size_t left = names.size();
    const auto enterSection = [&](QByteArrayView section) {
        anyInSection = false;
        for (size_t i = 0; i < names.size(); ++i)
            anyInSection |= inSection[i] = sameName(section, names[i].section);
    };
    enterSection({});
    for (qsizetype at = 0; at < file.size() && left > 0;) {
        const char* newline = static_cast<const char*>(std::memchr(file.data() + at, '\n', size_t(file.size() - at)));
        const qsizetype end = newline ? newline - file.data() : file.size();
        const qsizetype lineStart = at;
        at = newline ? end + 1 : end;
        QByteArrayView line = file.sliced(lineStart, end - lineStart);
        if (line.endsWith('\r'))
            line.chop(1);
        line = withoutBlanks(line);
        if (line.startsWith('[')) {
            const qsizetype close = line.indexOf(']');
            enterSection(close > 0 ? withoutBlanks(line.sliced(1, close - 1)) : QByteArrayView());
            continue;
        }
        if (!anyInSection || line.isEmpty() || line.front() == ';')
            continue;
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArrayView key = withoutBlanks(line.first(equals));
        const QByteArrayView value = withoutBlanks(line.sliced(equals + 1));
        for (size_t i = 0; i < names.size(); ++i) {
            if (inSection[i] && places[i].valueStart < 0 && sameName(key, names[i].key)) {
                places[i].valueStart = value.data() - file.data();
                places[i].valueEnd = places[i].valueStart + value.size();
                --left;
            }
        }
    }
    return places;
}

// The value at a place, without a pair of quotes around it; at most 255 bytes, as the program's
// callers read it.
inline QByteArrayView valueAt(QByteArrayView file, const KeyPlace& place)
{
    QByteArrayView value = file.sliced(place.valueStart, place.valueEnd - place.valueStart);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return value.first(std::min<qsizetype>(value.size(), 255));
}

// The values of the names from one scan of the file's bytes, the default where one is missing.
inline std::vector<QString> plainValues(QByteArrayView file, std::span<const PlainName> names,
                                        std::span<const QByteArrayView> defaults)
{
    const std::vector<KeyPlace> places = findKeys(file, names);
    std::vector<QString> values;
    values.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        values.push_back(CodePage::instance().text(places[i].valueStart < 0 ? defaults[i] : valueAt(file, places[i])));
    return values;
}

struct PlainEntry {
    QByteArrayView key;
    QByteArrayView value;
};

// The file with the values of keys of one section replaced in their lines; nothing when a key is
// missing (the benchmark's files hold every key it sets).
inline std::optional<QByteArray> withValues(QByteArrayView file, QByteArrayView section, std::span<const PlainEntry> entries)
{
    std::vector<PlainName> names;
    for (const PlainEntry& entry : entries)
        names.push_back({section, entry.key});
    std::vector<KeyPlace> places = findKeys(file, names);
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i) {
        if (places[i].valueStart < 0)
            return std::nullopt;
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return places[a].valueStart < places[b].valueStart; });
    QByteArray changed;
    changed.reserve(file.size() + 256);
    qsizetype copied = 0;
    for (const size_t i : order) {
        changed.append(file.sliced(copied, places[i].valueStart - copied));
        changed.append(entries[i].value);
        copied = places[i].valueEnd;
    }
    changed.append(file.sliced(copied));
    return changed;
}

} // namespace velmora::bench
