/*
 * Chooses the name for EHLO: the host's own full name, else its canonical name from the resolver,
 * else an address literal. The first case returns at once. Otherwise a detached thread runs lookUp
 * and hands its results over in a shared Lookup, guarded by its mutex, while clientNameFor waits
 * until they are there, the time is up or the user cancels. A literal is returned with its address
 * family, since it is true only of a connection of that family.
 */
#include "platform/mail/ClientName.h"

#include "platform/mail/Cancellation.h"
#include "platform/mail/MailError.h"
#include "platform/mail/SmtpFailure.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace velmora::mail {

namespace {
using Clock = std::chrono::steady_clock;
// A cancel does not signal the condition variable, so the wait wakes this often to look at the
// flag.
constexpr auto kCancelCheck = std::chrono::milliseconds(100);

// The lookups run on a thread of their own, as getaddrinfo cannot be given a time limit; one
// that outlasts its wait finishes alone and frees what it found.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    // Tested around the wait, as a wake-up may come without a result and the result may come
    // before the wait.
    bool finished = false;
    QString canonicalName;
    int error = 0;
    addrinfo* addresses = nullptr;

    // Runs when the last holder lets go, be it the waiting caller or the lookup thread.
    ~Lookup()
    {
        if (addresses)
            ::freeaddrinfo(addresses);
    }
};

QString canonicalNameOf(const QByteArray& host)
{
    addrinfo hints{};
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), nullptr, &hints, &found) != 0)
        return {};
    // Copied before the list is freed, since the name belongs to it. A failed lookup gives an
    // empty name, which does not count as fully qualified.
    const QString name = found->ai_canonname ? QString::fromLatin1(found->ai_canonname) : QString();
    ::freeaddrinfo(found);
    return name;
}

void lookUp(const std::shared_ptr<Lookup>& lookup, const QByteArray& ownName, const QByteArray& server, int port)
{
    const QString canonical = isFullyQualified(QString::fromLatin1(ownName)) ? QString() : canonicalNameOf(ownName);
    addrinfo* addresses = nullptr;
    int error = 0;
    // The server is looked up only when the canonical name will not do; otherwise addresses stays
    // null with error 0.
    if (!isFullyQualified(canonical)) {
        addrinfo hints{};
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_NUMERICSERV;
        error = ::getaddrinfo(server.constData(), QByteArray::number(port).constData(), &hints, &addresses);
    }
    // Taken only to hand over the results, not during the slow lookups, so that the waiting side
    // can still time out.
    const std::lock_guard<std::mutex> lock(lookup->mutex);
    lookup->canonicalName = canonical;
    lookup->error = error;
    lookup->addresses = addresses;
    lookup->finished = true;
    lookup->done.notify_all();
}

// The address literal of the local address that the routing table picks for the peer, without
// a packet sent; empty when there is no route.
QByteArray localLiteralTowards(const addrinfo& peer)
{
    const int probe = ::socket(peer.ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return {};
    sockaddr_storage local{};
    socklen_t length = sizeof local;
    // Connecting gives the socket its local address, which getsockname then reads, so both calls
    // must succeed.
    const bool known = ::connect(probe, peer.ai_addr, peer.ai_addrlen) == 0
        && ::getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length) == 0;
    ::close(probe);
    return known ? addressLiteral(reinterpret_cast<const sockaddr&>(local)) : QByteArray();
}
} // namespace

bool isFullyQualified(const QString& name)
{
    static const QRegularExpression domain(
        QStringLiteral("^(?=.{1,253}$)([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    return domain.match(name).hasMatch();
}

QByteArray addressLiteral(const sockaddr& address)
{
    // The IPv6 length is the larger one, so the buffer serves both families.
    char text[INET6_ADDRSTRLEN] = {};
    // The zone of a link-local address has no place in a literal, and inet_ntop leaves it out.
    if (address.sa_family == AF_INET6
        && ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text))
        return "[IPv6:" + QByteArray(text) + ']';
    if (address.sa_family == AF_INET
        && ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text))
        return '[' + QByteArray(text) + ']';
    return {};
}

ClientName clientNameFor(const QString& server, int port, int seconds, const Cancellation* cancellation)
{
    const QString ownName = QSysInfo::machineHostName();
    if (isFullyQualified(ownName))
        return {ownName.toLatin1(), 0};

    // Shared rather than local, because the thread may outlive this call when the wait ends in a
    // throw.
    auto lookup = std::make_shared<Lookup>();
    std::thread(lookUp, lookup, ownName.toLatin1(), QUrl::toAce(server), port).detach();
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    std::unique_lock<std::mutex> lock(lookup->mutex);
    while (!lookup->finished) {
        if (cancellation && cancellation->cancelled())
            throw MailError(kNotSent);
        if (Clock::now() >= deadline)
            throw MailError(QStringLiteral("No se encuentra el servidor «%1»: su dirección no se obtuvo en %2.")
                                .arg(server, durationText(seconds)));
        // Waiting releases the mutex, without which lookUp could not store its results. With 250
        // ms left it sleeps at most 100, with 40 ms left at most 40.
        lookup->done.wait_until(lock, std::min(deadline, Clock::now() + kCancelCheck));
    }
    // Tested before the error and the addresses, which say nothing when the canonical name was
    // enough.
    if (isFullyQualified(lookup->canonicalName))
        return {lookup->canonicalName.toLatin1(), 0};
    if (lookup->error != 0 || !lookup->addresses)
        throw MailError(QStringLiteral("No se encuentra el servidor «%1».").arg(server));

    const addrinfo& first = *lookup->addresses;
    const QByteArray local = localLiteralTowards(first);
    // Without a route to the server the connection fails anyway, and says why.
    if (local.isEmpty())
        return {first.ai_family == AF_INET6 ? QByteArrayLiteral("[IPv6:::1]") : QByteArrayLiteral("[127.0.0.1]"), 0};
    // The family goes along because an IPv4 literal would be false on an IPv6 connection.
    return {local, first.ai_family};
}

} // namespace velmora::mail
