#pragma once

#include "platform/gdi/GdiObject.h"

#include <QImage>

namespace velmora::gdi {

class BrushObject : public GdiObject {
public:
    BrushObject() : GdiObject(ObjectKind::Brush) {}

    UINT style = BS_SOLID;
    COLORREF colour = 0;
    int hatch = HS_HORIZONTAL;
    // BS_PATTERN: a copy of the pattern bitmap, so that the bitmap can be deleted at once.
    QImage pattern;
    bool patternOneBit = false;      // drawn in the context's text (0) and background (1) colours
    bool patternColourTable = false; // a one-bit DIB section: drawn in its table's colours
};

} // namespace velmora::gdi
