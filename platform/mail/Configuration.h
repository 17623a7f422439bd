#pragma once

#include "platform/mail/Fields.h"

#include <QString>

namespace velmora::mail {

// The account a message is sent through: the configuration fields (server, port, user,
// password, security, time-out, authentication) and, for tests and private servers, the file of
// certificate authorities that the server's certificate is checked against and how long the
// server's answer to a whole message is waited for.
class Configuration {
public:
    Configuration();

    Fields& fields() { return fields_; }
    const Fields& fields() const { return fields_; }

    // Empty: the system's store of trusted certificates.
    void setCertificateAuthorityFile(const QString& path) { caFile_ = path; }
    const QString& certificateAuthorityFile() const { return caFile_; }

    // The answer to the end of the message data may take long (the server checks the message
    // then): RFC 5321 recommends waiting 10 minutes for it, whatever the other waits.
    static constexpr int kRecommendedFinalReplySeconds = 600;
    void setFinalReplyTimeout(int seconds) { finalReplySeconds_ = seconds; }
    int finalReplyTimeout() const { return finalReplySeconds_; }

private:
    Fields fields_;
    QString caFile_;
    int finalReplySeconds_ = kRecommendedFinalReplySeconds;
};

} // namespace velmora::mail
