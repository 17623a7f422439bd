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
// local files but the pictures already in the document, no frames), and is the whole insertion:
// the files it may come with are never put in its place. A picture that comes as image data is
// kept in a file of the picture folder, so that it is embedded at the next send like a picture
// chosen from a file; a picture file given alone is inserted as a picture of that file; other
// files are not inserted. What is too large or too deeply nested to insert without freezing the
// editor is refused with a message.
class PastedContent : public QObject {
    Q_OBJECT
public:
    explicit PastedContent(HtmlDocument* document, QObject* parent = nullptr);
    ~PastedContent() override;

    // What the clipboard holds (or, fromSelection, the primary selection), at the selection.
    void paste(const QStringList& ownPictures, bool fromSelection);
    // What was dropped, at pos in the view.
    void drop(const QMimeData& data, const QPoint& pos);

    // Where pictures pasted as image data are kept: a folder of the user's alone, made when the
    // first one comes. Until one is given, a folder of this run.
    void setPictureFolder(const QString& folder) { m_pictureFolder = folder; }

Q_SIGNALS:
    // The document has taken the insertion (or refused it).
    void inserted();

private:
    void insert(const Transfer& transfer, const QStringList& ownPictures);
    QString storePicture(const QByteArray& bytes, const QString& suffix);

    HtmlDocument* m_document;
    QString m_pictureFolder;
    std::unique_ptr<QTemporaryDir> m_runFolder;
};

} // namespace velmora
