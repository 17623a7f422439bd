#pragma once

#include <QList>
#include <QString>

namespace velmora::mail {

struct Mailbox {
    QString name;    // display name, may be empty
    QString address; // local-part@domain

    // The address as SMTP carries it: the local part in UTF-8, the domain in punycode.
    QByteArray wireAddress() const;
    bool hasInternationalLocalPart() const;
};

// Recipient lists as the user types them.
class AddressList {
public:
    // Addresses separated by commas or semicolons, each a bare address or a display name with
    // the address in angle brackets. Empty entries are skipped. Throws MailError naming the
    // field and the first entry that is not one mailbox with a domain (group syntax included),
    // whose local part is longer than 64 bytes or whose address is longer than 254, or naming
    // the field when it holds a control character.
    static QList<Mailbox> parse(const QString& typed, const QString& field);

    // Exactly one mailbox (the sender); throws MailError otherwise.
    static Mailbox parseOne(const QString& typed, const QString& field);

    // The mailbox as it would be typed, which parse() reads back as it is: the name quoted, any
    // line break in it a blank.
    static QString text(const Mailbox& mailbox);
};

} // namespace velmora::mail
