#pragma once

#include <QRect>

namespace velmora::gdi {

// What the drawing layer needs to know of the primary screen.
int logicalDpi();
int screenDepth();
QRect screenGeometry();
// The screen's pixels can be read (an X server); not on Wayland or the offscreen platform.
bool screenCanBeSampled();

} // namespace velmora::gdi
