#pragma once

#include "platform/controls/PictureObject.h"

#include <QVariant>
#include <memory>

namespace velmora {

// A picture as a control stores it in its property store: a bitmap (or any picture that is not
// an icon) as itself; an icon as a nested bag of its colour ("c") and mask ("m") bitmaps, whose
// contents are the stored value. Nothing for a null picture or an icon that cannot be read.
QVariant storedPicture(const std::shared_ptr<PictureObject>& picture);
// The picture back from a stored value, an icon rebuilt from its two bitmaps; null when the
// value holds no picture.
std::shared_ptr<PictureObject> pictureFromStore(const QVariant& value);

} // namespace velmora
