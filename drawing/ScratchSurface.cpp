/*
 * Holds a temporary memory context with a bitmap selected, and undoes the selections in its
 * destructor.
 */
#include "drawing/ScratchSurface.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Objects.h"

namespace velmora {

ScratchSurface::ScratchSurface(gdi::HDC compatibleWith, gdi::HBITMAP bitmap, Bitmap ownership, gdi::HPALETTE palette)
    : m_hdc(gdi::CreateCompatibleDC(compatibleWith))
    , m_bitmap(bitmap)
    , m_initialBitmap(gdi::SelectObject(m_hdc, bitmap))
    , m_ownsBitmap(ownership == Bitmap::Owned)
{
    if (palette) {
        m_initialPalette = gdi::SelectPalette(m_hdc, palette, 1);
        gdi::RealizePalette(m_hdc);
    }
}

ScratchSurface::~ScratchSurface()
{
    // The bitmap must leave the context first, because GDI does not delete a bitmap that is still
    // selected.
    if (m_initialBitmap)
        gdi::SelectObject(m_hdc, m_initialBitmap);
    if (m_ownsBitmap)
        gdi::DeleteObject(m_bitmap);
    // The same holds for the palette, which belongs to the caller.
    if (m_initialPalette) {
        gdi::SelectPalette(m_hdc, m_initialPalette, 1);
        gdi::RealizePalette(m_hdc);
    }
    gdi::DeleteDC(m_hdc);
}

} // namespace velmora
