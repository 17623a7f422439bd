#pragma once

#include "platform/gdi/GdiTypes.h"

namespace velmora::gdi {

// The shared 1 x 1 one-bit bitmap that fresh memory contexts hold and that zero-sized
// compatible bitmaps are.
HBITMAP defaultBitmap();

} // namespace velmora::gdi
