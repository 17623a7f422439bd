/*
 * Builds the template from a table of plain lines, so the line ends and the closing zero are added
 * in one place.
 */
#include "tools/resgen/BlankTemplate.h"

namespace velmora::resgen {

QByteArray blankTemplate()
{
    const char* const lines[] = {
        "<html>",
        "",
        "<head>",
        "<meta http-equiv=\"Content-Language\" content=\"es\">",
        "",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
        "",
        "<style>p.{margin:0PX}</style>",
        "",
        "</head>",
        "",
        "<body>",
        "",
        "</body>",
        "",
        "</html>",
    };
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    // Appended as a character of its own, because adding a C string stops before its terminator.
    bytes += '\0';
    return bytes;
}

} // namespace velmora::resgen
