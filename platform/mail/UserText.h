#pragma once

#include <QString>

namespace velmora::mail {

// Text typed by the user loses its carriage returns and line feeds before it is parsed or
// written into a header, so that it can never start a header or an SMTP command of its own.
QString withoutLineBreaks(const QString& typed);

// Throws MailError naming the field when the text, line breaks aside, holds a control character:
// a NUL would cut the field short and the others have no place in a header.
void refuseControlCharacters(const QString& typed, const QString& field);

} // namespace velmora::mail
