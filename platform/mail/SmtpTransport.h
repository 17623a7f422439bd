#pragma once

#include "platform/mail/TransportSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace velmora::mail {

class Cancellation;
class MessageSource;

// The addresses of one transfer as they go on the wire: domains in punycode, local parts in
// UTF-8.
struct SmtpEnvelope {
    QByteArray sender;
    QList<QByteArray> recipients;
    // The first address whose local part is not ASCII, with the field it was typed in; such an
    // address needs a server that offers SMTPUTF8. Empty when there is none.
    QString internationalAddress;
    QString internationalField;
};

// One SMTP transfer: libcurl makes the connection (TLS as the settings ask, EHLO, STARTTLS);
// authentication, the envelope and the message, streamed from its source, follow on it with
// SIZE and SMTPUTF8 declared when the server offers them. Every wait is bounded: the
// connection, each reply and a stalled upload by the settings' time-out, the reply to the whole
// message by the final-reply time-out. A session that the server greeted ends with QUIT, unless
// it had to be cut.
class SmtpTransport {
public:
    // `cancellation`, when given, stops the transfer from another thread.
    explicit SmtpTransport(TransportSettings settings, const Cancellation* cancellation = nullptr);

    // Returns when the server has accepted the message; throws MailError with the description
    // of what failed otherwise. Nothing of the envelope is sent when the message is larger than
    // the server's announced limit, when the account asks for authentication that did not
    // happen, or when an address needs SMTPUTF8 that the server does not offer.
    void send(const SmtpEnvelope& envelope, MessageSource& source);

private:
    TransportSettings settings_;
    const Cancellation* cancellation_;
};

} // namespace velmora::mail
