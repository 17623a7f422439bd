#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QImage>

namespace velmora::gdi {

// Makes an icon from copies of the colour bitmap and the one-bit mask (1: background shows
// through); the caller keeps and deletes both bitmaps. 0 when either is missing or their
// sizes differ.
HICON CreateIconIndirect(const ICONINFO& info);
// New copies of the icon's colour bitmap and mask, which the caller deletes.
BOOL GetIconInfo(HICON icon, ICONINFO& info);
BOOL DestroyIcon(HICON icon);
// What an icon made from a Qt image holds: the colour (RGB32) and the one-bit mask (Indexed8,
// 1 where the background shows through). Pixels at least half opaque are the icon.
struct IconImages {
    QImage colour;
    QImage mask;
};
IconImages iconImagesOf(const QImage& image);
// An icon from a Qt image, holding iconImagesOf(image).
HICON createIconFromImage(const QImage& image);

// Draws the icon resized to cx x cy (0: its own size): DI_MASK ANDs the mask in, DI_IMAGE
// then XORs the colour bitmap (or copies it when drawn without the mask).
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFreeBrush, UINT flags);
// DrawIconEx of an icon holding these images, for pictures drawn often without making an icon
// each time.
BOOL drawIconImages(HDC hdc, int x, int y, const IconImages& images, int cx, int cy, UINT flags);
// DST_ICON or DST_BITMAP, cx x cy (0: the image's own size). DSS_NORMAL draws the image;
// DSS_MONO paints its shape with the brush (the context's brush when 0); DSS_DISABLED paints
// the shape in the 3-D highlight colour one pixel right and down, then in the button-shadow
// colour in place. The shape is every pixel that is not white once the image is drawn on white.
BOOL DrawStateA(HDC hdc, HBRUSH brush, HGDIOBJ image, int x, int y, int cx, int cy, UINT flags);

} // namespace velmora::gdi
