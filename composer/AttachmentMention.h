#pragma once

#include <QString>

namespace velmora {

// Whether a text speaks of an attachment in Spanish ("adjunto", "te envío el archivo", "anexo"…):
// whole words, accents and case ignored. Web and mail addresses in the text are not read, so a
// link to ".../adjunto.pdf" says nothing.
bool speaksOfAttachment(const QString& text);

} // namespace velmora
