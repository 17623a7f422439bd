#pragma once

#include <QByteArray>

namespace velmora::mail {

// The charset to declare for a text file: "utf-8" when its bytes are valid UTF-8 and not all
// ASCII; empty otherwise (ASCII needs no label, and any other text is not guessed at). Reads
// the open file from its start without moving its offset.
QByteArray textCharset(int fileDescriptor);

} // namespace velmora::mail
