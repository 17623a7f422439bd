/*
 * Gives SVG pictures the life of a metafile handle: created into the shared object table, looked
 * up by handle for playing or measuring, and removed on deletion. Each use goes through a lookup
 * that demands the vector picture kind, so handles of other objects are turned down.
 */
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
    // The kind check comes first because remove() is given only the handle and would not be told
    // what kind is meant.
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
    if (!surface)
        return 0;
    const QRectF target(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    // The painted area is bounded in device coordinates, while `target` stays in logical ones for
    // the painter.
    raster::paintBlended(*dc, surface, raster::deviceRect(*dc, rect.left, rect.top, rect.right, rect.bottom),
                         [&](QPainter& painter) {
                             painter.setRenderHint(QPainter::Antialiasing);
                             object->renderer().render(&painter, target);
                         });
    return 1;
}

QSizeF vectorPictureSize(HENHMETAFILE picture)
{
    const VectorPictureObject* object = pictureOf(picture);
    // A default QSizeF is -1 by -1, so test it with isEmpty() rather than against zero.
    return object ? object->naturalSize() : QSizeF();
}

} // namespace velmora::gdi
