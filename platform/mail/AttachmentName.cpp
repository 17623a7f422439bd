#include "platform/mail/AttachmentName.h"

#include <QList>

namespace velmora::mail {

namespace {
constexpr qsizetype kLongestPlainName = 60;
// Lines of at most 78 characters: ' filename*0*=UTF-8'' ' and 54 characters.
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

// The name in printable ASCII for the plain parameters, at most kLongestPlainName characters:
// accents dropped from their letters, guillemets and curly quotes left out, characters that
// file systems or quoted strings refuse (and so any look-alike of an encoded word) as "_", and
// a long name shortened before its extension.
QString asciiRendering(const QString& name)
{
    QString ascii;
    for (const QChar c : name.normalized(QString::NormalizationForm_KD)) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Punctuation_InitialQuote
            || c.category() == QChar::Punctuation_FinalQuote)
            continue;
        const bool refused = u < 0x20 || u > 0x7e || QStringView(u"\\/:*?\"<>|").contains(c);
        if (refused && ascii.endsWith(u'_'))
            continue;
        ascii += refused ? QChar(u'_') : c;
    }
    if (ascii.isEmpty())
        return QStringLiteral("_");
    if (ascii.size() <= kLongestPlainName)
        return ascii;
    const qsizetype dot = ascii.lastIndexOf(u'.');
    const QString extension = dot > 0 && ascii.size() - dot <= 10 ? ascii.mid(dot) : QString();
    return ascii.left(kLongestPlainName - extension.size()).trimmed() + extension;
}

// filename*=UTF-8''... (or name*=...), or its numbered continuations when it needs several
// lines; each piece holds whole characters.
QByteArray extendedParameter(const QByteArray& parameter, const QString& name)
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
        return parameter + "*=UTF-8''" + lines.first();
    QByteArray parameters;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            parameters += ";\n ";
        parameters += parameter + '*' + QByteArray::number(i) + '*' + '=' + (i == 0 ? "UTF-8''" : "") + lines[i];
    }
    return parameters;
}
} // namespace

QByteArray attachmentDisposition(const QString& fileName)
{
    if (isPlain(fileName))
        return " attachment; filename=\"" + fileName.toLatin1() + "\"\n";
    return " attachment;\n " + extendedParameter("filename", fileName) + ";\n filename=\""
        + asciiRendering(fileName).toLatin1() + "\"\n";
}

QByteArray attachmentNameParameter(const QString& fileName)
{
    if (isPlain(fileName))
        return "name=\"" + fileName.toLatin1() + '"';
    return extendedParameter("name", fileName) + ";\n name=\"" + asciiRendering(fileName).toLatin1() + '"';
}

} // namespace velmora::mail
