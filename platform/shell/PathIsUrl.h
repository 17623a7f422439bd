#pragma once

#include <QString>

namespace velmora {

// 1 when the text has the form of a URL ("http://...", "file:///...", "cid:x", "mailto:a@b"):
// a scheme of at least two characters (a letter, then letters, digits, "+", "-" or ".") and a
// colon. Anything else gives 0, drive paths such as "C:\fondo.gif" and plain paths included.
// Whether the address exists is not checked.
int PathIsURLA(const QString& text);

} // namespace velmora
