/*
 * Creates and frees device contexts and keeps the state that drawing reads from them: selected
 * objects, colours, modes, origin and clip. Contexts live in the shared object table and are
 * looked up again from their handle, with a failure value for a handle that is not a context.
 * Selecting an object raises its selection count and replacing it lowers the count. A context
 * therefore has to be ended by its matching call, DeleteDC for a memory context and ReleaseDC for
 * a screen or image one, or its objects stay counted as selected.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/BitmapObject.h"
#include "platform/gdi/ObjectTable.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/RegionObject.h"
#include "platform/gdi/ScreenInfo.h"
#include "platform/gdi/StockObjects.h"

namespace velmora::gdi {

namespace {

using Type = DeviceContextObject::Type;

ObjectTable& table()
{
    return ObjectTable::instance();
}

// Counts the object as selected (stock objects are not counted).
void holdSelected(HGDIOBJ handle, HDC hdc)
{
    GdiObject* object = table().find(handle);
    if (object && !object->stock) {
        // selectedIn names only the latest context. A brush, pen, font or palette may be selected
        // in several at once; for bitmaps SelectObject prevents that, so there it names the sole
        // holder.
        ++object->selections;
        object->selectedIn = hdc;
    }
}

void releaseSelected(HGDIOBJ handle)
{
    GdiObject* object = table().find(handle);
    // The count drops inside the condition, after null and stock objects are ruled out; selectedIn
    // is cleared only when the last selection ends.
    if (object && !object->stock && --object->selections == 0)
        object->selectedIn = HDC();
}

HDC newContext(Type type, QImage* target)
{
    auto dc = std::make_unique<DeviceContextObject>(type, target);
    if (type == Type::Memory)
        dc->bitmap = defaultBitmap();
    // Stock objects go straight into the slots, since holdSelected would not count them. With
    // these slots filled from the start, the first selection has a previous handle to return.
    dc->brush = HBRUSH(GetStockObject(WHITE_BRUSH));
    dc->pen = HPEN(GetStockObject(BLACK_PEN));
    dc->font = HFONT(GetStockObject(SYSTEM_FONT));
    dc->palette = HPALETTE(GetStockObject(DEFAULT_PALETTE));
    return HDC(table().add(std::move(dc)));
}

void freeContext(HDC hdc, DeviceContextObject& dc)
{
    // The releases come before the removal because they read `dc`, which the table owns.
    releaseSelected(dc.bitmap);
    releaseSelected(dc.brush);
    releaseSelected(dc.pen);
    releaseSelected(dc.font);
    releaseSelected(dc.palette);
    table().remove(hdc);
}

template <class Handle>
Handle swapSelected(HDC hdc, Handle& slot, Handle replacement, ObjectKind kind)
{
    // The lookup demands the right kind, so a stale handle or one of another kind leaves the slot
    // as it was and returns a null handle.
    if (!table().find<GdiObject>(replacement, kind))
        return {};
    const Handle previous = slot;
    // Selecting the object already in the slot succeeds without touching its count.
    if (previous == replacement)
        return previous;
    holdSelected(replacement, hdc);
    releaseSelected(previous);
    slot = replacement;
    return previous;
}

int regionKind(const std::optional<QRegion>& clip)
{
    // No clip at all means that everything may be drawn, which is reported as a simple region; an
    // empty clip means that nothing may.
    if (!clip)
        return SIMPLEREGION;
    if (clip->isEmpty())
        return NULLREGION;
    return clip->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Serves the setters: stores a value through a pointer to member and returns the former one, or
// `failure` for an unknown context. It checks no ranges, so setters with a limited set of modes
// test them first.
template <class Value, class Field>
Value exchange(HDC hdc, Field DeviceContextObject::*field, Value value, Value failure)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return failure;
    const Value previous = static_cast<Value>(dc->*field);
    dc->*field = value;
    return previous;
}

template <class Value, class Field>
Value read(HDC hdc, Field DeviceContextObject::*field, Value failure)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    return dc ? static_cast<Value>(dc->*field) : failure;
}

} // namespace

HDC CreateCompatibleDC(HDC hdc)
{
    // A null handle is accepted. Another handle is only checked to be a context; nothing is taken
    // over from it, and the new context starts with the default bitmap.
    if (hdc && !raster::contextOf(hdc))
        return {};
    return newContext(Type::Memory, nullptr);
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc || dc->type != Type::Memory)
        return 0;
    freeContext(hdc, *dc);
    return 1;
}

HDC GetDC()
{
    return newContext(Type::Screen, nullptr);
}

HDC createImageDC(QImage* target, const std::optional<QRegion>& bounds)
{
    if (!target)
        return {};
    const HDC hdc = newContext(Type::Image, target);
    DeviceContextObject* dc = raster::contextOf(hdc);
    // `bounds` keeps the outer limit while `clip` changes, so that resetting the clip later
    // returns to this limit and not to the whole image.
    dc->bounds = bounds;
    dc->clip = bounds;
    return hdc;
}

BOOL ReleaseDC(HDC hdc)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc || dc->type == Type::Memory)
        return 0;
    freeContext(hdc, *dc);
    return 1;
}

HBITMAP SelectObject(HDC hdc, HBITMAP bitmap)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc || dc->type != Type::Memory)
        return {};
    const BitmapObject* object = table().find<BitmapObject>(bitmap, ObjectKind::Bitmap);
    // One bitmap, one context: the shared default bitmap is the only exception.
    if (object && object->selections > 0 && object->selectedIn != hdc && !object->stock)
        return {};
    // A handle that is no bitmap gets past the test above as null and is refused in swapSelected.
    return swapSelected(hdc, dc->bitmap, bitmap, ObjectKind::Bitmap);
}

HBRUSH SelectObject(HDC hdc, HBRUSH brush)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    return dc ? swapSelected(hdc, dc->brush, brush, ObjectKind::Brush) : HBRUSH();
}

HPEN SelectObject(HDC hdc, HPEN pen)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    return dc ? swapSelected(hdc, dc->pen, pen, ObjectKind::Pen) : HPEN();
}

HFONT SelectObject(HDC hdc, HFONT font)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    return dc ? swapSelected(hdc, dc->font, font, ObjectKind::Font) : HFONT();
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    return dc ? swapSelected(hdc, dc->palette, palette, ObjectKind::Palette) : HPALETTE();
}

UINT RealizePalette(HDC)
{
    // No palette entries are mapped, in keeping with the SIZEPALETTE of 0 that GetDeviceCaps
    // reports.
    return 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour)
{
    // The colour is stored as translateColor returns it, so a later call gives back the translated
    // value, which need not be the one passed in.
    return exchange(hdc, &DeviceContextObject::textColour, translateColor(colour), CLR_INVALID);
}

COLORREF GetTextColor(HDC hdc)
{
    return read(hdc, &DeviceContextObject::textColour, CLR_INVALID);
}

COLORREF SetBkColor(HDC hdc, COLORREF colour)
{
    return exchange(hdc, &DeviceContextObject::backgroundColour, translateColor(colour), CLR_INVALID);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (dc && type == OBJ_FONT)
        return dc->font;
    // The font is available from each type of context, but a bitmap only from a memory context,
    // the one type that lets a bitmap be selected.
    if (!dc || type != OBJ_BITMAP || dc->type != DeviceContextObject::Type::Memory)
        return {};
    return dc->bitmap;
}

COLORREF GetBkColor(HDC hdc)
{
    return read(hdc, &DeviceContextObject::backgroundColour, CLR_INVALID);
}

COLORREF SetDCBrushColor(HDC hdc, COLORREF colour)
{
    return exchange(hdc, &DeviceContextObject::dcBrushColour, translateColor(colour), CLR_INVALID);
}

COLORREF GetDCBrushColor(HDC hdc)
{
    return read(hdc, &DeviceContextObject::dcBrushColour, CLR_INVALID);
}

int SetBkMode(HDC hdc, int mode)
{
    // Both valid modes are nonzero, which leaves 0 free to mean failure.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return exchange(hdc, &DeviceContextObject::backgroundMode, mode, 0);
}

int GetBkMode(HDC hdc)
{
    return read(hdc, &DeviceContextObject::backgroundMode, 0);
}

int SetROP2(HDC hdc, int mode)
{
    // The R2 codes run without gaps from 1 to 16, so testing the two ends is enough.
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return exchange(hdc, &DeviceContextObject::rop2, mode, 0);
}

int GetROP2(HDC hdc)
{
    return read(hdc, &DeviceContextObject::rop2, 0);
}

int SetStretchBltMode(HDC hdc, int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return exchange(hdc, &DeviceContextObject::stretchMode, mode, 0);
}

int GetStretchBltMode(HDC hdc)
{
    return read(hdc, &DeviceContextObject::stretchMode, 0);
}

int SetMapMode(HDC hdc, int mode)
{
    // In MM_TEXT one logical unit is one pixel; refusing the other modes means no scaling has to
    // be considered.
    if (mode != MM_TEXT)
        return 0;
    return exchange(hdc, &DeviceContextObject::mapMode, mode, 0);
}

int GetMapMode(HDC hdc)
{
    return read(hdc, &DeviceContextObject::mapMode, 0);
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    // The old origin is written out before it is overwritten; a caller that does not need it
    // passes null.
    if (previous)
        *previous = POINT{dc->viewportOrigin.x(), dc->viewportOrigin.y()};
    dc->viewportOrigin = QPoint(x, y);
    return 1;
}

BOOL GetViewportOrgEx(HDC hdc, POINT& origin)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    origin = POINT{dc->viewportOrigin.x(), dc->viewportOrigin.y()};
    return 1;
}

int SelectClipRgn(HDC hdc, HRGN region)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return RGN_ERROR;
    if (!region) {
        // A null region removes the caller's clip but not the limit given to createImageDC.
        dc->clip = dc->bounds;
        return SIMPLEREGION;
    }
    const RegionObject* object = table().find<RegionObject>(region, ObjectKind::Region);
    if (!object)
        return RGN_ERROR;
    // The clip is a copy, so changing or deleting the region later has no effect on it. Its
    // coordinates are taken as device coordinates: the viewport origin is not added, unlike in
    // ExcludeClipRect.
    dc->clip = dc->bounds ? object->region.intersected(*dc->bounds) : object->region;
    return regionKind(dc->clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return RGN_ERROR;
    // Without a clipping region everything may be drawn: start from a plane larger than any surface.
    constexpr int kFar = 1 << 27;
    const QRegion current = dc->clip ? *dc->clip : QRegion(-kFar, -kFar, 2 * kFar, 2 * kFar);
    // The rectangle is logical and is converted first. Cutting a hole from the middle of a single
    // rectangle leaves four around it, so the result is then COMPLEXREGION.
    dc->clip = current.subtracted(raster::deviceRect(*dc, left, top, right, bottom));
    return regionKind(dc->clip);
}

std::optional<QRegion> clipRegionOf(HDC hdc)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    // An unclipped context and an unknown handle both give nullopt, so callers that must tell them
    // apart have to check the handle themselves.
    return dc ? dc->clip : std::nullopt;
}

int GetDeviceCaps(HDC hdc, int index)
{
    if (!raster::contextOf(hdc))
        return 0;
    // The answers describe the screen for each type of context: a memory context holding a one-bit
    // bitmap still reports the screen's depth for BITSPIXEL. An index not listed gives 0, the same
    // as an unknown context.
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return logicalDpi();
    case BITSPIXEL: return screenDepth();
    case PLANES: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
    case SIZEPALETTE: return 0;
    case HORZRES: return screenGeometry().width();
    case VERTRES: return screenGeometry().height();
    default: return 0;
    }
}

} // namespace velmora::gdi
