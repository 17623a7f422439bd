#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

typedef void CURL;

namespace velmora::mail {

class Cancellation;
class SmtpConversation;

// The commands and the message data of an SMTP session on a connection that libcurl has made
// and secured, each wait bounded by its own time-out and ended early by a cancellation. libcurl
// would speak them itself, but it sends SIZE only as a count made after its own dot escaping,
// declares SMTPUTF8 only for the sender's address, waits for every reply for the same time, and
// leaves a session it cannot authenticate without QUIT.
class SmtpChannel {
public:
    // Oversized: the reply went past any sensible length (64 KB) without ending. Replied: a
    // whole reply came while data was being sent. Cancelled: the user stopped the transfer.
    enum class Outcome { Done, TimedOut, Failed, Oversized, Replied, Cancelled };

    // `cancellation` may be null: nothing then stops the waits but their time-outs.
    SmtpChannel(CURL* handle, SmtpConversation& conversation, const Cancellation* cancellation);

    // Sends a command line (CR LF added) and waits at most `seconds` for its whole reply.
    Outcome command(const QByteArray& line, int seconds);

    // Sends message data; gives up when no byte can be sent for `seconds`. A reply that the
    // server sends meanwhile is read, and ends the sending.
    Outcome send(const char* data, qsizetype size, int seconds);

    // Waits at most `seconds` for one whole reply.
    Outcome awaitReply(int seconds);

    // Why the last Failed came: libcurl's code, errno and libcurl's text.
    int libraryCode() const { return libraryCode_; }
    int systemError() const { return systemError_; }
    const QString& libraryMessage() const { return libraryMessage_; }

    // Ends the connection at once, so that nothing more is sent or awaited on it.
    void abandon();
    bool abandoned() const { return abandoned_; }

private:
    using Deadline = std::chrono::steady_clock::time_point;

    // The socket's ready events, 0 when the deadline passed or the transfer was cancelled.
    short waitFor(short events, Deadline deadline) const;
    bool cancelled() const;
    // One read of what the server sent: Replied once a whole reply has come since
    // `repliesBefore`, Done while not, with `nothingYet` when there was nothing to read.
    Outcome readSome(quint64 repliesBefore, bool& nothingYet);
    Outcome failed(int code);

    CURL* handle_;
    SmtpConversation& conversation_;
    const Cancellation* cancellation_;
    long socket_ = -1;
    qsizetype receivedForReply_ = 0;
    bool abandoned_ = false;
    int libraryCode_ = 0;
    int systemError_ = 0;
    QString libraryMessage_;
};

} // namespace velmora::mail
