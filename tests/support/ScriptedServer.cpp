/*
 * Plays one scripted connection on a thread of its own, started by the constructor, while the test
 * talks to it through the port. The script thread alone uses the buffer of unread bytes; the lines
 * heard are shared under a mutex and the progress flags are atomic. Socket reads pass through a
 * wait that also watches the stop descriptor, so the destructor can end the script early and join
 * the thread.
 */
#include "tests/support/ScriptedServer.h"

#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace {
constexpr int kSmallBuffer = 4096;
constexpr int kReadTimeoutMs = 20000;
constexpr qsizetype kSome = 64 * 1024;
} // namespace

ScriptedServer::ScriptedServer(QList<QByteArray> script)
    : script_(std::move(script))
    , stop_(::eventfd(0, EFD_CLOEXEC))
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before listen, so that the accepted connection has it from its first byte.
    ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &kSmallBuffer, sizeof kSmallBuffer);
    // The port stays zero here, so the kernel picks a free one, which getsockname then reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
    ::listen(listener_, 1);
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses the descriptors set up above.
    thread_ = std::thread(&ScriptedServer::play, this);
}

ScriptedServer::~ScriptedServer()
{
    // Nothing reads this counter back, so it stays readable and ends later waits as well as the
    // current one. The join must come before the closing, while the thread may still use the
    // descriptors.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
    thread_.join();
    for (const int descriptor : {connection_, listener_, stop_})
        if (descriptor >= 0)
            ::close(descriptor);
}

// Watches the listener until a client is accepted, then the connection. A stop request wins even
// when data is there too, and a time-out gives false.
bool ScriptedServer::waitReadable()
{
    const int watched = connection_ >= 0 ? connection_ : listener_;
    pollfd fds[2] = {{watched, POLLIN, 0}, {stop_, POLLIN, 0}};
    return ::poll(fds, 2, kReadTimeoutMs) > 0 && fds[1].revents == 0;
}

void ScriptedServer::record(const QString& line)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    heard_ << line;
}

bool ScriptedServer::receiveMore()
{
    char buffer[4096];
    if (!waitReadable())
        return false;
    const ssize_t got = ::recv(connection_, buffer, sizeof buffer, 0);
    if (got <= 0) {
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // hanging up, while a time-out or a stop does not.
        hungUp_ = true;
        return false;
    }
    pending_.append(buffer, got);
    return true;
}

bool ScriptedServer::readLine(QByteArray& line)
{
    while (!pending_.contains("\r\n"))
        if (!receiveMore())
            return false;
    const qsizetype end = pending_.indexOf("\r\n");
    line = pending_.left(end);
    // Bytes after the CR LF stay for the next call, as one receive may bring several lines.
    pending_.remove(0, end + 2);
    return true;
}

bool ScriptedServer::readData()
{
    QByteArray line;
    while (readLine(line)) {
        // Only a lone dot ends the data: a text line that starts with a dot arrives with it
        // doubled, so ".." does not match.
        if (line == ".") {
            record(QStringLiteral("(data)"));
            return true;
        }
    }
    return false;
}

bool ScriptedServer::readSome(qsizetype bytes)
{
    while (pending_.size() < bytes)
        if (!receiveMore())
            return false;
    // Drops what came beyond the requested bytes too, so the next read may begin in the middle of
    // a line.
    pending_.clear();
    record(QStringLiteral("(some)"));
    return true;
}

void ScriptedServer::readToTheEnd(bool keepLines)
{
    QByteArray line;
    while (readLine(line))
        if (keepLines)
            record(QString::fromUtf8(line));
    if (!keepLines)
        pending_.clear();
}

void ScriptedServer::play()
{
    if (!waitReadable())
        return;
    connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    connected_ = true;
    bool keepLines = true;
    for (const QByteArray& step : script_) {
        QByteArray line;
        bool going = true;
        if (step == "<") {
            going = readLine(line);
            if (going)
                record(QString::fromUtf8(line));
        } else if (step == "<data") {
            going = readData();
        } else if (step == "<some") {
            going = readSome(kSome);
        } else if (step.startsWith("stall ")) {
            // Only the stop descriptor is polled, so the client's data piles up unread. The break
            // leaves any later steps unplayed.
            pollfd stop{stop_, POLLIN, 0};
            ::poll(&stop, 1, step.mid(6).toInt());
            keepLines = false; // what follows is the rest of the data
            break;
        } else if (step.startsWith("wait ")) {
            pollfd stop{stop_, POLLIN, 0};
            // Zero means the time ran out undisturbed; a stop request gives 1 and ends the script.
            going = ::poll(&stop, 1, step.mid(5).toInt()) == 0;
        } else if (step == "close") {
            ::shutdown(connection_, SHUT_RDWR);
            going = false;
        } else {
            const QByteArray said = step + "\r\n";
            // MSG_NOSIGNAL makes a send to a closed connection return an error here instead of
            // killing the test program with SIGPIPE.
            going = ::send(connection_, said.constData(), static_cast<size_t>(said.size()), MSG_NOSIGNAL) == said.size();
        }
        if (!going) {
            ended_ = true;
            return;
        }
    }
    readToTheEnd(keepLines);
    ended_ = true;
}

// The script sets its end flag after its last record, so a list taken after that is complete; at
// the deadline it holds what was heard so far.
QStringList ScriptedServer::heard()
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kReadTimeoutMs);
    while (!ended_ && Clock::now() < deadline)
        QThread::msleep(10);
    const std::lock_guard<std::mutex> lock(mutex_);
    return heard_;
}

bool ScriptedServer::hasHeard(const QString& line)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return heard_.contains(line);
}

bool ScriptedServer::clientHungUp()
{
    // Called for its wait: until the script ends, the client may still hang up.
    heard();
    return hungUp_;
}
