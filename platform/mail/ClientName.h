#pragma once

#include <QByteArray>
#include <QString>

struct sockaddr;

namespace velmora::mail {

class Cancellation;

// How the client names itself in EHLO, and the address family the connection must then use.
struct ClientName {
    QByteArray name; // "equipo.ejemplo.com", "[192.0.2.7]" or "[IPv6:2001:db8::7]"
    int family = 0;  // AF_INET or AF_INET6 for an address literal, 0 when any will do
};

// The host's fully qualified name when it has one; else the address literal of the local end
// of a connection to the server's first address (servers refuse a bare single-label name). The
// server's name is looked up for at most `seconds`; throws MailError when it cannot be found,
// or its lookup took too long or was cancelled.
ClientName clientNameFor(const QString& server, int port, int seconds, const Cancellation* cancellation);

// `name` when it is a domain of at least two labels that EHLO can carry.
bool isFullyQualified(const QString& name);

// "[192.0.2.7]", "[IPv6:2001:db8::7]"; empty for another kind of address.
QByteArray addressLiteral(const sockaddr& address);

} // namespace velmora::mail
