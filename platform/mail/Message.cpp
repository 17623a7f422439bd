#include "platform/mail/Message.h"

#include "platform/mail/AddressList.h"
#include "platform/mail/FieldNames.h"
#include "platform/mail/GMimeLibrary.h"
#include "platform/mail/HtmlBody.h"
#include "platform/mail/MailError.h"
#include "platform/mail/MimeWriter.h"
#include "platform/mail/SmtpTransport.h"
#include "platform/mail/TextBody.h"
#include "platform/mail/UserText.h"

#include <QFile>

#include <gmime/gmime.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <tuple>
#include <unistd.h>

namespace velmora::mail {

namespace {
bool isOneOf(const QVariant& value, std::initializer_list<int> allowed)
{
    // Text such as "1" converts and passes; an unset value or a word leaves ok false and is
    // refused.
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok && std::find(allowed.begin(), allowed.end(), number) != allowed.end();
}

bool isField(const QString& name, const char* field)
{
    return name.compare(QLatin1String(field), Qt::CaseInsensitive) == 0;
}

// Runs for each pending field on Fields::Update. The ranges matter beyond the error text: build
// uses the committed values as array indexes without checking them again.
void checkMessageField(const QString& name, const QVariant& value)
{
    if (isField(name, field::kPriority) || isField(name, field::kXPriority)) {
        if (!isOneOf(value, {-1, 0, 1}))
            throw MailError(QStringLiteral("La prioridad «%1» no es válida: debe ser -1, 0 o 1.").arg(value.toString()));
        return;
    }
    if (isField(name, field::kImportance)) {
        if (!isOneOf(value, {0, 1, 2}))
            throw MailError(QStringLiteral("La importancia «%1» no es válida: debe ser 0, 1 o 2.").arg(value.toString()));
        return;
    }
    // The address is not checked here: build parses it, so a bad one is reported on sending or
    // writing, not on Update.
    if (isField(name, field::kDispositionNotificationTo) || isField(name, field::kReturnReceiptTo))
        return;
    throw MailError(QStringLiteral("El campo «%1» no se puede usar en el mensaje.").arg(name));
}

void addMailboxes(GMimeMessage* message, GMimeAddressType type, const QList<Mailbox>& mailboxes)
{
    // The list belongs to the message. internet_address_list_add takes its own reference, so the
    // one held by address can be dropped at the end of each turn.
    InternetAddressList* list = g_mime_message_get_addresses(message, type);
    for (const Mailbox& mailbox : mailboxes) {
        GObjectPtr<InternetAddress> address(
            internet_address_mailbox_new(mailbox.name.toUtf8().constData(), mailbox.address.toUtf8().constData()));
        internet_address_set_charset(address.get(), "UTF-8");
        internet_address_list_add(list, address.get());
    }
}

// Text parts are built from a UTF-8 data wrapper: setting their text directly would fall back
// to ISO-8859-1.
GObjectPtr<GMimeObject> textPart(const char* subtype, const QString& content)
{
    GMimeTextPart* part = g_mime_text_part_new_with_subtype(subtype);
    GObjectPtr<GMimeObject> object(GMIME_OBJECT(part));
    const QByteArray bytes = content.toUtf8();
    // The memory stream copies the buffer, so bytes may go when this function returns.
    GObjectPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    GObjectPtr<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(part), wrapper.get());
    g_mime_text_part_set_charset(part, "UTF-8");
    g_mime_part_set_content_encoding(GMIME_PART(part), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    return object;
}

GObjectPtr<GMimeObject> multipart(const char* subtype)
{
    return GObjectPtr<GMimeObject>(GMIME_OBJECT(g_mime_multipart_new_with_subtype(subtype)));
}

void add(const GObjectPtr<GMimeObject>& container, const GObjectPtr<GMimeObject>& part)
{
    g_mime_multipart_add(GMIME_MULTIPART(container.get()), part.get());
}

// Header values for the field values low, normal and high.
constexpr const char* kXPriorityScale[] = {"5", "3", "1"};
constexpr const char* kPriorityScale[] = {"non-urgent", "normal", "urgent"};
constexpr const char* kImportanceScale[] = {"low", "normal", "high"};

const QString kSenderField = QStringLiteral("Dirección");

// The bytes of a message as they are uploaded, also written into a copy kept of it. A copy that
// cannot be written stops being written; the upload goes on.
class CopiedSource : public MessageSource {
public:
    CopiedSource(MessageSource& source, Maildir::Delivery& copy)
        : source_(source)
        , copy_(copy)
    {
    }

