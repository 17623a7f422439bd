/*
 * Cleans the text first, then wraps each line on its own and joins the pieces with LF. Blanks at
 * line ends must go before wrapping, because in the result a blank at the end of a line means a
 * soft break.
 */
#include "platform/mail/TextBody.h"

#include <QStringList>

namespace velmora::mail {

namespace {
constexpr qsizetype kLineWidth = 78;

// RFC 3676 space-stuffing.
QString stuffed(const QString& line)
{
    if (line.startsWith(u' ') || line.startsWith(u'>') || line.startsWith(QLatin1String("From ")))
        return u' ' + line;
    return line;
}

void appendWrapped(QString line, QStringList& lines)
{
    for (;;) {
        // Each piece is stuffed, not just the first, as a break can leave one that starts with
        // "From ". The added blank counts towards the 78.
        line = stuffed(line);
        if (line.size() <= kLineWidth) {
            lines << line;
            return;
        }
        // The blank stays at the end of the first piece: that is the soft break.
        qsizetype blank = line.lastIndexOf(u' ', kLineWidth - 1);
        // With no blank among the first 78 characters the next one is taken, so a 100-character
        // address stays whole on an overlong line.
        if (blank <= 0)
            blank = line.indexOf(u' ', kLineWidth);
        // A run of blanks stays with the first piece.
        while (blank > 0 && blank + 1 < line.size() && line.at(blank + 1) == u' ')
            ++blank;
        if (blank <= 0 || blank + 1 >= line.size()) {
            lines << line;
            return;
        }
        lines << line.left(blank + 1);
        line = line.mid(blank + 1);
    }
}
} // namespace

QString flowedText(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n').replace(QChar(0xA0), u' ');
    plain.remove(QChar::ObjectReplacementCharacter);
    QStringList lines = plain.split(u'\n');
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && (line.at(end - 1) == u' ' || line.at(end - 1) == u'\t'))
            --end;
        line.truncate(end);
    }
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QStringList wrapped;
    for (const QString& line : lines)
        appendWrapped(line, wrapped);
    return wrapped.join(u'\n');
}

} // namespace velmora::mail
