#pragma once

#include "platform/gdi/GdiObject.h"

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <optional>

namespace velmora::gdi {

// A device context's state. A memory context draws on its selected bitmap, an image context
// on an image that its owner keeps (a window's paint buffer), the screen context on nothing:
// it is read through a grab of the screen.
class DeviceContextObject : public GdiObject {
public:
    enum class Type { Memory, Image, Screen };

    DeviceContextObject(Type contextType, QImage* target)
        : GdiObject(ObjectKind::DeviceContext), type(contextType), external(target)
    {
    }

    Type type;
    QImage* external;

    HBITMAP bitmap;
    HBRUSH brush;
    HPEN pen;
    HFONT font;
    HPALETTE palette;

    COLORREF textColour = 0x000000;
    COLORREF backgroundColour = 0xFFFFFF;
    COLORREF dcBrushColour = 0xFFFFFF;
    int backgroundMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int mapMode = MM_TEXT;
    QPoint viewportOrigin;
    QPoint position; // current position, logical
    std::optional<QRegion> clip; // device coordinates; none: the whole surface
    // The part of a shared surface that the context may draw on at all (a window's part of a
    // paint buffer); the clipping region always stays within it. None: the whole surface.
    std::optional<QRegion> bounds;
};

} // namespace velmora::gdi
