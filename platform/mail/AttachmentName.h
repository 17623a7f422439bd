#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::mail {

// The name of an attached file as its headers carry it, so that common readers show the literal
// name. A short name of plain printable ASCII goes as it is. Any other (accents, a length that
// needs several lines, quotes, or a text that looks like an RFC 2047 encoded word) goes first as
// an RFC 2231 `filename*` (and Content-Type `name*`) in UTF-8, since readers take the first of
// two, then as a plain `filename` and `name` holding a short ASCII rendering of it, for readers
// that know only plain parameters ("Informe_año «final».pdf" gives "Informe_ano final.pdf").
// An encoded word never stands inside the quotes, where RFC 2047 forbids it and readers then
// take the look-alike for another name. Values are raw header text: folded with LF and a
// blank, ending in LF.

// " attachment; filename=..." — the whole Content-Disposition value.
QByteArray attachmentDisposition(const QString& fileName);

// "name=..." — the parameter to add to Content-Type.
QByteArray attachmentNameParameter(const QString& fileName);

} // namespace velmora::mail
