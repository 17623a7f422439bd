#pragma once

#include <QStringList>

namespace velmora {

class Form1;
struct MessageRequest;

// What the loaded window starts with: the message a crashed run left, when the user takes it
// back; otherwise the message the command line asks for.
void startMessage(Form1& form, const QStringList& arguments);

// Puts the request's fields, body and files into the window; a refused address is explained
// and leaves the fields and the body empty.
void applyMessageRequest(Form1& form, const MessageRequest& request);

} // namespace velmora
