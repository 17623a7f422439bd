/*
 * Turns numbers into digit groups with the locale's separator and builds the kilobyte text on top
 * of that.
 */
#include "platform/shell/FileSizeText.h"

#include <QLocale>

namespace velmora {

QString groupedNumber(qint64 value)
{
    const QString separator = QLocale().groupSeparator();
    const QString number = QString::number(value);
    const qsizetype first = value < 0 ? 1 : 0; // after the sign
    QString text = number.left(first);
    for (qsizetype i = first; i < number.size(); ++i) {
        // A separator goes in when the digits left are a multiple of three: 12345 has three left
        // at index 2, giving "12", the separator and "345".
        if (i > first && (number.size() - i) % 3 == 0)
            text += separator;
        text += number.at(i);
    }
    return text;
}

QString kilobyteText(qint64 bytes)
{
    if (bytes < 0)
        return QString();
    return groupedNumber(bytes / 1024 + 1) + QStringLiteral(" KB");
}

} // namespace velmora
