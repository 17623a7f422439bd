#pragma once

#include "platform/mail/ImapCopy.h"
#include "platform/mail/Maildir.h"

#include <QString>
#include <optional>

namespace velmora {

struct AccountSettings;

// What is kept of a message that leaves: the bytes uploaded, as one message of the sent folder,
// and, when the account asks for it, a copy in its IMAP server's folder of sent messages. A copy
// that cannot be kept is told to the user; it never turns a delivered message into a failed one.
class SentCopy {
public:
    // Opens the copy in the sent folder before the upload; the password signs in to the IMAP
    // server as it does to the SMTP one.
    SentCopy(const AccountSettings& account, const QString& password, int timeoutSeconds);

    // Where the upload writes as it goes; nothing when the folder cannot take a message.
    mail::Maildir::Delivery* delivery() { return m_delivery ? &*m_delivery : nullptr; }

    // After the server accepted the message: keeps it, returns what could not be kept (one
    // Spanish sentence a copy, empty when all went well). Blocks; runs on the sending thread.
    QString keep();

private:
    std::optional<mail::Maildir::Delivery> m_delivery;
    std::optional<mail::ImapAccount> m_imap;
    QString m_failure;
};

} // namespace velmora
