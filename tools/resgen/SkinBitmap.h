#pragma once

#include <QImage>

namespace velmora::resgen {

enum class Skin { Blue, Grey };   // "BITMAP_0", "BITMAP_1"

// The 220 x 23 toolbar skin: twelve framed button pieces, the arrow cell, the separator cell,
// the background column and the colour samples, black everywhere else (the key colour).
QImage skinBitmap(Skin skin);

} // namespace velmora::resgen
