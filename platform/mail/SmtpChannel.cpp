/*
 * Exchanges commands, data and replies over the connection of a libcurl handle, which must be
 * connected before the channel is made. When libcurl has nothing to give or cannot take more,
 * waitFor() polls the socket together with the cancellation's descriptor until the deadline.
 * Whatever arrives goes to the conversation, and a change in its count of replies is how send()
 * and awaitReply() learn that a whole one has come.
 */
#include "platform/mail/SmtpChannel.h"

#include "platform/mail/Cancellation.h"
#include "platform/mail/SmtpConversation.h"

#include <curl/curl.h>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace velmora::mail {

namespace {
using Clock = std::chrono::steady_clock;
constexpr qsizetype kLongestReply = 64 * 1024;

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, as poll() would then wait without limit.
    return left > 0 ? static_cast<int>(left) : 0;
}
} // namespace

SmtpChannel::SmtpChannel(CURL* handle, SmtpConversation& conversation, const Cancellation* cancellation)
    : handle_(handle)
    , conversation_(conversation)
    , cancellation_(cancellation)
{
    // Stays -1 when there is no active socket; poll() ignores such an entry and abandon() skips
    // it.
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(handle_, CURLINFO_ACTIVESOCKET, &socket);
    socket_ = socket;
}

bool SmtpChannel::cancelled() const
{
    return cancellation_ && cancellation_->cancelled();
}

short SmtpChannel::waitFor(short events, Deadline deadline) const
{
    pollfd watched[2] = {{static_cast<int>(socket_), events, 0},
                         {cancellation_ ? cancellation_->descriptor() : -1, POLLIN, 0}};
    int ready = 0;
    // The time left is worked out again after each interruption, so signals do not lengthen the
    // wait.
    do
        ready = ::poll(watched, 2, millisecondsUntil(deadline));
    while (ready < 0 && errno == EINTR);
    return ready > 0 && !cancelled() ? watched[0].revents : 0;
}

SmtpChannel::Outcome SmtpChannel::failed(int code)
{
    // Saved first, before the calls below can change errno.
    systemError_ = errno;
    libraryCode_ = code;
    libraryMessage_ = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
    return Outcome::Failed;
}

SmtpChannel::Outcome SmtpChannel::command(const QByteArray& line, int seconds)
{
    // Told before the bytes leave, because send() may already read the reply.
    conversation_.sent(line);
    const QByteArray bytes = line + "\r\n";
    const Outcome sent = send(bytes.constData(), bytes.size(), seconds);
    if (sent == Outcome::Replied) // the server answered before the line was out: that is its reply
        return Outcome::Done;
    return sent == Outcome::Done ? awaitReply(seconds) : sent;
}

SmtpChannel::Outcome SmtpChannel::send(const char* data, qsizetype size, int seconds)
{
    const quint64 repliesBefore = conversation_.replies();
    receivedForReply_ = 0;
    Deadline deadline = Clock::now() + std::chrono::seconds(seconds);
    while (size > 0) {
        if (cancelled())
            return Outcome::Cancelled;
        if (Clock::now() >= deadline)
            return Outcome::TimedOut;
        size_t sent = 0;
        const CURLcode result = curl_easy_send(handle_, data, static_cast<size_t>(size), &sent);
        if (result == CURLE_AGAIN) {
            // TLS may need to read before it can write; and a server that refuses in the middle
            // of the data may stop reading it once it has said so.
            if (waitFor(POLLOUT | POLLIN, deadline) & POLLIN) {
                bool nothingYet = false;
                const Outcome read = readSome(repliesBefore, nothingYet);
                if (read != Outcome::Done)
                    return read;
            }
            continue;
        }
        if (result != CURLE_OK)
            return failed(result);
        data += sent;
        size -= static_cast<qsizetype>(sent);
        // Progress renews the deadline: with 60 seconds, a transfer of ten minutes goes through as
        // long as no single stall lasts that long.
        deadline = Clock::now() + std::chrono::seconds(seconds);
    }
    return Outcome::Done;
}

SmtpChannel::Outcome SmtpChannel::readSome(quint64 repliesBefore, bool& nothingYet)
{
    char buffer[4096];
    size_t got = 0;
    const CURLcode result = curl_easy_recv(handle_, buffer, sizeof buffer, &got);
    nothingYet = result == CURLE_AGAIN;
    if (nothingYet)
        return Outcome::Done;
    if (result != CURLE_OK)
        return failed(result);
    if (got == 0) {
        // A successful read of no bytes means the server closed the connection. No system call
        // failed, so errno is set for failed() to record.
        errno = ECONNRESET;
        return failed(CURLE_GOT_NOTHING);
    }
    conversation_.received(QByteArrayView(buffer, static_cast<qsizetype>(got)));
    receivedForReply_ += static_cast<qsizetype>(got);
    // Tested before the length, so a reply that is complete counts even if it passed the limit.
    // Unfinished, 65536 bytes are still accepted and 65537 are Oversized.
    if (conversation_.replies() != repliesBefore)
        return Outcome::Replied;
    return receivedForReply_ > kLongestReply ? Outcome::Oversized : Outcome::Done;
}

SmtpChannel::Outcome SmtpChannel::awaitReply(int seconds)
{
    // Unlike in send(), this deadline is not renewed: a server that sends its reply a byte at a
    // time still runs out of time.
    const Deadline deadline = Clock::now() + std::chrono::seconds(seconds);
    const quint64 before = conversation_.replies();
    receivedForReply_ = 0;
    while (true) {
        if (cancelled())
            return Outcome::Cancelled;
        if (Clock::now() >= deadline)
            return Outcome::TimedOut;
        bool nothingYet = false;
        const Outcome read = readSome(before, nothingYet);
        // The reply is what this caller waited for, so it counts as Done; in send() the same
        // outcome cuts the data short.
        if (read == Outcome::Replied)
            return Outcome::Done;
        if (read != Outcome::Done)
            return read;
        // Only an empty read waits: more of a reply may sit in TLS's buffer with nothing on the
        // socket.
        if (nothingYet)
            waitFor(POLLIN, deadline);
    }
}

void SmtpChannel::abandon()
{
    abandoned_ = true;
    // Shuts the connection down both ways without closing the descriptor, which still belongs to
    // libcurl.
    if (socket_ >= 0)
        ::shutdown(static_cast<int>(socket_), SHUT_RDWR);
}

} // namespace velmora::mail
