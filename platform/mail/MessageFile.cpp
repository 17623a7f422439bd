/*
 * Takes a stored e-mail apart into an editable message plus files on disk. The message is parsed
 * whole in memory, then a walk over its MIME tree picks the HTML body, writes attachments out at
 * once and sets aside parts that carry a Content-ID or Content-Location. Only after the walk are
 * the HTML's references resolved, since a part may come before or after the HTML that names it.
 * The files land in a temporary folder that deletes itself unless the very last step keeps it, so
 * an exception on the way removes them.
 */
#include "platform/mail/MessageFile.h"

#include "platform/mail/GMimeLibrary.h"
#include "platform/mail/GObjectPtr.h"
#include "platform/mail/MailError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>

#include <gmime/gmime.h>

#include <fcntl.h>
#include <unistd.h>

namespace velmora::mail {

namespace {
// Past this, a file is not a message anyone composed (and would be read whole into memory).
constexpr qint64 kLargestMessage = 512LL * 1024 * 1024;

// Builds the error without throwing it; callers write `throw unreadable(...)`. `why` is a
// lower-case clause without a final stop, because the sentence around it supplies both colon and
// stop.
MailError unreadable(const QString& path, const QString& why)
{
    // Both values go through one arg() call: with two chained calls, a path containing "%2" would
    // be taken for the second placeholder.
    return MailError(QStringLiteral("No se puede abrir «%1»: %2.").arg(QDir::toNativeSeparators(path), why));
}

// Lower-cased so that callers can compare types with a plain ==. GMime hands over ownership of the
// string, hence the g_free after copying.
QString typeOf(GMimeObject* object)
{
    char* type = g_mime_content_type_get_mime_type(g_mime_object_get_content_type(object));
    const QString name = QString::fromUtf8(type).toLower();
    g_free(type);
    return name;
}

// Content-ID is written in angle brackets but cid: addresses are not: "<p1@host>" becomes
// "p1@host", ready to compare. A missing header (null) gives an empty string.
QString bareId(const char* header)
{
    QString id = QString::fromUtf8(header).trimmed();
    if (id.startsWith(u'<') && id.endsWith(u'>'))
        id = id.mid(1, id.size() - 2);
    return id;
}

// Writing the wrapper to a stream undoes the transfer encoding, such as base64. A part without
// content gives an empty array.
QByteArray decodedContent(GMimePart* part)
{
    GMimeDataWrapper* wrapper = g_mime_part_get_content(part);
    if (!wrapper)
        return {};
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(wrapper, stream.get());
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(stream.get()));
    // Copies the bytes: the array belongs to the memory stream, which is released on return.
    return QByteArray(reinterpret_cast<const char*>(bytes->data), qsizetype(bytes->len));
}

QString addresses(GMimeMessage* message, GMimeAddressType type)
{
    InternetAddressList* list = g_mime_message_get_addresses(message, type);
    if (!list || internet_address_list_length(list) == 0)
        return {};
    // FALSE asks for readable names instead of the encoded words used in a header. The list stays
    // the message's own; only the text is ours to free.
    char* text = internet_address_list_to_string(list, nullptr, FALSE);
    const QString shown = QString::fromUtf8(text);
    g_free(text);
    return shown;
}

QString header(GMimeMessage* message, const char* name)
{
    return QString::fromUtf8(g_mime_object_get_header(GMIME_OBJECT(message), name)).trimmed();
}

// Returns 2 for high, 1 for normal, 0 for low. An X-Priority that is present decides alone;
// Importance and Priority are consulted only without it.
int priorityOf(GMimeMessage* message)
{
    const QString xPriority = header(message, "X-Priority");
    if (!xPriority.isEmpty()) {
        // Only the first character counts, as the header often carries a remark: "1 (Highest)"
        // gives 1 and so returns 2. Text that is no number gives 0 and ends as normal.
        const int level = xPriority.left(1).toInt();
        if (level == 1 || level == 2)
            return 2;
        if (level == 4 || level == 5)
            return 0;
        return 1;
    }
    const QString importance = header(message, "Importance").toLower();
    const QString priority = header(message, "Priority").toLower();
    if (importance == QLatin1String("high") || priority == QLatin1String("urgent"))
        return 2;
    if (importance == QLatin1String("low") || priority == QLatin1String("non-urgent"))
        return 0;
    return 1;
}

// A name from the message is only a name: no folder, no hidden file, no control character.
QString safeFileName(const QString& given, const QString& fallback)
{
    // Cuts at both kinds of slash, since the sender may have used another system:
    // "C:\fotos\sol.gif" gives "sol.gif". A name ending in a slash comes out empty and takes the
    // fallback.
    QString name = given.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    name.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    name = name.trimmed();
    if (name.isEmpty())
        name = fallback;
    // Linux allows 255 bytes in a name.
    while (name.toUtf8().size() > 200)
        name.remove(name.size() / 2, 1);
    // Shortening takes characters from the middle, so the extension at the end survives. The limit
    // is measured in UTF-8 bytes, not characters.
    return name;
}

// The parts of a message: the HTML body, the pictures it refers to, everything else attached.
class Contents {
public:
    explicit Contents(QString folder) : folder_(std::move(folder)) {}

