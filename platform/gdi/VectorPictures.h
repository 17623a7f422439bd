#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QByteArray>
#include <QSizeF>

namespace velmora::gdi {

// Vector pictures take the place of enhanced metafiles: an SVG document, played into a
// rectangle of a context. 0 when the data is not valid SVG.
HENHMETAFILE createVectorPicture(const QByteArray& svg);
BOOL DeleteEnhMetaFile(HENHMETAFILE picture);
// Scales the picture into the rectangle, blending it over what is there.
BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE picture, const RECT& rect);
// The natural size in CSS pixels (1/96 inch); empty for an unknown handle.
QSizeF vectorPictureSize(HENHMETAFILE picture);

} // namespace velmora::gdi
