/*
 * Gives a QRegion a place among the GDI objects, tagged with its kind.
 */
#pragma once

#include "platform/gdi/GdiObject.h"

#include <QRegion>

namespace velmora::gdi {

class RegionObject : public GdiObject {
public:
    explicit RegionObject(const QRegion& area) : GdiObject(ObjectKind::Region), region(area) {}

    QRegion region;
};

} // namespace velmora::gdi
