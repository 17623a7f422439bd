#pragma once

#include "platform/mail/BodyPart.h"
#include "platform/mail/Configuration.h"
#include "platform/mail/Fields.h"
#include "platform/mail/Maildir.h"

#include <QString>
#include <memory>
#include <vector>

namespace velmora::mail {

class Cancellation;
class MimeWriter;

// One e-mail: sender, recipients, subject, an HTML body with the pictures it refers to, and
// attachments. It goes out as the common composers write it: multipart/mixed (attachments)
// around multipart/alternative, which holds a text/plain rendering and then multipart/related
// (the HTML in UTF-8 and its pictures); a level with nothing to hold is left out.
class Message {
public:
    Message();
    ~Message();

    void setConfiguration(const Configuration& configuration) { configuration_ = configuration; }

    // Texts as typed; line breaks are dropped before they are parsed. To, CC and BCC are
    // address lists; BCC goes into the envelope only.
    void setFrom(const QString& from) { from_ = from; }
    void setTo(const QString& to) { to_ = to; }
    void setCC(const QString& cc) { cc_ = cc; }
    void setBCC(const QString& bcc) { bcc_ = bcc; }
    void setSubject(const QString& subject) { subject_ = subject; }
    const QString& from() const { return from_; }

    void setHTMLBody(const QString& html) { html_ = html; }
    // The text/plain alternative: the body's text as the editor lays it out; it goes out
    // wrapped as format=flowed.
    void setTextBody(const QString& text);

    // A picture the HTML refers to. `referenceType` 1 stores `reference` as the part's
    // Content-Location; its Content-ID is set through the part's fields. The file is opened
    // here: a missing or unreadable one throws MailError.
    BodyPart& AddRelatedBodyPart(const QString& location, const QString& reference, int referenceType);
    BodyPart& AddAttachment(const QString& path);

    // Priority, importance and the read-receipt addresses.
    Fields& fields() { return fields_; }
    const Fields& fields() const { return fields_; }

    // Hands the message to the configured server and returns once it has accepted it. Blocks;
    // may run on another thread than the one that built the message, once building is done.
    // Throws MailError with the description of what failed. `cancellation`, when given, lets
    // another thread stop the transfer. With a copy, the bytes uploaded are written into it as
    // they go (before any escaping of the transfer); committing it is the caller's, once the
    // send has succeeded.
    void Send(const Cancellation* cancellation = nullptr, Maildir::Delivery* copy = nullptr);

    // The message as a draft: BCC kept in the header, no sender or recipient required, address
    // lists that do not parse kept as typed. Throws MailError.
    void writeDraft(Maildir::Delivery& draft) const;
    // How many addresses the envelope carries: To, CC and BCC, each address once. Throws as
    // Send does for a list that cannot be read.
    int recipientCount() const;

    // The message as it would be sent, CR LF line ends; throws MailError.
    void writeToFile(const QString& path) const;

private:
    struct Envelope;
    Envelope envelope() const;
    Envelope draftEnvelope() const;
    MimeWriter build(const Envelope& envelope) const;

    Configuration configuration_;
    QString from_;
    QString to_;
    QString cc_;
    QString bcc_;
    QString subject_;
    QString html_;
    QString text_;
    std::vector<std::unique_ptr<BodyPart>> related_;
    std::vector<std::unique_ptr<BodyPart>> attachments_;
    Fields fields_;
};

} // namespace velmora::mail
