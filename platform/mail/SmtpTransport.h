#pragma once

#include "platform/mail/TransportSettings.h"

#include <QByteArray>
#include <QList>

namespace velmora::mail {

class MessageSource;

// One SMTP transfer over libcurl: connection, TLS as the settings ask, authentication, envelope
// and the message streamed from its source. Every wait is bounded by the settings' time-out.
class SmtpTransport {
public:
    explicit SmtpTransport(TransportSettings settings);

    // Returns when the server has accepted the message; throws MailError with the description
    // of what failed otherwise.
    void send(const QByteArray& sender, const QList<QByteArray>& recipients, MessageSource& source);

private:
    TransportSettings settings_;
};

} // namespace velmora::mail
