#include "platform/mail/AttachmentName.h"

#include <QList>

namespace velmora::mail {

namespace {
constexpr qsizetype kLongestPlainName = 60;
// Lines of at most 78 characters: ' filename="' and a word of 64 (52 base64 characters), or
// ' filename*0*=UTF-8'' ' and 54 characters.
constexpr qsizetype kEncodedBytesPerWord = 39;
constexpr qsizetype kPercentCharactersPerLine = 54;

bool isPlain(const QString& name)
{
    if (name.isEmpty() || name.size() > kLongestPlainName || name.contains(QStringLiteral("=?")))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'"' || c == u'\\')
            return false;
    }
    return true;
}

// attr-char of RFC 2231 / 5987: what stands unencoded in an extended value.
bool isAttributeCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || QByteArrayView("!#$&+-.^_`|~").contains(c);
}

// The UTF-8 of the name in pieces of at most `limit` bytes, never splitting a character.
QList<QByteArray> utf8Pieces(const QString& name, qsizetype limit)
{
    QList<QByteArray> pieces(1);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QByteArray character = name.mid(i, length).toUtf8();
        i += length - 1;
        if (pieces.last().size() + character.size() > limit)
            pieces.append(QByteArray());
        pieces.last() += character;
    }
    return pieces;
}

// "=?UTF-8?B?...?=" words, folded onto lines of their own.
QByteArray encodedWords(const QString& name)
{
    QByteArray words;
    for (const QByteArray& piece : utf8Pieces(name, kEncodedBytesPerWord)) {
        if (!words.isEmpty())
            words += "\n ";
        words += "=?UTF-8?B?" + piece.toBase64() + "?=";
    }
    return words;
}

// filename*=UTF-8''..., or its numbered continuations when it needs several lines; each piece
// holds whole characters.
QByteArray extendedFileName(const QString& name)
{
    QList<QByteArray> lines(1);
    for (const QByteArray& character : utf8Pieces(name, 1)) {
        QByteArray encoded;
        for (const char byte : character) {
            if (isAttributeCharacter(byte))
                encoded += byte;
            else
                encoded += '%' + QByteArray::number(static_cast<unsigned char>(byte), 16).toUpper().rightJustified(2, '0');
        }
        if (lines.last().size() + encoded.size() > kPercentCharactersPerLine)
            lines.append(QByteArray());
        lines.last() += encoded;
    }
    if (lines.size() == 1)
        return "filename*=UTF-8''" + lines.first();
    QByteArray parameters;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            parameters += ";\n ";
        parameters += "filename*" + QByteArray::number(i) + '*' + '=' + (i == 0 ? "UTF-8''" : "") + lines[i];
    }
    return parameters;
}
} // namespace

QByteArray attachmentDisposition(const QString& fileName)
{
    if (isPlain(fileName))
        return " attachment; filename=\"" + fileName.toLatin1() + "\"\n";
    return " attachment;\n " + extendedFileName(fileName) + ";\n filename=\"" + encodedWords(fileName) + "\"\n";
}

QByteArray attachmentNameParameter(const QString& fileName)
{
    if (isPlain(fileName))
        return "name=\"" + fileName.toLatin1() + '"';
    return "name=\"" + encodedWords(fileName) + '"';
}

} // namespace velmora::mail
