#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace velmora::mail {

// What a body's markup refers to, as written in it (not resolved: "FILE:///" stays as it is):
// the BODY's background attribute, empty when it has none, and every picture's source, empty
// when it has none, in document order. The markup is read as the editing engine writes a
// document; pictures inside a template are no pictures of the document.
struct BodyReferences {
    QString background;
    QStringList pictures;
};

// A body's markup, parsed once for what it refers to and for writing other references into it.
class BodyMarkup {
public:
    explicit BodyMarkup(const QString& markup);
    ~BodyMarkup();
    BodyMarkup(const BodyMarkup&) = delete;
    BodyMarkup& operator=(const BodyMarkup&) = delete;

    BodyReferences references() const;
    // The markup with the BODY's background and the sources of the pictures numbered as in
    // references() replaced; everything else stays as it was, character for character.
    QString withReferences(const std::optional<QString>& background, const QMap<int, QString>& pictureSources) const;

private:
    class Parsed;
    std::unique_ptr<Parsed> m_parsed;
};

BodyReferences bodyReferences(const QString& markup);

} // namespace velmora::mail
