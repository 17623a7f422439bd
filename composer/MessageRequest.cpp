/*
 * Turns the program's arguments into a MessageRequest. parseCommandLine() sorts them and hands the
 * first "mailto:" address to readMailto(), which splits it at "?", "&" and "=" and only then
 * decodes each piece, so that an encoded separator stays part of its text. The results gather in
 * local strings and reach the request once the whole address has passed, so a refused address
 * leaves only the problem text.
 */
#include "composer/MessageRequest.h"

#include <QByteArray>
#include <QStringDecoder>
#include <optional>

namespace velmora {

namespace {

const QString kScheme = QStringLiteral("mailto:");

// -1 marks a character that is no hexadecimal digit, which decode() takes as broken encoding.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Percent-decoding then UTF-8; nothing when either is broken. A "+" stays a "+" (RFC 6068).
std::optional<QString> decode(const QString& encoded)
{
    const QByteArray bytes = encoded.toUtf8();
    QByteArray decoded;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            decoded.append(bytes[i]);
            continue;
        }
        // An escape cut short by the end of the text counts as broken too: in "a%4" the second
        // digit is missing and low is -1.
        const int high = i + 1 < bytes.size() ? hexValue(bytes[i + 1]) : -1;
        const int low = i + 2 < bytes.size() ? hexValue(bytes[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        // One byte, not one character: "%C3%B1" gives the bytes C3 and B1, which become "ñ" only
        // in the UTF-8 step below.
        decoded.append(char(high * 16 + low));
        i += 2;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(decoded);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

bool hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

// Joins address lists without stray separators: "a" and then " b " give "a, b", and a blank list
// adds nothing.
void appendAddresses(QString& field, const QString& addresses)
{
    const QString trimmed = addresses.trimmed();
    if (trimmed.isEmpty())
        return;
    field += (field.isEmpty() ? QString() : QStringLiteral(", ")) + trimmed;
}

// Fills the fields from the address, or says what is wrong with it.
QString readMailto(const QString& url, MessageRequest& request)
{
    const QString rest = url.mid(kScheme.size());
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    const std::optional<QString> to = decode(rest.left(question));
    if (!to)
        return QStringLiteral("las direcciones no están bien codificadas");
    QString toField, cc, bcc, subject, body;
    appendAddresses(toField, *to);
    const QStringList fields = question < 0 ? QStringList() : rest.mid(question + 1).split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString& field : fields) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        // Refuses a field without "=" (-1) as well as one with an empty name (0). Only the first
        // "=" separates, so a value may hold more of them.
        if (equals <= 0)
            return QStringLiteral("el campo «%1» no tiene la forma nombre=valor").arg(field);
        const std::optional<QString> name = decode(field.left(equals));
        const std::optional<QString> value = decode(field.mid(equals + 1));
        if (!name || !value)
            return QStringLiteral("el campo «%1» no está bien codificado").arg(field.left(equals));
        const QString key = name->toLower();
        // The body alone may hold line breaks; the other values end up in single-line headers.
        if (key != QLatin1String("body") && hasControlCharacter(*value))
            return QStringLiteral("el campo «%1» contiene un salto de línea u otro carácter de control").arg(key);
        if (key == QLatin1String("to"))
            appendAddresses(toField, *value);
        else if (key == QLatin1String("cc"))
            appendAddresses(cc, *value);
        else if (key == QLatin1String("bcc"))
            appendAddresses(bcc, *value);
        else if (key == QLatin1String("subject"))
            subject = *value;
        else if (key == QLatin1String("body"))
            body = *value;
        // Any other header is not ours to set from a link, and is left out.
    }
    // The addresses before the "?" have not been through the check in the loop.
    if (hasControlCharacter(toField))
        return QStringLiteral("las direcciones contienen un salto de línea u otro carácter de control");
    request.to = toField;
    request.cc = cc;
    request.bcc = bcc;
    request.subject = subject;
    request.body = body;
    return {};
}

} // namespace

MessageRequest parseCommandLine(const QStringList& arguments)
{
    MessageRequest request;
    bool addressRead = false;
    for (const QString& argument : arguments) {
        if (!argument.startsWith(kScheme, Qt::CaseInsensitive)) {
            request.files.append(argument);
        } else if (!addressRead) {
            // Set before the result is known: after a refused address, a second "mailto:" argument
            // is still not read.
            addressRead = true;
            request.problem = readMailto(argument, request);
        }
    }
    return request;
}

} // namespace velmora