    // Visits the tree depth first. `inAlternative` tells whether the direct parent is
    // multipart/alternative; it is not inherited by deeper levels. Throws MailError when a file
    // cannot be written.
    void walk(GMimeObject* object, bool inAlternative)
    {
        // A forwarded message is attached whole and not descended into, so its HTML cannot be
        // taken for this message's body.
        if (GMIME_IS_MESSAGE_PART(object)) {
            attach(object, QStringLiteral("mensaje.eml"));
            return;
        }
        if (GMIME_IS_MULTIPART(object)) {
            GMimeMultipart* multipart = GMIME_MULTIPART(object);
            const bool alternative = typeOf(object) == QLatin1String("multipart/alternative");
            for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
                walk(g_mime_multipart_get_part(multipart, i), alternative);
            return;
        }
        if (!GMIME_IS_PART(object))
            return;
        const QString type = typeOf(object);
        const char* disposition = g_mime_object_get_disposition(object);
        const bool attachment = disposition && g_ascii_strcasecmp(disposition, "attachment") == 0;
        // The first HTML part not marked as an attachment becomes the body; later ones fall
        // through and are treated like other parts. isNull, not isEmpty, is the test: an empty
        // HTML part still counts as found, which is why a null text is replaced by "".
        if (type == QLatin1String("text/html") && !attachment && html_.isNull()) {
            char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(object));
            html_ = QString::fromUtf8(text ? text : "");
            g_free(text);
            return;
        }
        // A text/plain part outside an alternative is not a duplicate of the HTML, so it goes on
        // to be kept as a file.
        if (type == QLatin1String("text/plain") && !attachment && inAlternative)
            return;   // the text rendering of the HTML

        const QString id = bareId(g_mime_object_get_header(object, "Content-ID"));
        const QString location = QString::fromUtf8(g_mime_object_get_header(object, "Content-Location")).trimmed();
        // Nothing is written yet: whether this is a picture of the body or an attachment depends
        // on the HTML referring to it, which finishHtml finds out.
        if (!attachment && (!id.isEmpty() || !location.isEmpty())) {
            related_.append({object, id, location, false, {}});
            return;
        }
        attach(object, QStringLiteral("adjunto"));
    }

