#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"

namespace velmora {

class ImageList;

// An image list as the toolbar messages hand it out: the ImageList's address, 0 for none.
using HIMAGELIST = uintptr_t;
HIMAGELIST imageListHandle(ImageList* images);

constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

// The size of the list's pictures; false (and nothing written) for no list.
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Draws picture i with its top-left corner at (x, y); its transparent parts leave the context
// as it was.
BOOL ImageList_Draw(HIMAGELIST list, int i, gdi::HDC hdc, int x, int y, UINT style);
// A new icon of picture i, which the caller destroys; 0 for no such picture.
gdi::HICON ImageList_GetIcon(HIMAGELIST list, int i, UINT flags);

} // namespace velmora
