#pragma once

#include "platform/mail/ComposedMessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace velmora {

class Form1;
struct MessageRequest;

// What the loaded window starts with: the message a crashed run left, when the user takes it
// back; otherwise the message the command line asks for.
void startMessage(Form1& form, const QStringList& arguments);

// The one sentence that names the files asked for that are not there.
QString missingFilesSentence(const QStringList& paths);

// The message a request asks for, written over the one shown: its fields with the rows of the
// copies given shown, its text at the end of the body, its files attached after those listed.
// A refused address leaves the fields and the body as they are. Addresses among the files that
// name no file of this computer are given back apart.
struct RequestedMessage {
    mail::ComposedMessage message;
    QList<QUrl> notFiles;
};
RequestedMessage requestedMessage(const mail::ComposedMessage& shown, const MessageRequest& request);

// Shows the message the request asks for; a refused address or an address that is no file is
// explained once the window holds the rest.
void applyMessageRequest(Form1& form, const MessageRequest& request);

} // namespace velmora
