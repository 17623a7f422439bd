/*
 * Tells by form alone whether a text starts with a URL scheme, checking the characters before the
 * first colon.
 */
#include "platform/shell/PathIsUrl.h"

namespace velmora {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isSchemeChar(QChar c)
{
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')
        || c == QLatin1Char('-') || c == QLatin1Char('.');
}

} // namespace

int PathIsURLA(const QString& text)
{
    // Without a colon this is -1, which the test below rejects, empty text included, before
    // front() is read.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    // One letter before the colon is a drive, not a scheme.
    if (colon < 2 || !isAsciiLetter(text.front()))
        return 0;
    for (qsizetype i = 1; i < colon; ++i) {
        if (!isSchemeChar(text.at(i)))
            return 0;
    }
    return 1;
}

} // namespace velmora
