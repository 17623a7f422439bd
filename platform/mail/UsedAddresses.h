#pragma once

#include <QStringList>

namespace velmora::mail {

class Maildir;

// The addresses the sent messages of a folder went to (To, CC and BCC), each once as
// "Name <address>" (or the bare address), the most used first and, among equals, the most
// recently used.
QStringList usedAddresses(const Maildir& sent);

} // namespace velmora::mail
