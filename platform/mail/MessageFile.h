#pragma once

#include <QString>
#include <QStringList>

namespace velmora::mail {

// A message read from a file (.eml or one message of a Maildir folder), written by this program
// or by another, in the terms of the composer: its pictures and attachments taken out into files.
struct OpenedMessage {
    QString to, cc, bcc;   // "Name <address>, …", decoded
    QString subject;
    QString html;          // the HTML body; its cid: pictures refer to the files taken out
    QStringList attachments;
    int priority = 1;      // 0 low, 1 normal, 2 high
    bool receipt = false;  // a read receipt is asked for
};

// Reads the message at path; its pictures and attachments are written into a new folder made
// inside folder (private to the user). Throws MailError with one Spanish sentence when the file
// is not a message, has no HTML part, or cannot be read; nothing is left behind then.
OpenedMessage readMessageFile(const QString& path, const QString& folder);

} // namespace velmora::mail
