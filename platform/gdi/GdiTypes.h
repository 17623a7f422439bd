/*
 * Defines the vocabulary that the drawing calls share: typed handles, plain parameter structures
 * and the numeric constants of the Windows GDI interface. A handle carries only a number; its kind
 * lives in the C++ type, so mismatches are caught at compile time unless the handle was cast from
 * the untyped form. Many constants are bits or bit fields that callers join with OR and the
 * drawing code takes apart with AND, so their values cannot be renumbered freely.
 */
#pragma once

#include "platform/core/Color.h"
#include "platform/win/WinTypes.h"

#include <compare>
#include <cstdint>
#include <vector>

namespace velmora::gdi {

using COLORREF = ColorValue; // 0x00BBGGRR
// The top byte is set, which no 0x00BBGGRR colour has, so this cannot be mistaken for white,
// 0x00FFFFFF.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// The kinds of drawing object, each counted while alive (stock objects are not counted).
enum class ObjectKind : uint8_t {
    DeviceContext,
    Bitmap,
    Brush,
    Pen,
    Font,
    Region,
    Palette,
    Icon,
    VectorPicture,
    Count
};

// Any drawing object. Handles are never reused during a run, so a stale handle is simply
// refused instead of reaching another object.
struct HGDIOBJ {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend auto operator<=>(const HGDIOBJ&, const HGDIOBJ&) = default;
};

// `Kind` takes up no storage; it only makes each handle a distinct type. That lets the
// SelectObject overloads tell a brush from a pen, and makes passing one for the other a compile
// error.
template <ObjectKind Kind>
struct Handle {
    uint64_t value = 0;
    constexpr Handle() = default;
    // Like a cast in the other direction: the kind is checked where the handle is used.
    explicit constexpr Handle(HGDIOBJ object) : value(object.value) {}
    explicit operator bool() const { return value != 0; }
    // Implicit, so a typed handle can be passed wherever any object will do; going back needs the
    // explicit constructor.
    operator HGDIOBJ() const { return HGDIOBJ{value}; }
    friend auto operator<=>(const Handle&, const Handle&) = default;
};

using HDC = Handle<ObjectKind::DeviceContext>;
using HBITMAP = Handle<ObjectKind::Bitmap>;
using HBRUSH = Handle<ObjectKind::Brush>;
using HPEN = Handle<ObjectKind::Pen>;
using HFONT = Handle<ObjectKind::Font>;
using HRGN = Handle<ObjectKind::Region>;
using HPALETTE = Handle<ObjectKind::Palette>;
using HICON = Handle<ObjectKind::Icon>;
using HENHMETAFILE = Handle<ObjectKind::VectorPicture>;

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
};

struct BITMAP {
    LONG bmType = 0;
    LONG bmWidth = 0;
    LONG bmHeight = 0;
    LONG bmWidthBytes = 0;
    WORD bmPlanes = 1;
    WORD bmBitsPixel = 0;
};

// Blue comes first in memory, the reverse of COLORREF, whose lowest byte is red. Pure red is {0,
// 0, 255, 0} here but 0x000000FF there, so the bytes cannot be copied across unchanged.
struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

struct BITMAPINFOHEADER {
    // The size in bytes of the Windows layout: nine fields of four bytes and two of two, 9 * 4 + 2
    // * 2 = 40.
    DWORD biSize = 40;
    LONG biWidth = 0;
    LONG biHeight = 0; // negative: rows run top-down
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = 0;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Windows ends this structure with a trailing array; a vector keeps its colours elsewhere, so
    // the structure cannot be read or written as one block of bytes.
    std::vector<RGBQUAD> bmiColors;
};

struct LOGBRUSH {
    UINT lbStyle = 0;
    COLORREF lbColor = 0;
    LONG lbHatch = 0;
};

constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight = 0; // negative: character height in pixels; positive: cell height
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRICA {
    LONG tmHeight = 0;
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmInternalLeading = 0;
    LONG tmExternalLeading = 0;
    LONG tmAveCharWidth = 0;
    LONG tmMaxCharWidth = 0;
    LONG tmWeight = 0;
    LONG tmOverhang = 0;
    LONG tmDigitizedAspectX = 0;
    LONG tmDigitizedAspectY = 0;
    BYTE tmItalic = 0;
    BYTE tmUnderlined = 0;
    BYTE tmStruckOut = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
};

