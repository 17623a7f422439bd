#pragma once

#include <QString>

namespace velmora::mail {

// The text/plain alternative made from the body's text as the editor lays it out: blanks at
// the ends of lines and of the whole text dropped (non-breaking spaces are blanks), and long
// lines wrapped at a blank as format=flowed (RFC 3676) soft breaks, so that readers that know it
// join them again and a long word or address is never cut. Lines that a flowed reader would
// take for quotes or stuffing get a leading blank. LF line ends.
QString flowedText(const QString& text);

} // namespace velmora::mail
