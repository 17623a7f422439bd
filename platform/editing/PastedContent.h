#pragma once

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <memory>

class QMimeData;
class QTemporaryDir;

namespace velmora {

class HtmlDocument;

// What a paste or a drop brings into the document, taken from its data at once (the data goes
// with the event): markup, a picture as image data, picture files, or text.
struct Transfer {
    QString html;
    QByteArray picture;       // the bytes of one picture, as they came
    QString pictureSuffix;    // "png", "jpg", ...
    QStringList pictureFiles; // local files whose content is a picture
    QString text;

    static Transfer from(const QMimeData& data);
    bool isEmpty() const { return html.isEmpty() && picture.isEmpty() && pictureFiles.isEmpty() && text.isEmpty(); }
};

// Inserts what the user pastes or drops from outside the document. Markup is cleaned first (no
// local files but the pictures already in the document, no frames); a picture that comes as
// image data is kept in a file of this run, so that it is embedded at the next send like a
// picture chosen from a file; a picture file is inserted as a picture of that file; other files
// are not inserted.
class PastedContent : public QObject {
    Q_OBJECT
public:
    explicit PastedContent(HtmlDocument* document, QObject* parent = nullptr);
    ~PastedContent() override;

    // What the clipboard holds, at the selection.
    void paste(const QStringList& ownPictures);
    // What was dropped, at pos in the view.
    void drop(const QMimeData& data, const QPoint& pos);

Q_SIGNALS:
    // The document has taken the insertion (or refused it).
    void inserted();

private:
    void insert(const Transfer& transfer, const QStringList& ownPictures);
    QString storePicture(const QByteArray& bytes, const QString& suffix);

    HtmlDocument* m_document;
    std::unique_ptr<QTemporaryDir> m_pictures;
    int m_stored = 0;
};

} // namespace velmora
