#pragma once

#include "platform/mail/Fields.h"

#include <QString>

namespace velmora::mail {

// The account a message is sent through: the configuration fields (server, port, user,
// password, security, time-out, authentication) and, for tests and private servers, the file of
// certificate authorities that the server's certificate is checked against.
class Configuration {
public:
    Configuration();

    Fields& fields() { return fields_; }
    const Fields& fields() const { return fields_; }

    // Empty: the system's store of trusted certificates.
    void setCertificateAuthorityFile(const QString& path) { caFile_ = path; }
    const QString& certificateAuthorityFile() const { return caFile_; }

private:
    Fields fields_;
    QString caFile_;
};

} // namespace velmora::mail
