#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::mail {

class Configuration;

// What a connection to the SMTP server needs, read and checked from a configuration's
// committed fields.
struct TransportSettings {
    enum class Security {
        Plain,       // no TLS at all
        StartTls,    // plain greeting, then STARTTLS, which the server must offer
        ImplicitTls, // TLS from the first byte (port 465)
    };

    QString host;
    int port = 25;
    Security security = Security::Plain;
    bool authenticate = false;
    QByteArray user;
    QByteArray password;
    int timeoutSeconds = 15;      // the connection, each reply, a stalled upload
    int finalReplySeconds = 600;  // the reply to the end of the message data
    QString caFile;

    // Throws MailError naming the field that cannot be used.
    static TransportSettings fromConfiguration(const Configuration& configuration);

    // "smtp://host:port" or "smtps://host:port", IPv6 addresses in brackets.
    QByteArray url() const;
};

} // namespace velmora::mail
