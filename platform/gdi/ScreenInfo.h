#pragma once

#include <QRect>

namespace velmora::gdi {

// What the drawing layer needs to know of the primary screen.
int logicalDpi();
int screenDepth();
QRect screenGeometry();

} // namespace velmora::gdi
