#pragma once

#include "platform/core/Color.h"

#include <QString>

namespace velmora {

// The page colour as the document writes it: "#" and the red, green and blue parts of the
// colour value (red in the low byte), two upper-case hexadecimal digits each.
QString ColorToHTML(ColorValue v);

} // namespace velmora
