#include "platform/shell/FileUrlName.h"

#include "platform/profile/Windows1252.h"

namespace velmora {

namespace {

const QChar kPlaceholder(u'\0');

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

FileNameError::FileNameError(const QString& description)
    : std::runtime_error(description.toStdString())
    , m_description(description)
{
}

QString GetStringFile(const QString& text, bool plusAsBlank)
{
    QString decoded = text;
    if (plusAsBlank)
        decoded.replace(u'+', u' ');
    decoded.replace(QStringLiteral("%25"), QString(kPlaceholder));
    for (qsizetype percent = decoded.indexOf(u'%'); percent >= 0; percent = decoded.indexOf(u'%')) {
        const QString digits = decoded.mid(percent + 1, 2);
        if (digits.size() != 2 || !isHexDigit(digits[0]) || !isHexDigit(digits[1]))
            throw FileNameError(QStringLiteral("El nombre de archivo «%1» tiene un «%» que no va seguido de dos cifras "
                                               "hexadecimales.").arg(text));
        const QChar character = windows1252Character(static_cast<unsigned char>(digits.toInt(nullptr, 16)));
        decoded.replace(u'%' + digits, QString(character));
    }
    decoded.replace(kPlaceholder, u'%');
    decoded.replace(u'/', u'\\');
    decoded.replace(u' ', u'_');
    return decoded;
}

std::optional<QString> FileNameFromURL(const QString& url)
{
    const qsizetype slash = url.lastIndexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    const QString stem = GetStringFile(url.mid(slash + 1), true);
    if (stem.isEmpty())
        return std::nullopt;
    return stem;
}

} // namespace velmora
