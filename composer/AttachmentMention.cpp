/*
 * Tells whether a Spanish text announces an attachment. The text passes through three steps:
 * addresses are blanked out, accents and case are removed, and one pattern made from the phrase
 * list is searched for. Both patterns are built on first use and kept for later calls.
 */
#include "composer/AttachmentMention.h"

#include <QRegularExpression>
#include <QStringList>

namespace velmora {

namespace {
// The words and phrases that announce an attachment, written without accents: the text is
// compared without them. Blanks stand for any run of blanks.
const QStringList kMentions = {
    QStringLiteral("adjunto"),     QStringLiteral("adjunta"),     QStringLiteral("adjuntos"),
    QStringLiteral("adjuntas"),    QStringLiteral("adjunte"),     QStringLiteral("adjuntado"),
    QStringLiteral("adjuntada"),   QStringLiteral("adjuntados"),  QStringLiteral("adjuntamos"),
    QStringLiteral("adjuntar"),    QStringLiteral("anexo"),       QStringLiteral("anexos"),
    QStringLiteral("anexa"),       QStringLiteral("anexado"),     QStringLiteral("anexada"),
    QStringLiteral("te envio el archivo"),   QStringLiteral("te envio el documento"),
    QStringLiteral("te envio el fichero"),   QStringLiteral("os envio el archivo"),
    QStringLiteral("os envio el documento"), QStringLiteral("os envio el fichero"),
    QStringLiteral("le envio el archivo"),   QStringLiteral("le envio el documento"),
    QStringLiteral("le envio el fichero"),   QStringLiteral("les envio el archivo"),
    QStringLiteral("les envio el documento"), QStringLiteral("les envio el fichero"),
};

QString withoutAccents(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    // Form D splits "í" into "i" and a combining mark, and dropping the mark turns "envío" into
    // "envio", the spelling used in the list.
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain.append(c);
    }
    return plain.toCaseFolded();
}

const QRegularExpression& mentionPattern()
{
    static const QRegularExpression pattern = [] {
        QStringList alternatives;
        // Escaping puts a backslash before each blank, which is why the replacement looks for that
        // pair. "te envio" becomes "te\s+envio" and so also matches across a line break.
        for (QString mention : kMentions)
            alternatives << QRegularExpression::escape(mention).replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
        // The guards on both sides demand whole words. In "adjuntos" the alternative "adjunto"
        // fails at the "s", and the search goes on to the longer entry.
        return QRegularExpression(QStringLiteral("(?<![\\w])(?:%1)(?![\\w])").arg(alternatives.join(u'|')),
                                  QRegularExpression::UseUnicodePropertiesOption);
    }();
    return pattern;
}

// Addresses of the web and of mail: their words are names of places, not what the user says.
const QRegularExpression& addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("(?:[a-z][a-z0-9+.-]*://|www\\.|mailto:)\\S*|\\S+@\\S+"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}
} // namespace

bool speaksOfAttachment(const QString& text)
{
    QString said = text;
    // This must come before the search: in a link ending in "adjunto.pdf" the dot would count as
    // the end of a word.
    said.replace(addressPattern(), QStringLiteral(" "));
    return mentionPattern().match(withoutAccents(said)).hasMatch();
}

} // namespace velmora
