#pragma once

#include "platform/gdi/GdiTypes.h"

namespace velmora {

// A memory context made for one operation, with a bitmap and optionally a palette selected,
// all given back (and the bitmap deleted when it was handed over) when it goes.
class ScratchSurface {
public:
    enum class Bitmap { Owned, Borrowed };

    ScratchSurface(gdi::HDC compatibleWith, gdi::HBITMAP bitmap, Bitmap ownership = Bitmap::Owned,
                   gdi::HPALETTE palette = {});
    ~ScratchSurface();
    ScratchSurface(const ScratchSurface&) = delete;
    ScratchSurface& operator=(const ScratchSurface&) = delete;

    gdi::HDC hdc() const { return m_hdc; }

private:
    gdi::HDC m_hdc;
    gdi::HBITMAP m_bitmap;
    gdi::HBITMAP m_initialBitmap;
    gdi::HPALETTE m_initialPalette;
    bool m_ownsBitmap;
};

} // namespace velmora
