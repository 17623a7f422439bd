#pragma once

#include "platform/controls/FontObject.h"
#include "platform/controls/PictureObject.h"
#include "platform/core/Color.h"
#include "platform/gdi/GdiTypes.h"

#include <QString>
#include <memory>
#include <span>

namespace velmora {

// An off-screen drawing surface: a memory context with its own bitmap (or a wrapper round a
// context that the caller supplies) and the drawing state that goes with it.
//
// Ownership: the surface deletes the context and bitmap that Init made (never a supplied
// context), every font made by Font, every brush and pen handed to Brush and Pen (the previous
// one when another comes, the last in Destroy) and the checkerboard brush (only in Destroy).
// Brushes and pens from CreateBrush and CreatePen, bitmaps from DetachBitmap and pictures from
// the picture members belong to the caller.
//
// Colours are 0x00BBGGRR, system colours 0x80000000 + n, and kNoColor (-1) "no colour" where a
// member says so; colours go through TranslateColor. Where a right or bottom edge is "open",
// a right edge left of the left edge means Width and a bottom edge above the top means Height.
// Failures of the drawing layer are ignored; members that need a created surface do nothing
// (and read as 0 or no object) without one.
class cMemDC {
public:
    cMemDC() = default;
    ~cMemDC();
    cMemDC(const cMemDC&) = delete;
    cMemDC& operator=(const cMemDC&) = delete;

    // Lifecycle.
    // (Re)creates the surface: a context and a PixelWidth x PixelHeight bitmap compatible with
    // hParentDC (the screen when 0), or hMemoryDC itself when given. With a parent the surface
    // takes its colours, background mode and an equivalent font, and keeps it as the default
    // destination of the copies.
    gdi::HDC Init(int PixelWidth = 0, int PixelHeight = 0, gdi::HDC hParentDC = {}, gdi::HDC hMemoryDC = {});
    void Destroy();
    // `hParentDC` becomes the parent, its background and text colours, background mode and font
    // taken as Init takes them: a surface drawn on once more, for a parent of the same depth,
    // starts as a new one would.
    void TakeParentState(gdi::HDC hParentDC);
    // The same without the font: the surface keeps the one it has.
    void TakeParentColours(gdi::HDC hParentDC);
    // Hands the own bitmap to the caller; hNewBitmap, when given, takes its place and counts as
    // the own bitmap. A context that Init made is still deleted by Destroy after this.
    gdi::HBITMAP DetachBitmap(gdi::HBITMAP hNewBitmap = {});
    bool IsCreated() const { return static_cast<bool>(m_hdc); }
    bool IsMemoryDC() const { return static_cast<bool>(m_ownBitmap); }

