#include "platform/gdi/VectorPictures.h"

#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/VectorPictureObject.h"

#include <QPainter>
#include <QSvgRenderer>

namespace velmora::gdi {

namespace {
const VectorPictureObject* pictureOf(HENHMETAFILE picture)
{
    return ObjectTable::instance().find<VectorPictureObject>(picture, ObjectKind::VectorPicture);
}
} // namespace

HENHMETAFILE createVectorPicture(const QByteArray& svg)
{
    return HENHMETAFILE(ObjectTable::instance().add(VectorPictureObject::fromSvg(svg)));
}

BOOL DeleteEnhMetaFile(HENHMETAFILE picture)
{
    if (!pictureOf(picture))
        return 0;
    ObjectTable::instance().remove(picture);
    return 1;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE picture, const RECT& rect)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    const VectorPictureObject* object = pictureOf(picture);
    if (!dc || !object)
        return 0;
    const raster::Surface surface = raster::surfaceOf(*dc);
    const QRect target = raster::deviceRect(*dc, rect.left, rect.top, rect.right, rect.bottom);
    const QRect area = target.intersected(surface.bounds());
    if (area.isEmpty())
        return surface ? 1 : 0;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        object->renderer().render(&painter, QRectF(target.translated(-area.topLeft())));
    }
    raster::compositeLayer(*dc, surface, layer, area.topLeft(), raster::LayerMode::Blend);
    return 1;
}

QSizeF vectorPictureSize(HENHMETAFILE picture)
{
    const VectorPictureObject* object = pictureOf(picture);
    return object ? object->naturalSize() : QSizeF();
}

} // namespace velmora::gdi
