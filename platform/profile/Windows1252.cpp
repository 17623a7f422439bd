/*
 * Converts text one UTF-16 unit at a time, with a table for bytes 0x80 to 0x9F and equal numbers
 * elsewhere. Both directions use the same table, one by index and the other by search, so they
 * cannot disagree.
 */
#include "platform/profile/Windows1252.h"

#include <array>

namespace velmora {

namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals the first 256 code points.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Also the code of a real "?", so callers that must detect a failure have to look at the character
// as well.
constexpr unsigned char kUnmappable = '?';

} // namespace

QChar windows1252Character(unsigned char code)
{
    if (code >= 0x80 && code <= 0x9F)
        return QChar(kHighControls[code - 0x80]);
    return QChar(code);
}

unsigned char windows1252Code(QChar character)
{
    const char16_t unit = character.unicode();
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<unsigned char>(unit);
    // Units 0x80 to 0x9F are searched too: U+0081 is in the table and gives 0x81, while U+0080 is
    // not and gives "?".
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit)
            return static_cast<unsigned char>(0x80 + i);
    }
    return kUnmappable;
}

QStringList charactersOutsideWindows1252(const QString& text)
{
    QStringList outside;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate without its partner counts as one character, and is reported as having no
        // byte.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        // Steps over the second half of a pair; the loop adds the other step.
        i += length - 1;
        const bool mapped = length == 1 && (character[0] == u'?' || windows1252Code(character[0]) != kUnmappable);
        if (!mapped && !outside.contains(character))
            outside << character;
    }
    return outside;
}

QByteArray toWindows1252(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = static_cast<char>(windows1252Code(text[i]));
    return bytes;
}

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = windows1252Character(static_cast<unsigned char>(bytes[i]));
    return text;
}

} // namespace velmora
