/*
 * A new pen is solid, black and one pixel wide until changed.
 */
#pragma once

#include "platform/gdi/GdiObject.h"

namespace velmora::gdi {

class PenObject : public GdiObject {
public:
    PenObject() : GdiObject(ObjectKind::Pen) {}

    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

} // namespace velmora::gdi
