/*
 * Both functions judge and parse addresses through webAddress(), so a URL that webPictures() lists
 * is equal to the key that withLocalCopies() looks up in the copies.
 */
#include "platform/mail/WebPictures.h"

namespace velmora::mail {

namespace {

// Gives nothing for a relative path or for schemes such as file, data and cid. Blanks around the
// address do not count.
std::optional<QUrl> webAddress(const QString& source)
{
    const QUrl url(source.trimmed());
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        return url;
    return std::nullopt;
}

} // namespace

QList<QUrl> webPictures(const BodyReferences& references)
{
    QList<QUrl> urls;
    const auto add = [&urls](const QString& source) {
        const std::optional<QUrl> url = webAddress(source);
        if (url && !urls.contains(*url))
            urls.append(*url);
    };
    add(references.background);
    for (const QString& source : references.pictures)
        add(source);
    return urls;
}

QString withLocalCopies(const QString& markup, const QHash<QUrl, QString>& copies)
{
    const BodyMarkup body(markup);
    const BodyReferences references = body.references();
    const auto copyOf = [&copies](const QString& source) -> std::optional<QString> {
        const std::optional<QUrl> url = webAddress(source);
        if (!url || !copies.contains(*url))
            return std::nullopt;
        return copies.value(*url);
    };
    std::optional<QString> background = copyOf(references.background);
    // Keyed by position in references.pictures, not by address, so a picture used twice gets its
    // copy in both places. The positions hold because the references come from this same body.
    QMap<int, QString> pictures;
    for (int i = 0; i < references.pictures.size(); ++i) {
        if (const std::optional<QString> file = copyOf(references.pictures[i]))
            pictures.insert(i, QUrl::fromLocalFile(*file).toString(QUrl::FullyEncoded));
    }
    return body.withReferences(background, pictures);
}

} // namespace velmora::mail
