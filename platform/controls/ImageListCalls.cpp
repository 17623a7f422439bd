/*
 * Lets code that knows an image list only by an integer handle ask for its picture size, draw a
 * picture or take one as an icon. The handle is the ImageList's own address, so it keeps nothing
 * alive and must not be used once the list is gone.
 */
#include "platform/controls/ImageListCalls.h"

#include "platform/controls/ImageList.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Objects.h"

namespace velmora {

namespace {

const ImageList* listOf(HIMAGELIST list)
{
    return reinterpret_cast<const ImageList*>(list);
}

} // namespace

HIMAGELIST imageListHandle(ImageList* images)
{
    return reinterpret_cast<HIMAGELIST>(images);
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    const ImageList* images = listOf(list);
    if (!images || !cx || !cy)
        return 0;
    *cx = images->ImageWidth();
    *cy = images->ImageHeight();
    return 1;
}

BOOL ImageList_Draw(HIMAGELIST list, int i, gdi::HDC hdc, int x, int y, UINT)
{
    // The pictures keep their transparency as the icon's mask, so both styles draw the same.
    const ImageList* images = listOf(list);
    // iconImages() has no fallback for a bad index, so the range check comes first: with 3
    // pictures, i may be 0 to 2.
    if (!images || i < 0 || i >= images->count())
        return 0;
    return gdi::drawIconImages(hdc, x, y, images->iconImages(i), 0, 0, gdi::DI_NORMAL);
}

gdi::HICON ImageList_GetIcon(HIMAGELIST list, int i, UINT)
{
    const ImageList* images = listOf(list);
    if (!images || i < 0 || i >= images->count())
        return {};
    return gdi::createIconFromImage(images->image(i));
}

} // namespace velmora
