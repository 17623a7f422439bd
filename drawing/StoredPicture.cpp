/*
 * Converts pictures to values for a property store and back. Icons are split into two bitmaps
 * packed as bytes, and pictureFromStore tells them from other pictures by that byte array type
 * alone.
 */
#include "drawing/StoredPicture.h"

#include "drawing/cMemDC.h"
#include "platform/controls/PropertyBag.h"
#include "platform/gdi/Icons.h"

namespace velmora {

QVariant storedPicture(const std::shared_ptr<PictureObject>& picture)
{
    // A null pointer takes this way too and is stored as a null picture inside the variant.
    if (!picture || picture->type() != PictureObject::Icon)
        return QVariant::fromValue(picture);
    gdi::ICONINFO info;
    if (!gdi::GetIconInfo(gdi::HICON(picture->handle()), info))
        return QVariant();
    PropertyBag bag;
    bag.WriteProperty(QStringLiteral("c"), QVariant::fromValue(cMemDC::BitmapToPicture(info.hbmColor)));
    bag.WriteProperty(QStringLiteral("m"), QVariant::fromValue(cMemDC::BitmapToPicture(info.hbmMask)));
    return bag.Contents();
}

std::shared_ptr<PictureObject> pictureFromStore(const QVariant& value)
{
    if (value.metaType().id() != QMetaType::QByteArray)
        return value.value<std::shared_ptr<PictureObject>>();
    PropertyBag bag;
    bag.setContents(value.toByteArray());
    const auto colour = bag.ReadProperty(QStringLiteral("c")).value<std::shared_ptr<PictureObject>>();
    const auto mask = bag.ReadProperty(QStringLiteral("m")).value<std::shared_ptr<PictureObject>>();
    // An icon needs both halves, so a bag that lacks either one gives no picture.
    if (!colour || !mask)
        return nullptr;
    gdi::ICONINFO info;
    // 1 asks for an icon; 0 would make a cursor.
    info.fIcon = 1;
    info.hbmColor = gdi::HBITMAP(colour->handle());
    info.hbmMask = gdi::HBITMAP(mask->handle());
    return cMemDC::IconToPicture(gdi::CreateIconIndirect(info));
}

} // namespace velmora
