/*
 * Carries SMTP lines and data over a connected libcurl handle, using its raw send and receive
 * calls and poll() whenever they report that they would block. command() records the line in the
 * conversation, sends it and waits; awaitReply() feeds incoming bytes to the conversation until
 * its reply count changes. The conversation thus decides where a reply ends, and this class
 * handles time and errors.
 */
#include "platform/mail/SmtpChannel.h"

#include "platform/mail/SmtpConversation.h"

#include <curl/curl.h>

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>

namespace velmora::mail {

namespace {
using Clock = std::chrono::steady_clock;
constexpr qsizetype kLongestReply = 64 * 1024;

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}
} // namespace

SmtpChannel::SmtpChannel(CURL* handle, SmtpConversation& conversation)
    : handle_(handle)
    , conversation_(conversation)
{
    // The handle must already be connected; without an active socket the value stays
    // CURL_SOCKET_BAD, which abandon() checks for.
    curl_socket_t socket = CURL_SOCKET_BAD;
    curl_easy_getinfo(handle_, CURLINFO_ACTIVESOCKET, &socket);
    socket_ = socket;
}

bool SmtpChannel::waitFor(short events, int milliseconds) const
{
    pollfd watched{static_cast<int>(socket_), events, 0};
    int ready = 0;
    do
        ready = ::poll(&watched, 1, milliseconds);
    while (ready < 0 && errno == EINTR);
    return ready != 0;
}

SmtpChannel::Outcome SmtpChannel::failed(int code)
{
    // errno is saved first, before another call can overwrite it.
    systemError_ = errno;
    libraryCode_ = code;
    libraryMessage_ = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
    return Outcome::Failed;
}

SmtpChannel::Outcome SmtpChannel::command(const QByteArray& line, int seconds)
{
    conversation_.sent(line);
    const QByteArray bytes = line + "\r\n";
    const Outcome sent = send(bytes.constData(), bytes.size(), seconds);
    // If the line could not be sent, no reply is awaited and the sending outcome is returned.
    return sent == Outcome::Done ? awaitReply(seconds) : sent;
}

SmtpChannel::Outcome SmtpChannel::send(const char* data, qsizetype size, int seconds)
{
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    while (size > 0) {
        size_t sent = 0;
        const CURLcode result = curl_easy_send(handle_, data, static_cast<size_t>(size), &sent);
        if (result == CURLE_AGAIN) {
            // TLS may need to read before it can write.
            if (!waitFor(POLLOUT | POLLIN, millisecondsUntil(deadline)) && millisecondsUntil(deadline) == 0)
                return Outcome::TimedOut;
            continue;
        }
        if (result != CURLE_OK)
            return failed(result);
        data += sent;
        size -= static_cast<qsizetype>(sent);
        // Progress renews the allowance: with 60 seconds, an upload lasting ten minutes goes on as
        // long as bytes keep being accepted.
        deadline = Clock::now() + std::chrono::seconds(seconds);
    }
    return Outcome::Done;
}

SmtpChannel::Outcome SmtpChannel::awaitReply(int seconds)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
    // Only a reply completed after this point ends the wait; one the conversation has already
    // counted does not. Unlike in send(), partial data does not move the deadline.
    const quint64 before = conversation_.replies();
    char buffer[4096];
    qsizetype received = 0;
    while (conversation_.replies() == before) {
        // Tested before each read, so exactly 65,536 bytes still allow one more read of up to
        // 4,096.
        if (received > kLongestReply)
            return Outcome::Oversized;
        size_t got = 0;
        const CURLcode result = curl_easy_recv(handle_, buffer, sizeof buffer, &got);
        if (result == CURLE_AGAIN) {
            if (!waitFor(POLLIN, millisecondsUntil(deadline)) && millisecondsUntil(deadline) == 0)
                return Outcome::TimedOut;
            continue;
        }
        if (result != CURLE_OK)
            return failed(result);
        if (got == 0) {
            // Zero bytes with CURLE_OK means the server closed the connection. No system call
            // failed, so errno is set by hand for failed() to record.
            errno = ECONNRESET;
            return failed(CURLE_GOT_NOTHING);
        }
        conversation_.received(QByteArrayView(buffer, static_cast<qsizetype>(got)));
        received += static_cast<qsizetype>(got);
    }
    return Outcome::Done;
}

void SmtpChannel::abandon()
{
    // Shutting down stops traffic both ways but leaves the descriptor open, as closing it belongs
    // to libcurl.
    if (socket_ >= 0)
        ::shutdown(static_cast<int>(socket_), SHUT_RDWR);
}

} // namespace velmora::mail
