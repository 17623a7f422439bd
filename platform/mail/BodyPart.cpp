/*
 * Opens a file that a message will carry, judges its type by its content and builds the MIME part
 * with its headers. The constructor settles path, type and charset once. mimePart() reads the
 * location and the committed Content-ID at each call, so they must be set before it to appear. An
 * attachment gets its name written into raw headers, while a related part is inline and gets the
 * names that the HTML refers to it by.
 */
#include "platform/mail/BodyPart.h"

#include "platform/mail/AttachmentName.h"
#include "platform/mail/FieldNames.h"
#include "platform/mail/GMimeLibrary.h"
#include "platform/mail/MailError.h"
#include "platform/mail/UserText.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <gmime/gmime.h>

namespace velmora::mail {

namespace {
// The check given to Fields: Content-ID, in any letter case, is the one field a part takes. The
// value is not looked at.
void checkPartField(const QString& name, const QVariant&)
{
    if (name.compare(QLatin1String(field::kContentId), Qt::CaseInsensitive) != 0)
        throw MailError(QStringLiteral("El campo «%1» no se puede usar en una parte del mensaje.").arg(name));
}

QString localPath(const QString& location)
{
    const QUrl url(location);
    // A one-letter scheme is a drive letter, not a scheme.
    if (url.scheme().size() <= 1)
        return location;
    if (url.isLocalFile())
        return url.toLocalFile();
    throw MailError(QStringLiteral("No se puede incluir «%1» en el mensaje: solo se admiten archivos locales.").arg(location));
}
} // namespace

BodyPart::BodyPart(Kind kind, const QString& location)
    : kind_(kind)
    , path_(localPath(location))
    , fields_(checkPartField)
{
    ensureGMime();
    // Refused before the file is opened, so that the user reads that no file was given rather than
    // a system error.
    if (path_.isEmpty())
        throw MailError(QStringLiteral("No se ha indicado el archivo que se quiere incluir en el mensaje."));
    content_ = std::make_shared<const ContentFile>(path_);
    // The type comes from what the file holds, not from its name.
    mimeType_ = QMimeDatabase().mimeTypeForData(content_->firstBytes()).name();
    // Related parts declare no charset, and finding one may mean reading the file to its end.
    if (kind == Kind::Attachment && mimeType_.startsWith(QLatin1String("text/")))
        charset_ = content_->textCharset();
}

QString BodyPart::fileName() const
{
    return withoutLineBreaks(QFileInfo(path_).fileName());
}

QString BodyPart::contentId() const
{
    QString id = withoutLineBreaks(fields_.committed(QLatin1String(field::kContentId)).toString()).trimmed();
    // GMime puts its own angle brackets around the identifier, so "<pic1>" is kept as "pic1".
    if (id.startsWith(QLatin1Char('<')) && id.endsWith(QLatin1Char('>')))
        id = id.mid(1, id.size() - 2);
    return id;
}

GObjectPtr<GMimeObject> BodyPart::mimePart() const
{
    const QByteArray type = mimeType_.toUtf8();
    // "image/png" has its slash at 5 and splits into "image" and "png".
    const int slash = type.indexOf('/');
    GMimePart* part = g_mime_part_new_with_type(type.left(slash).constData(), type.mid(slash + 1).constData());
    GObjectPtr<GMimeObject> object(GMIME_OBJECT(part));

    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);

    if (kind_ == Kind::Attachment) {
        // GMime keeps one parameter of a name and would write a look-alike of an encoded word
        // as it is: the name's parameters are written here.
        g_mime_object_set_disposition(object.get(), GMIME_DISPOSITION_ATTACHMENT);
        if (!charset_.isEmpty())
            g_mime_object_set_content_type_parameter(object.get(), "charset", charset_.constData());
        // Both headers exist by now, from the type given at creation and the disposition set
        // above. The charset is in as well, so the Content-Type text reused below carries it.
        GMimeHeaderList* headers = g_mime_object_get_header_list(object.get());
        const QString name = fileName();
        g_mime_header_set_raw_value(g_mime_header_list_get_header(headers, "Content-Disposition"),
                                    attachmentDisposition(name).constData());
        GMimeHeader* contentType = g_mime_header_list_get_header(headers, "Content-Type");
        const QByteArray type = QByteArray(g_mime_header_get_raw_value(contentType)).trimmed();
        // The trimmed value goes on in a folded line: "text/plain" becomes " text/plain;", a line
        // feed, a blank and the name parameter.
        g_mime_header_set_raw_value(contentType, (' ' + type + ";\n " + attachmentNameParameter(name) + '\n').constData());
        return object;
    }

    g_mime_object_set_disposition(object.get(), GMIME_DISPOSITION_INLINE);
    // A line break in the name would break the header, so it is taken out first.
    const QByteArray location = withoutLineBreaks(contentLocation_).toUtf8();
    if (!location.isEmpty())
        g_mime_object_set_header(object.get(), "Content-Location", location.constData(), "UTF-8");
    const QByteArray id = contentId().toUtf8();
    if (!id.isEmpty())
        g_mime_object_set_content_id(object.get(), id.constData());
    return object;
}

} // namespace velmora::mail
