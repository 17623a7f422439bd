#include "platform/mail/HtmlBody.h"

#include <QRegularExpression>
#include <optional>

namespace velmora::mail {

namespace {
// The markup with each match of `tag` put back as `rewrite` gives it; a match it gives no text
// for stays as it was.
template <typename Rewrite>
QString rewriteTags(const QString& html, const QRegularExpression& tag, Rewrite rewrite)
{
    QString result;
    qsizetype copied = 0;
    auto tags = tag.globalMatch(html);
    while (tags.hasNext()) {
        const auto match = tags.next();
        std::optional<QString> rewritten = rewrite(match.captured());
        if (!rewritten)
            continue;
        result += QStringView(html).mid(copied, match.capturedStart() - copied);
        result += *rewritten;
        copied = match.capturedEnd();
    }
    result += QStringView(html).mid(copied);
    return result;
}
} // namespace

QString withUtf8Charset(const QString& html)
{
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression charset(QStringLiteral("(charset\\s*=\\s*[\"']?)[^\"'\\s;>/]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    bool declared = false;
    QString result = rewriteTags(html, meta, [&](QString tag) -> std::optional<QString> {
        if (!charset.match(tag).hasMatch())
            return std::nullopt;
        declared = true;
        return tag.replace(charset, QStringLiteral("\\1utf-8"));
    });
    if (declared)
        return result;

    static const QRegularExpression head(QStringLiteral("<head\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    const auto opening = head.match(result);
    if (opening.hasMatch())
        result.insert(opening.capturedEnd(), QStringLiteral("<meta charset=\"utf-8\">"));
    return result;
}
} // namespace velmora::mail
