#pragma once

#include <QString>

namespace velmora::mail {

class SmtpConversation;
struct TransportSettings;

// What the transport knows when a transfer fails; libcurl's own error text is empty for several
// failures, so the server's last reply decides most descriptions.
struct SmtpFailure {
    int curlCode = 0;        // CURLE_OPERATION_TIMEDOUT, CURLE_SEND_ERROR, … of the step that failed
    int systemError = 0;     // errno of a failed connection
    bool connected = false;  // the TCP connection was made
    bool dataSent = false;   // the whole message went out, its reply was awaited
    int waitedSeconds = 0;   // the wait that ran out, for a time-out; 0 for the connection's
    qint64 messageSize = 0;  // bytes of the message
    bool oversizedReply = false; // the server's reply went on past any sensible length
    bool cancelled = false;  // the user stopped the transfer
    QString curlMessage;     // libcurl's error buffer, may be empty

    // One Spanish sentence saying what failed; the server's reply and libcurl's or the system's
    // own text come after it, quoted.
    QString describe(const SmtpConversation& conversation, const TransportSettings& settings) const;
};

// "15 segundos", "1 segundo", "10 minutos", "1 minuto y 30 segundos".
QString durationText(int seconds);

// "2.097.152 bytes (2,0 MB)".
QString sizeText(qint64 bytes);

// A message too large for the server: both sizes, the limit when the server announced one and
// the message is over it.
QString tooLargeDescription(const QString& host, qint64 messageSize, qint64 limit);

// What the user is told when the transfer was stopped before the message was complete.
extern const QString kNotSent;

} // namespace velmora::mail
