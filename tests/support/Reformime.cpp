/*
 * Runs the reformime program once over a whole message to learn its sections, and again for the
 * content of a chosen section. The constructor turns the line-based report into a flat list in
 * document order; leaves() filters that list, and structure() rebuilds the nesting from the dotted
 * section numbers alone.
 */
#include "tests/support/Reformime.h"

#include <QProcess>

namespace {
const QString kReformime = QStringLiteral("/usr/bin/reformime");

QByteArray run(const QStringList& arguments, const QByteArray& input, bool* ok)
{
    QProcess reformime;
    reformime.start(kReformime, arguments);
    reformime.write(input);
    // Closing the channel marks the end of the message for reformime once everything written has
    // been passed on.
    reformime.closeWriteChannel();
    *ok = reformime.waitForFinished(60000) && reformime.exitStatus() == QProcess::NormalExit && reformime.exitCode() == 0;
    return reformime.readAllStandardOutput();
}

// The added dot keeps siblings apart: "1.10" begins with "1.1" but not with "1.1.", so it is not
// inside it.
bool isInside(const QString& inner, const QString& outer)
{
    return inner.startsWith(outer + u'.');
}
} // namespace

Reformime::Reformime(QByteArray message)
    : message_(std::move(message))
{
    bool ok = false;
    const QByteArray info = run({QStringLiteral("-i")}, message_, &ok);
    if (!ok)
        return;
    for (const QByteArray& block : info.split('\n')) {
        const QString line = QString::fromUtf8(block);
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        if (colon < 0)
            continue;
        const QString key = line.left(colon);
        const QString value = line.mid(colon + 2);
        // A section line opens an entry that the following lines fill; fields before the first one
        // are dropped.
        if (key == QLatin1String("section"))
            sections_.append(Section{value, {}, {}, {}, {}});
        else if (sections_.isEmpty())
            continue;
        else if (key == QLatin1String("content-type"))
            sections_.last().type = value;
        else if (key == QLatin1String("content-id"))
            sections_.last().contentId = value;
        else if (key == QLatin1String("content-disposition-filename"))
            sections_.last().fileName = value;
        else if (key == QLatin1String("charset"))
            sections_.last().charset = value;
    }
    valid_ = !sections_.isEmpty();
}

QList<Reformime::Section> Reformime::leaves() const
{
    QList<Section> leaves;
    for (const Section& section : sections_) {
        if (!section.type.startsWith(QLatin1String("multipart/")))
            leaves << section;
    }
    return leaves;
}

QString Reformime::structure() const
{
    // Sections come in document order, each after the one that holds it.
    QString tree;
    QStringList open;
    for (const Section& section : sections_) {
        // Close each multipart that does not hold this section. With 1 mixed, 1.1 related, 1.1.1
        // html and 1.2 gif, reaching 1.2 closes 1.1 and leaves 1 open:
        // "multipart/mixed[multipart/related[text/html],image/gif]".
        while (!open.isEmpty() && !isInside(section.number, open.last())) {
            open.removeLast();
            tree += u']';
        }
        if (!tree.isEmpty() && !tree.endsWith(u'['))
            tree += u',';
        tree += section.type;
        if (section.type.startsWith(QLatin1String("multipart/"))) {
            tree += u'[';
            open << section.number;
        }
    }
    for (qsizetype i = 0; i < open.size(); ++i)
        tree += u']';
    return tree;
}

// An empty result stands for an empty section and for a failed run alike.
QByteArray Reformime::content(const QString& number) const
{
    bool ok = false;
    const QByteArray content = run({QStringLiteral("-e"), QStringLiteral("-s"), number}, message_, &ok);
    return ok ? content : QByteArray();
}