    // The HTML with its references to parts turned into the files' addresses; parts it does not
    // refer to become attachments.
    QString finishHtml(QStringList& attachments)
    {
        // Group 1 is the attribute with its equals sign, group 2 the opening quote or nothing,
        // group 3 the target; \2 demands the same quote at the end.
        static const QRegularExpression reference(
            QStringLiteral(R"(((?:src|background)\s*=\s*)(["']?)([^"'\s>]+)\2)"), QRegularExpression::CaseInsensitiveOption);
        QHash<QString, QString> files;  // reference → file URL
        QString result;
        qsizetype last = 0;
        for (auto match = reference.globalMatch(html_); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            const QString target = found.captured(3);
            // An empty result means no part matches, as with a picture on the web. `last` then
            // stays put, so the original text is copied unchanged with the next piece.
            const QString url = fileFor(target, files);
            if (url.isEmpty())
                continue;
            // The page's background is a file's path, as the background dialog gives it; pictures
            // are file URLs, as inserting a picture gives them.
            const bool background = found.captured(1).startsWith(QLatin1String("background"), Qt::CaseInsensitive);
            const QString reference = background ? QUrl(url).toLocalFile() : url;
            result += html_.mid(last, found.capturedStart() - last) + found.captured(1) + u'"' + reference.toHtmlEscaped() + u'"';
            last = found.capturedEnd();
        }
        result += html_.mid(last);
        for (const Related& part : std::as_const(related_)) {
            if (!part.used)
                attachments << write(part.object, pictureName(part));
        }
        // Files written during the walk come first, then the parts the HTML never used.
        attachments = attached_ + attachments;
        return result;
    }

    bool hasHtml() const { return !html_.isNull(); }

private:
    struct Related {
        // Borrowed from the parsed message, which must outlive this object. walk stores only
        // objects that passed GMIME_IS_PART, so the later GMIME_PART casts hold.
        GMimeObject* object;
        QString id;
        QString location;
        bool used = false;
        QString file;
    };

    // Gives the file URL for a reference, writing the part at its first use. `files` remembers
    // targets already resolved, and part.file stops a part reached both by cid: and by location
    // from being written twice.
    QString fileFor(const QString& target, QHash<QString, QString>& files)
    {
        if (files.contains(target))
            return files.value(target);
        const bool cid = target.startsWith(QLatin1String("cid:"), Qt::CaseInsensitive);
        // A cid: address is percent-encoded, the header is not: "cid:p1%40host" must match the id
        // "p1@host".
        const QString wanted = cid ? QUrl::fromPercentEncoding(target.mid(4).toUtf8()) : target;
        for (Related& part : related_) {
            if ((cid && part.id.compare(wanted, Qt::CaseInsensitive) == 0) || (!cid && !part.location.isEmpty() && part.location == wanted)) {
                if (part.file.isEmpty())
                    part.file = write(part.object, pictureName(part));
                part.used = true;
                files.insert(target, QUrl::fromLocalFile(part.file).toString());
                return files.value(target);
            }
        }
        return {};
    }

    void attach(GMimeObject* object, const QString& fallback) { attached_ << write(object, fallback); }

    // A picture's own name when it has one; else the name it is referred to by, less the number
    // a composer adds to tell two of the same apart ("sol.gif0", "sol.gif.1@host" → "sol.gif"),
    // with the extension of its type so that it shows as what it is.
    static QString pictureName(const Related& part)
    {
        const QString given = QString::fromUtf8(g_mime_part_get_filename(GMIME_PART(part.object)));
        if (!given.isEmpty())
            return given;
        QString name = !part.location.isEmpty() ? part.location : part.id.section(u'@', 0, 0);
        static const QRegularExpression numbered(QStringLiteral("^(.+\\.(?:gif|jpe?g|png|bmp|webp))\\.?\\d+$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch match = numbered.match(name);
        if (match.hasMatch())
            return match.captured(1);
        const QString type = typeOf(part.object);
        // "image/x-png" gives ".png". Other types give an empty extension, which endsWith always
        // finds, so the name stays as it is.
        const QString extension = type.startsWith(QLatin1String("image/")) ? u'.' + type.mid(6).remove(QStringLiteral("x-")) : QString();
        if (name.isEmpty())
            name = QStringLiteral("imagen");
        return name.endsWith(extension, Qt::CaseInsensitive) ? name : name + extension;
    }

    // Writes one part to a new file and returns its path. `fallback` serves when the part has no
    // file name, or none is left after cleaning; an embedded message always uses it.
    QString write(GMimeObject* object, const QString& fallback)
    {
        QByteArray content;
        QString given;
        if (GMIME_IS_MESSAGE_PART(object)) {
            GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
            char* text = inner ? g_mime_object_to_string(GMIME_OBJECT(inner), nullptr) : nullptr;
            content = text ? QByteArray(text) : QByteArray();
            g_free(text);
        } else {
            content = decodedContent(GMIME_PART(object));
            given = QString::fromUtf8(g_mime_part_get_filename(GMIME_PART(object)));
        }
        const QString name = safeFileName(given, fallback);
        // One subfolder a name keeps every file's own name and keeps two of the same apart.
        const QString sub = folder_ + QStringLiteral("/") + QString::number(++count_);
        if (!QDir().mkdir(sub))
            throw MailError(QStringLiteral("No se pudo guardar «%1» del mensaje.").arg(name));
        const QString path = sub + u'/' + name;
        // O_EXCL insists on creating the file, so nothing existing is overwritten, and mode 0600
        // keeps it readable by its owner only.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        QFile file;
        if (fd < 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle) || file.write(content) != content.size()) {
            // Once QFile has opened the descriptor it closes it itself; only when that open failed
            // is closing it left to us.
            if (fd >= 0 && !file.isOpen())
                ::close(fd);
            throw MailError(QStringLiteral("No se pudo guardar «%1» del mensaje.").arg(name));
        }
        return path;
    }

    QString folder_;
    QString html_;
    QList<Related> related_;
    QStringList attached_;
    int count_ = 0;
};
} // namespace

