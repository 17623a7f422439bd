#pragma once

#include "platform/mail/ComposedMessage.h"

#include <QString>

namespace velmora::mail {

// Reads a message file (.eml, or one message of a Maildir folder) written by this program or by
// another, as a message to go on writing: addresses decoded ("Name <address>, …"), the HTML body
// with its cid: pictures and background referring to files taken out of the message, the other
// parts as attachments by their own names, priority and receipt. The files are written into a
// new folder made inside folder (private to the user). Throws MailError with one Spanish
// sentence when the file is not a message, has no HTML part, or cannot be read; nothing is left
// behind then.
ComposedMessage readMessageFile(const QString& path, const QString& folder);

} // namespace velmora::mail
