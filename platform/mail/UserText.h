#pragma once

#include <QString>

namespace velmora::mail {

// Text typed by the user loses its carriage returns and line feeds before it is parsed or
// written into a header, so that it can never start a header or an SMTP command of its own.
QString withoutLineBreaks(const QString& typed);

} // namespace velmora::mail
