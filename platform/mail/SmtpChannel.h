#pragma once

#include <QByteArray>
#include <QString>

typedef void CURL;

namespace velmora::mail {

class SmtpConversation;

// The commands and the message data of an SMTP session on a connection that libcurl has made,
// secured and authenticated, each wait bounded by its own time-out. libcurl would speak them
// itself, but it sends SIZE only as a count made after its own dot escaping, declares SMTPUTF8
// only for the sender's address, and waits for every reply for the same time.
class SmtpChannel {
public:
    // Oversized: the reply went past any sensible length (64 KB) without ending.
    enum class Outcome { Done, TimedOut, Failed, Oversized };

    SmtpChannel(CURL* handle, SmtpConversation& conversation);

    // Sends a command line (CR LF added) and waits at most `seconds` for its whole reply.
    Outcome command(const QByteArray& line, int seconds);

    // Sends message data; gives up when no byte can be sent for `seconds`.
    Outcome send(const char* data, qsizetype size, int seconds);

    // Waits at most `seconds` for one whole reply.
    Outcome awaitReply(int seconds);

    // Why the last Failed came: libcurl's code, errno and libcurl's text.
    int libraryCode() const { return libraryCode_; }
    int systemError() const { return systemError_; }
    const QString& libraryMessage() const { return libraryMessage_; }

    // Ends the connection at once, so that nothing more is sent or awaited on it.
    void abandon();

private:
    bool waitFor(short events, int milliseconds) const;
    Outcome failed(int code);

    CURL* handle_;
    SmtpConversation& conversation_;
    long socket_ = -1;
    int libraryCode_ = 0;
    int systemError_ = 0;
    QString libraryMessage_;
};

} // namespace velmora::mail
