#pragma once

#include "platform/core/Color.h"

class QWidget;

namespace velmora {

// The widget's own background through its palette, filled behind its children; the buttons on
// it take the colour too.
void setBackColor(QWidget* widget, ColorValue color);

} // namespace velmora
