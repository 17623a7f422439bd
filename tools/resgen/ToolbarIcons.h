#pragma once

#include <QImage>

namespace velmora::resgen {

constexpr int kFirstToolbarIcon = 101;
constexpr int kLastToolbarIcon = 123;
constexpr int kToolbarIconSize = 16;

// Toolbar picture `number` (101-123), 16 x 16 on a transparent background: bold, italic,
// underline, font colour, back colour, picture, link, line, table, align left, centre, right,
// justify, indent more, indent less, numbering, bullets, emoticons, then send, attach, print,
// settings, priority. A number outside the range gives a null image.
QImage toolbarIcon(int number);

// The program's own icon, 64 x 64: an envelope with a pen.
QImage applicationIconPicture();

} // namespace velmora::resgen
