#include "platform/mail/OutgoingMessage.h"

#include "platform/mail/BodyMarkup.h"
#include "platform/mail/FieldNames.h"
#include "platform/mail/MailError.h"
#include "platform/mail/UserText.h"
#include "platform/shell/FileUrlName.h"
#include "platform/shell/PathIsUrl.h"
#include "platform/shell/PictureContent.h"

#include <QDir>

namespace velmora::mail {

namespace {

const QString kBackgroundName = QStringLiteral("BackGround");
const QString kLocalPrefix = QStringLiteral("file:///");

// Reference names and Content-IDs go into headers and "cid:" URLs. A character outside ASCII
// letters, digits, ".", "-" and "_" would need an encoding there on which mail readers do not
// agree (a "%" or "#" changes the URL, an accent makes an 8-bit header), so it becomes "_".
QString withPlainCharacters(QString text)
{
    for (QChar& c : text) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
            || c == u'.' || c == u'-' || c == u'_';
        if (!plain)
            c = u'_';
    }
    return text;
}

QString referenceName(const QString& stem, int index)
{
    return withPlainCharacters(withoutLineBreaks(stem)) + QString::number(index);
}

// A Content-ID is a message id (RFC 2392): the reference name, unique in the message, at the
// sender's domain.
QString contentIdOf(const QString& name, const QString& sender)
{
    const qsizetype at = sender.lastIndexOf(u'@');
    const QString domain = at < 0 ? QString() : withPlainCharacters(withoutLineBreaks(sender.mid(at + 1)).trimmed());
    return name + u'@' + (domain.isEmpty() ? QStringLiteral("localhost") : domain);
}

std::optional<QString> stemOf(const QString& source)
{
    try {
        return FileNameFromURL(source);
    } catch (const FileNameError& error) {
        throw MailError(error.description());
    }
}

// Gives the "cid:" URL that refers to the part.
QString addRelatedPart(Message& message, const QString& location, const QString& name)
{
    BodyPart& part = message.AddRelatedBodyPart(location, name, field::kReferenceTypeLocation);
    // Markup pasted or written by hand may point anywhere; only a picture leaves with the message,
    // judged by the bytes of the file as opened for sending.
    const QString file = localFileOf(location);
    if (!holdsPicture(part.content()->firstBytes()))
        throw MailError(QStringLiteral("No se ha enviado el mensaje: «%1» no es una imagen, y en el cuerpo del mensaje "
                                       "solo se pueden incluir imágenes. Quítelo del mensaje y vuelva a enviarlo.")
                            .arg(QDir::toNativeSeparators(file)));
    const QString id = contentIdOf(name, message.from());
    part.fields().setItem(field::kContentId, id);
    part.fields().Update();
    return QStringLiteral("cid:") + id;
}

} // namespace

std::unique_ptr<Message> outgoingMessage(const ComposedMessage& composed, const QString& text,
                                         const Configuration& configuration, const QString& from)
{
    auto message = std::make_unique<Message>();
    message->setConfiguration(configuration);
    message->setFrom(from);
    message->setTo(composed.to);
    message->setCC(composed.cc);
    message->setBCC(composed.bcc);
    message->setSubject(composed.subject);

    const BodyMarkup body(composed.markup);
    const BodyReferences references = body.references();
    std::optional<QString> background;
    if (!references.background.isEmpty() && PathIsURLA(references.background) != 1) {
        background = addRelatedPart(*message, references.background, kBackgroundName);
    }
    // Pictures are numbered over all of them, embedded or not; the same file twice is embedded
    // twice, under two names.
    QMap<int, QString> sources;
    for (int i = 0; i < references.pictures.size(); ++i) {
        const QString& source = references.pictures[i];
        if (!source.startsWith(kLocalPrefix, Qt::CaseSensitive))
            continue;
        const std::optional<QString> stem = stemOf(source);
        if (!stem)
            continue;
        sources.insert(i, addRelatedPart(*message, source, referenceName(*stem, i)));
    }
    message->setHTMLBody(body.withReferences(background, sources));
    message->setTextBody(text);

    for (const AttachedFile& file : composed.attachments) {
        const BodyPart& part = message->AddAttachment(file.path);
        // The file the user chose is the one that goes: a name that leads to another file since it
        // was listed (a link pointed elsewhere) stops the send. An identity not known (a list
        // restored before it was measured) is not compared.
        const FileStamp& opened = part.content()->stamp();
        if (!(file.identity == FileIdentity{}) && (opened.device != file.identity.device || opened.inode != file.identity.inode))
            throw MailError(QStringLiteral("No se ha enviado el mensaje: «%1» ya no es el archivo que se adjuntó. "
                                           "Quítelo de los adjuntos y vuelva a adjuntarlo.")
                                .arg(QDir::toNativeSeparators(file.path)));
    }

    Fields& fields = message->fields();
    fields.setItem(field::kPriority, composed.priority - 1);
    fields.setItem(field::kXPriority, composed.priority - 1);
    fields.setItem(field::kImportance, composed.priority);
    if (composed.receipt) {
        fields.setItem(field::kDispositionNotificationTo, message->from());
        fields.setItem(field::kReturnReceiptTo, message->from());
    }
    fields.Update();
    return message;
}

} // namespace velmora::mail