struct TRIVERTEX {
    LONG x = 0;
    LONG y = 0;
    WORD Red = 0; // each channel c of a colour is given as c * 256
    // Full intensity is 255 * 256 = 0xFF00, not 0xFFFF.
    WORD Green = 0;
    WORD Blue = 0;
    WORD Alpha = 0;
};

struct GRADIENT_RECT {
    ULONG_PTR UpperLeft = 0;
    ULONG_PTR LowerRight = 0;
};

struct ICONINFO {
    BOOL fIcon = 1;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    // CreateIconIndirect leaves both bitmaps to the caller; GetIconInfo returns two new ones,
    // which the caller has to delete.
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

struct DRAWTEXTPARAMS {
    UINT cbSize = 20;
    int iTabLength = 0;
    int iLeftMargin = 0;
    int iRightMargin = 0;
    UINT uiLengthDrawn = 0;
};

// Raster operations of three operands (pattern, source, destination).
constexpr DWORD SRCCOPY = 0x00CC0020;
// Bits 16 to 23 are a truth table: the result for pattern P, source S and destination D is bit 4P
// + 2S + D. SRCAND has 0x88, bits 3 and 7, the two cases where S and D are both 1. The blits in
// Icons.cpp pass this byte alone.
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// Destination AND NOT source: clears the destination where the source is white.
constexpr DWORD DEST_AND_NOT_SOURCE = 0x00220326;

// Binary raster operations of pens and shape interiors (SetROP2).
constexpr int R2_BLACK = 1;
// The mode minus 1 is a truth table as well, indexed by 2 * pen + destination. R2_COPYPEN is 13,
// which gives 12 or binary 1100: 1 exactly where the pen is 1. R2_XORPEN gives 6, binary 0110.
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

constexpr int MM_TEXT = 1;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_PALETTE = 15;
constexpr int DEFAULT_GUI_FONT = 17;
// A solid brush in the colour that SetDCBrushColor gives the context it fills.
constexpr int DC_BRUSH = 18;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HATCHED = 2;
constexpr UINT BS_PATTERN = 3;

constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE NONANTIALIASED_QUALITY = 3;

// GetCurrentObject kinds.
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_FONT = 6;

// GetDeviceCaps indexes.
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int RC_BITBLT = 0x0001;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_STRETCHBLT = 0x0800;

// Results of the clipping calls.
constexpr int RGN_ERROR = 0;
// An empty region is a result of its own, distinct from the 0 of an error.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;

constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD BI_RGB = 0;

constexpr UINT GRADIENT_FILL_RECT_H = 0;
constexpr UINT GRADIENT_FILL_RECT_V = 1;

constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;

constexpr UINT BDR_RAISEDOUTER = 0x0001;
constexpr UINT BDR_SUNKENOUTER = 0x0002;
constexpr UINT BDR_RAISEDINNER = 0x0004;
constexpr UINT BDR_SUNKENINNER = 0x0008;
// Each style joins one outer bit with one inner bit. Etched sinks the outer line and raises the
// inner one, which reads as a groove; bump is the opposite, a ridge.
constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr UINT BF_LEFT = 0x0001;
constexpr UINT BF_TOP = 0x0002;
constexpr UINT BF_RIGHT = 0x0004;
constexpr UINT BF_BOTTOM = 0x0008;
constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr UINT BF_MIDDLE = 0x0800;
// Swaps the two light colours used for the top and left lines of raised borders; sunken borders
// ignore it.
constexpr UINT BF_SOFT = 0x1000;
constexpr UINT BF_ADJUST = 0x2000;
constexpr UINT BF_FLAT = 0x4000;
constexpr UINT BF_MONO = 0x8000;

constexpr UINT DFC_BUTTON = 4;
// Part of a five-bit kind field, compared as a whole after masking with 0x001F, while the states
// below are independent bits.
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
constexpr UINT DFCS_FLAT = 0x4000;
constexpr UINT DFCS_MONO = 0x8000;

// The picture kind fills the low four bits and the DSS states lie above them, so DrawStateA
// separates the two with 0x000F and 0x0FF0.
constexpr UINT DST_ICON = 0x0003;
constexpr UINT DST_BITMAP = 0x0004;
constexpr UINT DSS_NORMAL = 0x0000;
constexpr UINT DSS_DISABLED = 0x0020;
constexpr UINT DSS_MONO = 0x0080;

constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXMENUCHECK = 71;

} // namespace velmora::gdi
