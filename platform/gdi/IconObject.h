#pragma once

#include "platform/gdi/GdiObject.h"

#include <QImage>

namespace velmora::gdi {

// An icon keeps its own copies of the colour bitmap (RGB32) and of the one-bit mask (Indexed8,
// 1 where the background shows through); drawing ANDs the mask, then XORs the colour.
class IconObject : public GdiObject {
public:
    IconObject() : GdiObject(ObjectKind::Icon) {}

    QImage colour;
    QImage mask;
    bool isIcon = true;
    DWORD hotspotX = 0;
    DWORD hotspotY = 0;
};

} // namespace velmora::gdi
