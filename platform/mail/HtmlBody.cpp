#include "platform/mail/HtmlBody.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace velmora::mail {

QString plainTextFromHtml(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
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
