#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::mail {

// The name of an attached file as its headers carry it, so that common readers show the literal
// name. A short name of plain printable ASCII goes as it is. Any other (accents, a length that
// needs several lines, quotes, or a text that looks like an RFC 2047 encoded word) goes as an
// RFC 2231 `filename*` in UTF-8, first, since readers take the first of two, then as a plain
// `filename` and a Content-Type `name` in RFC 2047 encoded words, for readers that know only
// plain parameters. Encoding the look-alike too keeps it from being decoded into another name.
// Values are raw header text: folded with LF and a blank, ending in LF.

// " attachment; filename=..." — the whole Content-Disposition value.
QByteArray attachmentDisposition(const QString& fileName);

// "name=..." — the parameter to add to Content-Type.
QByteArray attachmentNameParameter(const QString& fileName);

} // namespace velmora::mail
