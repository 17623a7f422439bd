#pragma once

#include <QString>

namespace velmora::mail {

class SmtpConversation;
struct TransportSettings;

// What the transport knows when a transfer fails; libcurl's own error text is empty for several
// failures, so the server's last reply decides most descriptions.
struct SmtpFailure {
    int curlCode = 0;
    int systemError = 0;     // errno of a failed connection
    bool connected = false;  // the TCP connection was made
    bool dataSent = false;   // the whole message went out, its reply was awaited
    QString curlMessage;     // libcurl's error buffer, may be empty
    QString abortReason;     // set when the transfer was abandoned on purpose

    // One Spanish sentence saying what failed, with the server's reply code and text where there
    // is one.
    QString describe(const SmtpConversation& conversation, const TransportSettings& settings) const;
};

} // namespace velmora::mail