    // Properties.
    gdi::HDC hdc() const { return m_hdc; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    ColorValue ForeColor() const;
    void ForeColor(ColorValue NewValue);
    ColorValue BackColor() const;
    void BackColor(ColorValue NewValue);
    int BackStyle() const;
    void BackStyle(int NewValue); // 1 transparent, 2 opaque
    int DrawMode() const;
    void DrawMode(int dwValue);
    gdi::HBRUSH Brush() const { return m_brush; }
    // Selects the brush and owns it; 0 puts the context's first brush back.
    void Brush(gdi::HBRUSH lValue);
    gdi::HPEN Pen() const { return m_pen; }
    void Pen(gdi::HPEN lValue);
    // An 8 x 8 checkerboard in the text and background colours, made on first use.
    gdi::HBRUSH DotBrush();
    std::unique_ptr<FontObject> Font() const;
    void Font(const FontObject& oValue);
    int FontHeight() const;
    std::unique_ptr<FontObject> SystemIconFont() const;
    std::unique_ptr<FontObject> SystemMenuFont() const;
    // A bitmap picture holding a copy of the whole surface.
    std::shared_ptr<PictureObject> Image() const;

    // Colour and text.
    ColorValue TranslateColor(ColorValue clrColor) const;
    // DrawTextEx with the flags; the rectangle is written back (DT_CALCRECT measures).
    void DrawText(const QString& Text, int& LeftX, int& TopY, int& RightX, int& BottomY, UINT dtFlags = 0);
    void ExtTextOut(const QString& Text, int LeftX, int TopY, int RightX, int BottomY, int xOffset = 0,
                    int yOffset = 0, UINT etoFlags = 0);
    int TextWidth(const QString& sText) const;
    int TextHeight(const QString& sText) const;

    // Shapes and fills. A colour other than kNoColor makes a solid brush or one-pixel pen that
    // is used instead of the handle argument.
    void Cls(ColorValue clrFill = kNoColor, gdi::HBRUSH hbrFill = {});
    // Open edges; a brush made from clrFill is deleted afterwards.
    void FillRect(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, ColorValue clrFill = kNoColor,
                  gdi::HBRUSH hbrFill = {});
    void FillGradient(int LeftX, int TopY, int RightX, int BottomY, ColorValue clrFirst, ColorValue clrSecond,
                      bool bVertical = false);
    // The rectangle exactly as passed.
    void FrameRect(int LeftX, int TopY, int RightX, int BottomY, ColorValue clrFill = kNoColor, gdi::HBRUSH hbrFill = {});
    void DrawEdge(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, UINT Edge = gdi::BDR_SUNKENOUTER,
                  UINT flags = gdi::BF_RECT);
    void DrawFrameControl(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, UINT Type_ = gdi::DFC_BUTTON,
                          UINT Style = gdi::DFCS_BUTTONPUSH);
    // The pen always goes to Pen; a negative X1 continues from the end of the previous line.
    void DrawLine(int X1, int Y1, int X2, int Y2, ColorValue clrLine = kNoColor, gdi::HPEN hpnLine = {});
    void Rectangle(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, ColorValue clrFill = kNoColor,
                   gdi::HBRUSH hbrFill = {}, ColorValue clrOutline = kNoColor, gdi::HPEN hpnOutline = {});
    // The outline only.
    void DrawEllipse(int LeftX = 0, int TopY = 0, int RightX = -1, int BottomY = -1, ColorValue clrOutline = kNoColor,
                     gdi::HPEN hpnOutline = {});
    void SetPixel(int LeftX, int TopY, ColorValue clrColor = 0xFFFFFF);
    ColorValue GetPixel(int LeftX, int TopY) const;
    static void NormalizeRect(int& LeftX, int& TopY, int& RightX, int& BottomY);
    // A negative LeftX removes clipping.
    void SetClipRect(int LeftX, int TopY = 0, int RightX = 0, int BottomY = 0);
    // 24-bit rows, bottom row first, blue green red, each padded to 4 bytes.
    void SetDIBits(int xDest, int yDest, int nWidth, int nHeight, std::span<const BYTE> aBits, DWORD dwRop = gdi::SRCCOPY);
    gdi::HBRUSH CreateBrush(ColorValue clrFill, UINT lStyle = gdi::BS_SOLID, int lHatch = 0) const;
    gdi::HPEN CreatePen(ColorValue clrOutline, int lStyle = gdi::PS_SOLID, int lWidth = 1) const;

    // Copies. A destination (or LoadBlt's source) of 0 is the parent context; a width or
    // height of 0 is the surface's.
    void BitBlt(gdi::HDC hdcDest = {}, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0, int xSrc = 0,
                int ySrc = 0, DWORD dwRop = gdi::SRCCOPY);
    void LoadBlt(gdi::HDC hdcSrc = {}, int xSrc = 0, int ySrc = 0, int xDest = 0, int yDest = 0, int nWidth = 0,
                 int nHeight = 0, DWORD dwRop = gdi::SRCCOPY);
    void StretchBlt(gdi::HDC hdcDest = {}, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0, int xSrc = 0,
                    int ySrc = 0, int nSrcWidth = 0, int nSrcHeight = 0, DWORD dwRop = gdi::SRCCOPY);
    // Copies all but the pixels of clrMask.
    void TransBlt(gdi::HDC hdcDest = {}, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0, int xSrc = 0,
                  int ySrc = 0, ColorValue clrMask = 0xFF00FF);
    // The image's shape (what is not clrMask and comes out dark) in clrHighlight one pixel right
    // and down, then in clrShadow in place.
    void DisabledBlt(gdi::HDC hdcDest = {}, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0, int xSrc = 0,
                     int ySrc = 0, ColorValue clrMask = 0xFFFFFF, ColorValue clrHighlight = systemColor(kColor3dHighlight),
                     ColorValue clrShadow = systemColor(kColorButtonShadow));
    // Sizes as passed (0 copies nothing); with clrMask a transparent copy.
    void PaintBitmap(gdi::HBITMAP hBmp, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0, int xSrc = 0,
                     int ySrc = 0, DWORD dwRop = gdi::SRCCOPY, ColorValue clrMask = kNoColor);
    // Bitmaps, icons (drawn through their own mask: dwRop and clrMask unused) and vector
    // pictures (scaled into the rectangle). Creates the surface at the picture's size when it
    // is not created; a width or height of 0 is the picture's.
    void PaintPicture(const PictureObject* oPic, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0,
                      int xSrc = 0, int ySrc = 0, DWORD dwRop = gdi::SRCCOPY, ColorValue clrMask = kNoColor);
    void PaintDisabledPicture(const PictureObject* oPic, int xDest = 0, int yDest = 0, int nWidth = 0, int nHeight = 0,
                              int xSrc = 0, int ySrc = 0, ColorValue clrMask = 0xFFFFFF,
                              ColorValue clrHighlight = systemColor(kColor3dHighlight),
                              ColorValue clrShadow = systemColor(kColorButtonShadow));
    // An icon of the whole surface with clrMask (plain RGB) transparent.
    std::shared_ptr<PictureObject> ExtractIcon(ColorValue clrMask) const;
    // Pictures that own the handle; no picture for 0.
    static std::shared_ptr<PictureObject> BitmapToPicture(gdi::HBITMAP hBmp, gdi::HPALETTE hPal = {});
    static std::shared_ptr<PictureObject> IconToPicture(gdi::HICON hIcon);

private:
    gdi::HDC destinationOr(gdi::HDC given) const { return given ? given : m_parentDC; }
    int widthOr(int given) const { return given ? given : m_width; }
    int heightOr(int given) const { return given ? given : m_height; }
    void openEdges(int& RightX, int& BottomY, int LeftX, int TopY) const;
    // Selects a brush or pen (0 gives the context back the one it had at first) and deletes the
    // one it replaces when that was the current one, unless it is `spared`.
    template <class Handle>
    void selectReplacing(Handle value, Handle& current, Handle& initial, Handle spared);
    // Creates the surface at the picture's size when it is not created; a size of 0 becomes the
    // picture's.
    void pvPreparePicture(const PictureObject& oPic, int& nWidth, int& nHeight);
    std::unique_ptr<FontObject> pvFontOf(gdi::HDC hdc) const;
    static std::unique_ptr<FontObject> pvFontOf(const gdi::LOGFONTA& logFont);
    void pvMaskedCopy(gdi::HDC hdcDest, int xDest, int yDest, int nWidth, int nHeight, gdi::HDC hdcSrc, int xSrc,
                      int ySrc, ColorValue clrMask, gdi::HPALETTE hPal) const;
    void pvEmbossedCopy(gdi::HDC hdcDest, int xDest, int yDest, int nWidth, int nHeight, gdi::HDC hdcSrc, int xSrc,
                        int ySrc, ColorValue clrMask, ColorValue clrHighlight, ColorValue clrShadow,
                        gdi::HPALETTE hPal) const;

    gdi::HDC m_hdc;
    int m_width = 0;
    int m_height = 0;
    gdi::HBITMAP m_ownBitmap;
    gdi::HBITMAP m_initialBitmap;
    gdi::HFONT m_font;
    gdi::HFONT m_initialFont;
    gdi::HDC m_parentDC;
    gdi::HBRUSH m_brush;
    gdi::HBRUSH m_initialBrush;
    gdi::HPEN m_pen;
    gdi::HPEN m_initialPen;
    gdi::HBRUSH m_dotBrush;
    bool m_ownsContext = false; // Init made m_hdc, so Destroy deletes it
};

} // namespace velmora
