#include "platform/mail/HtmlBody.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace velmora::mail {

namespace {
// A picture stands in the text for its "alt" text, or for nothing: the text document would put
// an object character there, which readers show as a box.
QString picturesAsAltText(const QString& html)
{
    static const QRegularExpression picture(QStringLiteral("<img\\b(?:[^>\"']|\"[^\"]*\"|'[^']*')*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression alt(QStringLiteral("\\salt\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+))"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype copied = 0;
    auto tags = picture.globalMatch(html);
    while (tags.hasNext()) {
        const auto tag = tags.next();
        result += QStringView(html).mid(copied, tag.capturedStart() - copied);
        const auto text = alt.match(tag.captured());
        if (text.hasMatch()) {
            // The value keeps its character references, which mean the same in text.
            QString value = text.captured(1) + text.captured(2) + text.captured(3);
            result += value.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
        }
        copied = tag.capturedEnd();
    }
    result += QStringView(html).mid(copied);
    return result;
}
} // namespace

QString plainTextFromHtml(const QString& html)
{
    QTextDocument document;
    document.setHtml(picturesAsAltText(html));
    QString text = document.toPlainText();
    // Whatever object is left (a form control, a picture the markup hid from the search).
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

QString withUtf8Charset(const QString& html)
{
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression charset(QStringLiteral("(charset\\s*=\\s*[\"']?)[^\"'\\s;>/]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype copied = 0;
    bool declared = false;
    auto tags = meta.globalMatch(html);
    while (tags.hasNext()) {
        const auto tag = tags.next();
        QString rewritten = tag.captured();
        if (!charset.match(rewritten).hasMatch())
            continue;
        rewritten.replace(charset, QStringLiteral("\\1utf-8"));
        result += QStringView(html).mid(copied, tag.capturedStart() - copied);
        result += rewritten;
        copied = tag.capturedEnd();
        declared = true;
    }
    result += QStringView(html).mid(copied);
    if (declared)
        return result;

    static const QRegularExpression head(QStringLiteral("<head\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const auto opening = head.match(result);
    if (opening.hasMatch())
        result.insert(opening.capturedEnd(), QStringLiteral("<meta charset=\"utf-8\">"));
    return result;
}

} // namespace velmora::mail