ComposedMessage readMessageFile(const QString& path, const QString& folder)
{
    ensureGMime();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(path, QStringLiteral("no se pudo leer el archivo"));
    // Checked before readAll, which would bring the whole file into memory.
    if (file.size() > kLargestMessage)
        throw unreadable(path, QStringLiteral("es demasiado grande para ser un mensaje"));
    const QByteArray data = file.readAll();

    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(data.constData(), size_t(data.size())));
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    GMimeObject* body = message ? g_mime_message_get_mime_part(message.get()) : nullptr;
    // One non-blank header of the four is enough. The null checks must stay first, because
    // header() reads from the message.
    const bool looksLikeMessage = message && body
        && (header(message.get(), "From").size() || header(message.get(), "To").size()
            || header(message.get(), "Subject").size() || header(message.get(), "MIME-Version").size());
    if (!looksLikeMessage)
        throw unreadable(path, QStringLiteral("no es un mensaje de correo"));

    // An empty folder is refused because the template below would then begin with "/", placing the
    // files at the root of the file system.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw unreadable(path, QStringLiteral("no se pudo crear la carpeta para sus archivos"));
    QTemporaryDir parts(folder + QStringLiteral("/mensaje-XXXXXX"));
    if (!parts.isValid())
        throw unreadable(path, QStringLiteral("no se pudo crear la carpeta para sus archivos"));
    Contents contents(parts.path());
    contents.walk(body, false);
    if (!contents.hasHtml())
        throw unreadable(path, QStringLiteral("no tiene una parte HTML que se pueda editar"));

    ComposedMessage opened;
    opened.to = addresses(message.get(), GMIME_ADDRESS_TYPE_TO);
    opened.cc = addresses(message.get(), GMIME_ADDRESS_TYPE_CC);
    opened.bcc = addresses(message.get(), GMIME_ADDRESS_TYPE_BCC);
    opened.bccShown = !opened.bcc.isEmpty();
    opened.subject = QString::fromUtf8(g_mime_message_get_subject(message.get()));
    QStringList attachments;
    opened.markup = contents.finishHtml(attachments);
    for (const QString& file : std::as_const(attachments))
        opened.attachments.append(AttachedFile{file, {}, 0});
    opened.priority = priorityOf(message.get());
    opened.receipt = !header(message.get(), "Disposition-Notification-To").isEmpty();
    // Must remain after everything that can throw: until here, leaving the function deletes the
    // folder with all it holds. From now on the files belong to the caller.
    parts.setAutoRemove(false);
    return opened;
}

} // namespace velmora::mail
