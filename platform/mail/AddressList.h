#pragma once

#include <QList>
#include <QString>

namespace velmora::mail {

struct Mailbox {
    QString name;    // display name, may be empty
    QString address; // local-part@domain
};

// Recipient lists as the user types them.
class AddressList {
public:
    // Addresses separated by commas or semicolons, each a bare address or a display name with
    // the address in angle brackets. Empty entries are skipped. Throws MailError naming the
    // first entry that is not one mailbox with a domain (group syntax included).
    static QList<Mailbox> parse(const QString& typed);

    // Exactly one mailbox (the sender); throws MailError otherwise.
    static Mailbox parseOne(const QString& typed);
};

} // namespace velmora::mail
