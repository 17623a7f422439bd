#pragma once

#include <QString>
#include <QtGlobal>

namespace velmora {

// The number in digits grouped by thousands with the user's thousands separator
// ("2.000.000" or "2,000,000"), whatever the locale's own rules for short numbers.
QString groupedNumber(qint64 value);

// The size as a file list shows it: whole kilobytes rounded up past every started one,
// bytes / 1024 + 1, grouped, followed by " KB" (0 -> "1 KB", 1024 -> "2 KB"). A negative size
// gives an empty text.
QString kilobyteText(qint64 bytes);

} // namespace velmora
