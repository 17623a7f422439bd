#pragma once

typedef struct _GMimeObject GMimeObject;
typedef struct _GMimeStream GMimeStream;

namespace velmora::mail {

// Initialises GMime once for the process; every user of GMime calls it first.
void ensureGMime();

// Writes a message or part with CR LF line ends (GMime writes LF unless told) and flushes;
// false when writing failed, errno telling why.
bool writeWithCrlf(GMimeObject* object, GMimeStream* stream);

} // namespace velmora::mail
