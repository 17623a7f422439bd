#pragma once

#include <QRect>

namespace velmora::gdi {

// What the drawing layer needs to know of the primary screen.
int logicalDpi();
int screenDepth();
QRect screenGeometry();
// The screen's pixels can be read (an X server); not on Wayland or the offscreen platform.
bool screenCanBeSampled();
// A compositing manager draws the shadows of windows that ask for one; on an X server only when
// one runs (never on Xvfb alone).
bool compositorDrawsShadows();

} // namespace velmora::gdi