    qint64 read(char* buffer, qint64 size) override
    {
        const qint64 count = source_.read(buffer, size);
        if (count > 0)
            copy_.write(buffer, count);
        return count;
    }
    QString failure() const override { return source_.failure(); }
    qint64 size() const override { return source_.size(); }

private:
    MessageSource& source_;
    Maildir::Delivery& copy_;
};
const QString kToField = QStringLiteral("Para");
const QString kCcField = QStringLiteral("CC");
const QString kBccField = QStringLiteral("CCO");
const QString kSubjectField = QStringLiteral("Asunto");
} // namespace

struct Message::Envelope {
    std::optional<Mailbox> sender;   // always there but in a draft
    QList<Mailbox> to;
    QList<Mailbox> cc;
    QList<Mailbox> bcc;
    bool draft = false;
    // A draft's lists that are not addresses yet, kept as typed.
    std::map<GMimeAddressType, QString> typedAsIs;

    // Every address once, in the order To, CC, BCC, as SMTP carries them; with the first
    // address that needs SMTPUTF8.
    SmtpEnvelope onTheWire() const
    {
        SmtpEnvelope wire;
        wire.sender = sender->wireAddress();
        if (sender->hasInternationalLocalPart()) {
            wire.internationalAddress = sender->address;
            wire.internationalField = kSenderField;
        }
        QStringList seen;
        const std::pair<const QList<Mailbox>*, const QString*> lists[] = {{&to, &kToField}, {&cc, &kCcField}, {&bcc, &kBccField}};
        for (const auto& [list, field] : lists) {
            for (const Mailbox& mailbox : *list) {
                if (seen.contains(mailbox.address, Qt::CaseInsensitive))
                    continue;
                seen << mailbox.address;
                wire.recipients << mailbox.wireAddress();
                if (wire.internationalAddress.isEmpty() && mailbox.hasInternationalLocalPart()) {
                    wire.internationalAddress = mailbox.address;
                    wire.internationalField = *field;
                }
            }
        }
        return wire;
    }
};

Message::Message()
    : fields_(checkMessageField)
{
    ensureGMime();
}

Message::~Message() = default;

void Message::setTextBody(const QString& text)
{
    text_ = flowedText(text);
}

BodyPart& Message::AddRelatedBodyPart(const QString& location, const QString& reference, int referenceType)
{
    // Made before it is stored: if the file is refused, related_ stays as it was. The part lives
    // on the heap, so the returned reference survives later additions.
    auto part = std::make_unique<BodyPart>(BodyPart::Kind::Related, location);
    // With another reference type the name is dropped, and the part gets no Content-Location.
    if (referenceType == field::kReferenceTypeLocation)
        part->setContentLocation(reference);
    related_.push_back(std::move(part));
    return *related_.back();
}

BodyPart& Message::AddAttachment(const QString& path)
{
    attachments_.push_back(std::make_unique<BodyPart>(BodyPart::Kind::Attachment, path));
    return *attachments_.back();
}

Message::Envelope Message::envelope() const
{
    Envelope envelope;
    envelope.sender = AddressList::parseOne(from_, kSenderField);
    envelope.to = AddressList::parse(to_, kToField);
    envelope.cc = AddressList::parse(cc_, kCcField);
    envelope.bcc = AddressList::parse(bcc_, kBccField);
    refuseControlCharacters(subject_, kSubjectField);
    // One recipient in any of the three lists is enough, BCC included.
    if (envelope.to.isEmpty() && envelope.cc.isEmpty() && envelope.bcc.isEmpty())
        throw MailError(QStringLiteral("No se ha indicado ningún destinatario."));
    return envelope;
}

Message::Envelope Message::draftEnvelope() const
{
    Envelope envelope;
    envelope.draft = true;
    try {
        envelope.sender = AddressList::parseOne(from_, kSenderField);
    } catch (const MailError&) {
        // A draft may be saved before the account is set up.
    }
    const std::tuple<const QString*, QList<Mailbox>*, GMimeAddressType, const QString*> lists[] = {
        {&to_, &envelope.to, GMIME_ADDRESS_TYPE_TO, &kToField},
        {&cc_, &envelope.cc, GMIME_ADDRESS_TYPE_CC, &kCcField},
        {&bcc_, &envelope.bcc, GMIME_ADDRESS_TYPE_BCC, &kBccField},
    };
    for (const auto& [typed, list, type, field] : lists) {
        try {
            *list = AddressList::parse(*typed, *field);
        } catch (const MailError&) {
            envelope.typedAsIs[type] = withoutLineBreaks(*typed);
        }
    }
    return envelope;
}

MimeWriter Message::build(const Envelope& envelope) const
{
    GObjectPtr<GMimeMessage> message(g_mime_message_new(TRUE));
    GMimeObject* headers = GMIME_OBJECT(message.get());
    if (envelope.sender)
        addMailboxes(message.get(), GMIME_ADDRESS_TYPE_FROM, {*envelope.sender});
    addMailboxes(message.get(), GMIME_ADDRESS_TYPE_TO, envelope.to);
    addMailboxes(message.get(), GMIME_ADDRESS_TYPE_CC, envelope.cc);
    // BCC travels in the envelope only; a draft keeps it so that it comes back.
    if (envelope.draft)
        addMailboxes(message.get(), GMIME_ADDRESS_TYPE_BCC, envelope.bcc);
    for (const auto& [type, typed] : envelope.typedAsIs) {
        static const std::map<GMimeAddressType, const char*> names = {
            {GMIME_ADDRESS_TYPE_TO, "To"}, {GMIME_ADDRESS_TYPE_CC, "Cc"}, {GMIME_ADDRESS_TYPE_BCC, "Bcc"}};
        g_mime_object_set_header(headers, names.at(type), typed.toUtf8().constData(), "UTF-8");
    }
    g_mime_message_set_subject(message.get(), withoutLineBreaks(subject_).toUtf8().constData(), "UTF-8");

    GDateTime* now = g_date_time_new_now_local();
    g_mime_message_set_date(message.get(), now);
    g_date_time_unref(now);
    const QByteArray domain = envelope.sender ? envelope.sender->address.section(QLatin1Char('@'), -1).toUtf8()
                                              : QByteArrayLiteral("localhost");
    char* messageId = g_mime_utils_generate_message_id(domain.constData());
    g_mime_message_set_message_id(message.get(), messageId);
    g_free(messageId);

    // The fields keep the values -1 / 0 / 1 and 0 / 1 / 2; the headers use the scales mail
    // readers know.
    const QVariant xPriority = fields_.committed(QLatin1String(field::kXPriority));
    if (xPriority.isValid())
        g_mime_object_set_header(headers, "X-Priority", kXPriorityScale[xPriority.toInt() + 1], nullptr);
    const QVariant priority = fields_.committed(QLatin1String(field::kPriority));
    if (priority.isValid())
        g_mime_object_set_header(headers, "Priority", kPriorityScale[priority.toInt() + 1], nullptr);
    const QVariant importance = fields_.committed(QLatin1String(field::kImportance));
    if (importance.isValid())
        g_mime_object_set_header(headers, "Importance", kImportanceScale[importance.toInt()], nullptr);
    const std::pair<const char*, const char*> receipts[] = {
        {field::kDispositionNotificationTo, "Disposition-Notification-To"},
        {field::kReturnReceiptTo, "Return-Receipt-To"},
    };
    for (const auto& [name, header] : receipts) {
        const QString value = fields_.committed(QLatin1String(name)).toString();
        if (!value.trimmed().isEmpty())
            g_mime_object_set_header(headers, header,
                                     AddressList::parseOne(value, kSenderField).wireAddress().constData(), "UTF-8");
    }

    std::map<GMimeObject*, MimeWriter::File> files;
    const auto addFile = [&files](const GObjectPtr<GMimeObject>& container, const BodyPart& part) {
        const GObjectPtr<GMimeObject> mime = part.mimePart();
        add(container, mime);
        files.emplace(mime.get(), part.content());
    };

    // The pictures belong to the HTML alone: a reader that shows the text lists none of them.
    GObjectPtr<GMimeObject> html = textPart("html", withUtf8Charset(html_));
    if (!related_.empty()) {
        GObjectPtr<GMimeObject> related = multipart("related");
        g_mime_content_type_set_parameter(g_mime_object_get_content_type(related.get()), "type", "text/html");
        add(related, html);
        for (const auto& part : related_)
            addFile(related, *part);
        html = related;
    }
    GObjectPtr<GMimeObject> body = multipart("alternative");
    GObjectPtr<GMimeObject> text = textPart("plain", text_);
    g_mime_object_set_content_type_parameter(text.get(), "format", "flowed");
    add(body, text);
    add(body, html);
    if (!attachments_.empty()) {
        GObjectPtr<GMimeObject> mixed = multipart("mixed");
        add(mixed, body);
        for (const auto& part : attachments_)
            addFile(mixed, *part);
        body = mixed;
    }
    g_mime_message_set_mime_part(message.get(), body.get());
    return MimeWriter(std::move(message), files);
}

void Message::Send(const Cancellation* cancellation, Maildir::Delivery* copy)
{
    const TransportSettings settings = TransportSettings::fromConfiguration(configuration_);
    const Envelope envelope = this->envelope();
    const MimeWriter writer = build(envelope);
    MimeSource source = writer.source();
    if (!copy) {
        SmtpTransport(settings, cancellation).send(envelope.onTheWire(), source);
        return;
    }
    CopiedSource copied(source, *copy);
    SmtpTransport(settings, cancellation).send(envelope.onTheWire(), copied);
}

void Message::writeDraft(Maildir::Delivery& draft) const
{
    const QString failure = build(draftEnvelope()).writeTo(draft.descriptor());
    if (!failure.isEmpty())
        throw MailError(QStringLiteral("No se pudo guardar el borrador: %1.").arg(failure));
}

int Message::recipientCount() const
{
    return static_cast<int>(envelope().onTheWire().recipients.size());
}

void Message::writeToFile(const QString& path) const
{
    // Built before the file is opened: O_TRUNC would otherwise empty an existing file for a
    // message that then fails its checks.
    const MimeWriter writer = build(envelope());
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw MailError(QStringLiteral("No se puede escribir el archivo «%1» (detalle: «%2»).")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    // The descriptor is closed whatever writeTo returns, before the throw that would skip it.
    const QString failure = writer.writeTo(fd);
    const bool closed = ::close(fd) == 0;
    if (!failure.isEmpty())
        throw MailError(QStringLiteral("No se puede escribir el archivo «%1»: %2.").arg(path, failure));
    // close may report a delayed write error, so its result counts even when writeTo reported
    // none.
    if (!closed)
        throw MailError(QStringLiteral("No se puede escribir el archivo «%1» (detalle: «%2»).")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace velmora::mail
