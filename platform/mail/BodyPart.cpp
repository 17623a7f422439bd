#include "platform/mail/BodyPart.h"

#include "platform/mail/FieldNames.h"
#include "platform/mail/GMimeLibrary.h"
#include "platform/mail/MailError.h"
#include "platform/mail/UserText.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <gmime/gmime.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::mail {

namespace {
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

QString systemReason(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("el archivo no existe");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para leerlo");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

int openContent(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw MailError(QStringLiteral("No se puede leer el archivo «%1»: %2.").arg(path, systemReason(error)));
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        throw MailError(QStringLiteral("No se puede leer el archivo «%1»: no es un archivo.").arg(path));
    }
    return fd;
}
} // namespace

BodyPart::BodyPart(Kind kind, const QString& location)
    : kind_(kind)
    , path_(localPath(location))
    , fields_(checkPartField)
{
    ensureGMime();
    if (path_.isEmpty())
        throw MailError(QStringLiteral("No se ha indicado el archivo que se quiere incluir en el mensaje."));
    fd_ = openContent(path_);
    // The type comes from what the file holds, not from its name.
    mimeType_ = QMimeDatabase().mimeTypeForFile(path_, QMimeDatabase::MatchContent).name();
}

BodyPart::~BodyPart()
{
    ::close(fd_);
}

QString BodyPart::fileName() const
{
    return withoutLineBreaks(QFileInfo(path_).fileName());
}

QString BodyPart::contentId() const
{
    QString id = withoutLineBreaks(fields_.committed(QLatin1String(field::kContentId)).toString()).trimmed();
    if (id.startsWith(QLatin1Char('<')) && id.endsWith(QLatin1Char('>')))
        id = id.mid(1, id.size() - 2);
    return id;
}

GObjectPtr<GMimeObject> BodyPart::mimePart() const
{
    const QByteArray type = mimeType_.toUtf8();
    const int slash = type.indexOf('/');
    GMimePart* part = g_mime_part_new_with_type(type.left(slash).constData(), type.mid(slash + 1).constData());
    GObjectPtr<GMimeObject> object(GMIME_OBJECT(part));

    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);

    if (kind_ == Kind::Attachment) {
        g_mime_part_set_filename(part, fileName().toUtf8().constData());
        // Names outside ASCII go out as RFC 2231 parameters in UTF-8, which every reader decodes.
        GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(object.get());
        if (GMimeParam* name = g_mime_param_list_get_parameter(g_mime_content_disposition_get_parameters(disposition), "filename"))
            g_mime_param_set_charset(name, "UTF-8");
        if (GMimeParam* name = g_mime_param_list_get_parameter(g_mime_content_type_get_parameters(g_mime_object_get_content_type(object.get())), "name"))
            g_mime_param_set_charset(name, "UTF-8");
        return object;
    }

    g_mime_object_set_disposition(object.get(), GMIME_DISPOSITION_INLINE);
    const QByteArray location = withoutLineBreaks(contentLocation_).toUtf8();
    if (!location.isEmpty())
        g_mime_object_set_header(object.get(), "Content-Location", location.constData(), "UTF-8");
    const QByteArray id = contentId().toUtf8();
    if (!id.isEmpty())
        g_mime_object_set_content_id(object.get(), id.constData());
    return object;
}

} // namespace velmora::mail
