#pragma once

#include <QByteArray>

namespace velmora::resgen {

// The blank message template: CR LF line ends, a blank line between elements, a final zero byte.
QByteArray blankTemplate();

} // namespace velmora::resgen
