#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velmora::mail {

// The charset to declare for a text file: "utf-8" when its bytes are valid UTF-8 and not all
// ASCII; empty otherwise (ASCII needs no label, and any other text is not guessed at). Read in
// chunks, each given in order to add().
class TextCharset {
public:
    void add(QByteArrayView chunk);
    QByteArray charset();

private:
    QByteArray m_pending;   // a character split between two chunks
    bool m_beyondAscii = false;
    bool m_invalid = false;
};

} // namespace velmora::mail
