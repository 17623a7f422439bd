/*
 * Turns clipboard or drop data into one insertion into the document. Transfer::from() copies what
 * is usable out of the data; insert() then checks its size and tries cleaned markup, picture
 * files, picture data and plain text in that order. Picture data goes through storePicture()
 * first, because the document refers to pictures by file address. The document answers later
 * through callbacks, so these hold a guarded pointer to the object, and the end of an insertion is
 * told by inserted().
 */
#include "platform/editing/PastedContent.h"

#include "platform/editing/HtmlDocument.h"
#include "platform/editing/PastedHtml.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/profile/PrivateFileReplacement.h"
#include "platform/shell/PictureContent.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QWidget>

#include <string>

namespace velmora {

namespace {

// Image data in the formats pictures are embedded in, with the suffix of their file.
const std::pair<const char*, const char*> kPictureFormats[] = {
    {"image/png", "png"}, {"image/jpeg", "jpg"}, {"image/gif", "gif"}, {"image/bmp", "bmp"}, {"image/webp", "webp"},
};

const QString kTooLarge = QStringLiteral(
    "No se ha pegado el contenido: es demasiado grande (más de 4 MB o de 20.000 elementos) o está anidado demasiado "
    "hondo para el editor.");

QString pictureElement(const QString& file)
{
    return QStringLiteral("<img src=\"%1\">").arg(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded).toHtmlEscaped());
}

} // namespace

Transfer Transfer::from(const QMimeData& data)
{
    Transfer transfer;
    if (data.hasHtml())
        transfer.html = data.html();
    // The first format present wins, and its bytes are taken as they are, so a JPEG is not encoded
    // again and an animated GIF keeps its frames.
    for (const auto& [format, suffix] : kPictureFormats) {
        if (data.hasFormat(QLatin1String(format))) {
            transfer.picture = data.data(QLatin1String(format));
            transfer.pictureSuffix = QLatin1String(suffix);
            break;
        }
    }
    // Reached when none of the formats above gave any bytes, for instance with a bitmap that
    // exists only as an image object; it is encoded as PNG and the suffix set to match.
    if (transfer.picture.isEmpty() && data.hasImage()) {
        QBuffer buffer(&transfer.picture);
        buffer.open(QIODevice::WriteOnly);
        qvariant_cast<QImage>(data.imageData()).save(&buffer, "PNG");
        transfer.pictureSuffix = QStringLiteral("png");
    }
    // Files that come with markup are what the markup named, not what the user chose.
    for (const QUrl& url : data.hasHtml() ? QList<QUrl>() : data.urls()) {
        if (url.isLocalFile() && holdsPicture(url.toLocalFile()))
            transfer.pictureFiles << url.toLocalFile();
    }
    // Files are never inserted as their names.
    if (!data.hasUrls())
        transfer.text = data.text();
    return transfer;
}

PastedContent::PastedContent(HtmlDocument* document, QObject* parent)
    : QObject(parent)
    , m_document(document)
{
}

// Defined here because the header only declares QTemporaryDir, and the unique_ptr needs the
// complete type to delete it. Deleting it removes the run's folder with the pictures in it, so
// those files last no longer than this object.
PastedContent::~PastedContent() = default;

void PastedContent::paste(const QStringList& ownPictures, bool fromSelection)
{
    // Where the system has no primary selection, a middle click pastes nothing.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(fromSelection ? QClipboard::Selection : QClipboard::Clipboard);
    // Without data an empty transfer still goes through insert(), so that inserted() is emitted
    // for this paste too.
    insert(data ? Transfer::from(*data) : Transfer(), ownPictures);
}

void PastedContent::drop(const QMimeData& data, const QPoint& pos)
{
    // Must come before the insertion, which goes to the selection. Calls to the document run in
    // the order they are made, so the caret is in place by the time ownPictures() answers.
    m_document->placeCaret(pos);
    QPointer<PastedContent> self(this);
    m_document->ownPictures([self, transfer = Transfer::from(data)](const QStringList& own) {
        if (self)
            self->insert(transfer, own);
    });
}

void PastedContent::insert(const Transfer& transfer, const QStringList& ownPictures)
{
    const std::string html = transfer.html.toStdString();
    // Checked before any cleaning, since cleanPastedHtml() returns nothing for markup out of
    // bounds and the refusal would pass without a message. Plain text has only the size limit.
    if (!isWithinPasteBounds(html) || transfer.text.size() > qsizetype(kMaxPastedBytes)) {
        messageBox(qobject_cast<QWidget*>(parent()), kTooLarge, kMbOk | kMbIconWarning);
        Q_EMIT inserted();
        return;
    }
    QString markup;
    if (!transfer.html.isEmpty()) {
        // Capturing the list by reference is enough, as the predicate is used only while the
        // markup is being cleaned, within this call.
        markup = QString::fromStdString(cleanPastedHtml(html, [&ownPictures](const std::string& source) {
            return ownPictures.contains(QString::fromStdString(source));
        }));
    }
    // Markup that kept nothing (a picture of a local file, say) gives way to the picture itself.
    if (markup.trimmed().isEmpty()) {
        // Blank remains of the markup are emptied, because the tests further down use isEmpty()
        // and would take a few spaces for something to insert.
        markup.clear();
        for (const QString& file : transfer.pictureFiles)
            markup += pictureElement(file);
    }
    // Picture data is stored only when nothing else gave markup, so no file is written for a
    // picture that will not be used.
    if (markup.isEmpty() && !transfer.picture.isEmpty()) {
        const QString file = storePicture(transfer.picture, transfer.pictureSuffix);
        if (!file.isEmpty())
            markup = pictureElement(file);
    }
    QPointer<PastedContent> self(this);
    const auto done = [self](bool) {
        if (self)
            Q_EMIT self->inserted();
    };
    // Text is inserted only when it came alone. If markup was cleaned down to nothing or a picture
    // could not be stored, the text beside it is not used instead; the last branch then emits the
    // signal directly, as no callback will.
    if (!markup.isEmpty())
        m_document->pasteHtml(markup, done);
    else if (!transfer.text.isEmpty() && transfer.html.isEmpty() && transfer.picture.isEmpty())
        m_document->insertText(transfer.text, done);
    else
        Q_EMIT inserted();
}

QString PastedContent::storePicture(const QByteArray& bytes, const QString& suffix)
{
    QString folder = m_pictureFolder;
    if (folder.isEmpty()) {
        // Made at the first picture that needs it and reused afterwards. If it could not be
        // created, the folder stays empty and the picture is given up.
        if (!m_runFolder)
            m_runFolder = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("velmora-imagenes-XXXXXX")));
        folder = m_runFolder->isValid() ? m_runFolder->path() : QString();
    } else if (makePrivateFolder(folder)) {
        // A result that tests true counts as failure here, and the picture is then not stored
        // rather than put in another folder.
        folder.clear();
    }
    if (folder.isEmpty())
        return QString();
    // A new file of the user's alone, under a name no other file had.
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("imagen-XXXXXX.") + suffix));
    // Otherwise the file would be deleted when this local object goes out of scope, while the
    // document still points to it.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString path = file.fileName();
    // Writing is buffered, so a full disk may show only in flush(). With automatic removal off, a
    // partial file has to be removed by hand.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return QString();
    }
    file.close();
    // The format name was only the source's claim about the bytes; a file that fails this check is
    // deleted and yields no path, so insert() builds no element for it.
    if (!holdsPicture(path)) {
        QFile::remove(path);
        return QString();
    }
    return path;
}

} // namespace velmora
