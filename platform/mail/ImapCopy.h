#pragma once

#include "platform/mail/TransportSettings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::mail {

// Where the copy of a sent message goes: the account's IMAP server, signed in to with the SMTP
// login.
struct ImapAccount {
    QString host;
    int port = 143;
    TransportSettings::Security security = TransportSettings::Security::StartTls;
    QByteArray user;
    QByteArray password;
    int timeoutSeconds = 15;
    QString caFile;

    // "imap://host:port" or "imaps://host:port", IPv6 addresses in brackets.
    QByteArray url() const;
};

// Of the folders a LIST answer names, the one for sent messages: the one flagged \Sent, else
// one named "Sent" or "Enviados" (in any case, at any level); empty when there is none. Each
// line is one untagged "* LIST (…) "/" name" response.
QString sentFolderOf(const QStringList& listLines);

// Appends the message file to the account's folder of sent messages, flagged \Seen, creating
// the folder as "Enviados" when the account has none. Throws MailError with one Spanish
// sentence.
void copyToSentFolder(const ImapAccount& account, const QString& messageFile);

} // namespace velmora::mail
