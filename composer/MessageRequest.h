#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// A message asked for on the command line: a "mailto:" address (RFC 6068) and files to attach.
struct MessageRequest {
    QString to, cc, bcc, subject, body;   // addresses joined with ", "
    QStringList files;                    // as given: paths or "file:" URLs
    // Why the "mailto:" address was not taken; the message is then empty but for the files.
    QString problem;
};

// Reads the program's arguments (the program's name left out). The first "mailto:" argument
// gives the fields; every other argument is a file. A header field that would carry a line
// break or another control character, bad percent-encoding or text that is not UTF-8 makes the
// whole address refused.
MessageRequest parseCommandLine(const QStringList& arguments);

} // namespace velmora
