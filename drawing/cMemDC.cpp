/*
 * Wraps a memory device context and its bitmap as a drawing surface. Init makes or adopts the
 * context, and Destroy puts the initial objects back before it deletes what the surface owns. Pens
 * and brushes set through Pen and Brush pass to the surface, which deletes them when they are
 * replaced, its own checkerboard brush excepted. Transparent copies meet in pvMaskedCopy and
 * disabled looks in pvEmbossedCopy; both have a direct way for colour destinations and a longer
 * one through scratch bitmaps for the rest.
 */
#include "drawing/cMemDC.h"

#include "drawing/ScratchSurface.h"
#include "platform/core/Rounding.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ScreenDC.h"

#include <array>
#include <optional>
#include <utility>

namespace velmora {

using namespace gdi;

namespace {

// The halftone palette that a copy makes for itself when it is given none.
class CopyPalette {
public:
    // A palette that was passed in stays the caller's; only one made here is deleted in the
    // destructor.
    explicit CopyPalette(HPALETTE given) : m_palette(given ? given : CreateHalftonePalette({})), m_owned(!given) {}
    ~CopyPalette()
    {
        if (m_owned)
            DeleteObject(m_palette);
    }
    CopyPalette(const CopyPalette&) = delete;
    CopyPalette& operator=(const CopyPalette&) = delete;
    HPALETTE handle() const { return m_palette; }

private:
    HPALETTE m_palette;
    bool m_owned;
};

RECT rectOf(int left, int top, int right, int bottom)
{
    return RECT{left, top, right, bottom};
}

// The size and depth of the bitmap a memory context draws on; none for other contexts.
std::optional<BITMAP> selectedBitmap(HDC hdc)
{
    // The handle is only looked up: the bitmap stays selected and still belongs to whoever
    // selected it.
    const HBITMAP bitmap(GetCurrentObject(hdc, OBJ_BITMAP));
    BITMAP info;
    if (!bitmap || !GetObjectA(bitmap, info))
        return std::nullopt;
    return info;
}

// Whether the copies' steps, which pass the destination through a colour copy and back, leave
// it as one direct copy would: they do unless it is one bit deep.
bool colourDestination(HDC hdc)
{
    // A context without a readable bitmap counts as colour, so a window or the screen takes the
    // direct way.
    const auto bitmap = selectedBitmap(hdc);
    return !bitmap || bitmap->bmBitsPixel != 1;
}

// Whether the rectangle lies inside the bitmap of the source context: the steps' copies of it
// read black outside, where a direct copy reads nothing.
bool sourceHolds(HDC hdc, int x, int y, int width, int height)
{
    const auto bitmap = selectedBitmap(hdc);
    POINT origin;
    if (!bitmap || width <= 0 || height <= 0 || !GetViewportOrgEx(hdc, origin))
        return false;
    // The viewport origin turns the caller's coordinates into bitmap pixels: x 2 with an origin of
    // -3 is pixel -1, which lies outside.
    x += origin.x;
    y += origin.y;
    // Right and bottom edges are exclusive, so x 6 with width 10 just fits a bitmap 16 wide.
    return x >= 0 && y >= 0 && x + width <= bitmap->bmWidth && y + height <= bitmap->bmHeight;
}

// RGBQUAD stores blue first, the reverse of a colour value's byte order: 0x0000FF, pure red,
// becomes {0, 0, 255, 0}.
RGBQUAD quadOf(ColorValue colour)
{
    return RGBQUAD{static_cast<BYTE>(blueOf(colour)), static_cast<BYTE>(greenOf(colour)),
                   static_cast<BYTE>(redOf(colour)), 0};
}

// Gradient vertices have 16-bit channels, so each 8-bit value moves to the high byte: 255 becomes
// 0xFF00.
TRIVERTEX vertexOf(int x, int y, ColorValue colour)
{
    TRIVERTEX vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.Red = static_cast<WORD>(redOf(colour) << 8);
    vertex.Green = static_cast<WORD>(greenOf(colour) << 8);
    vertex.Blue = static_cast<WORD>(blueOf(colour) << 8);
    return vertex;
}

} // namespace

cMemDC::~cMemDC()
{
    Destroy();
}

// ---- Lifecycle ---------------------------------------------------------------------------

HDC cMemDC::Init(int PixelWidth, int PixelHeight, HDC hParentDC, HDC hMemoryDC)
{
    // A second Init on the same object gives up the earlier objects first, so they do not leak.
    if (IsCreated())
        Destroy();
    m_width = PixelWidth;
    m_height = PixelHeight;
    // Without a parent the screen's context serves as the model for the new objects and is
    // released again below.
    m_parentDC = hParentDC ? hParentDC : GetDC();
    // An adopted context keeps the bitmap it has. The width and height given are only noted, and
    // no own bitmap means DetachBitmap has nothing to hand out.
    if (hMemoryDC) {
        m_hdc = hMemoryDC;
        m_ownBitmap = {};
        m_ownsContext = false;
    } else {
        m_hdc = CreateCompatibleDC(m_parentDC);
        m_ownsContext = static_cast<bool>(m_hdc);
        // Made to match the parent and not m_hdc: a fresh memory context holds a one-bit bitmap,
        // and a bitmap compatible with it would be monochrome.
        m_ownBitmap = CreateCompatibleBitmap(m_parentDC, m_width, m_height);
        m_initialBitmap = SelectObject(m_hdc, m_ownBitmap);
    }
    // Screens here are never palette devices (no RC_PALETTE), so the surface makes no palette.
    if (hParentDC) {
        // Only a parent passed by the caller lends its colours and font; the borrowed screen
        // context does not.
        TakeParentState(hParentDC);
    } else {
        ReleaseDC(m_parentDC);
        m_parentDC = {};
    }
    return m_hdc;
}

void cMemDC::TakeParentState(HDC hParentDC)
{
    TakeParentColours(hParentDC);
    // The parent's font is described and made again, so the surface owns a font of its own and
    // does not depend on the parent's handle.
    if (IsCreated() && hParentDC)
        Font(*pvFontOf(m_parentDC));
}

void cMemDC::TakeParentColours(HDC hParentDC)
{
    if (!IsCreated() || !hParentDC)
        return;
    m_parentDC = hParentDC;
    SetBkColor(m_hdc, GetBkColor(m_parentDC));
    SetTextColor(m_hdc, GetTextColor(m_parentDC));
    SetBkMode(m_hdc, GetBkMode(m_parentDC));
}

void cMemDC::Destroy()
{
    if (!IsCreated())
        return;
    // The initial objects go back in before the deletions below, as GDI does not delete a pen,
    // brush, bitmap or font in use. Emptying the fields lets a later Init start from nothing.
    if (m_initialPen)
        SelectObject(m_hdc, std::exchange(m_initialPen, {}));
    if (m_initialBrush)
        SelectObject(m_hdc, std::exchange(m_initialBrush, {}));
    if (m_initialBitmap)
        SelectObject(m_hdc, std::exchange(m_initialBitmap, {}));
    if (m_initialFont)
        SelectObject(m_hdc, std::exchange(m_initialFont, {}));
    DeleteObject(std::exchange(m_pen, {}));
    // The checkerboard may be the current brush too; it is deleted once, below.
    if (m_brush != m_dotBrush)
        DeleteObject(m_brush);
    m_brush = {};
    DeleteObject(std::exchange(m_dotBrush, {}));
    DeleteObject(std::exchange(m_font, {}));
    if (m_ownBitmap)
        DeleteObject(std::exchange(m_ownBitmap, {}));
    // An adopted context is left to its owner, with the initial pen, brush and font selected
    // again.
    if (m_ownsContext) {
        DeleteDC(std::exchange(m_hdc, {}));
        m_ownsContext = false;
    }
}

// Hands the surface's bitmap to the caller, who must delete it from then on. The new bitmap takes
// its place and becomes the surface's own; without one the context's initial bitmap returns. When
// there is no own bitmap or the selection fails, the result is null and ownership stays as it was.
// The noted width and height do not change.
HBITMAP cMemDC::DetachBitmap(HBITMAP hNewBitmap)
{
    if (!m_ownBitmap)
        return {};
    const HBITMAP replaced = SelectObject(m_hdc, hNewBitmap ? hNewBitmap : m_initialBitmap);
    if (!replaced)
        return {};
    return std::exchange(m_ownBitmap, hNewBitmap);
}

// ---- Properties --------------------------------------------------------------------------

ColorValue cMemDC::ForeColor() const
{
    // 0 is also black, so the result alone does not tell a black text colour from a surface that
    // has not been made.
    return IsCreated() ? GetTextColor(m_hdc) : 0;
}

void cMemDC::ForeColor(ColorValue NewValue)
{
    if (IsCreated())
        SetTextColor(m_hdc, TranslateColor(NewValue));
}

ColorValue cMemDC::BackColor() const
{
    return IsCreated() ? GetBkColor(m_hdc) : 0;
}

void cMemDC::BackColor(ColorValue NewValue)
{
    if (IsCreated())
        SetBkColor(m_hdc, TranslateColor(NewValue));
}

int cMemDC::BackStyle() const
{
    return IsCreated() ? GetBkMode(m_hdc) : 0;
}

void cMemDC::BackStyle(int NewValue)
{
    if (IsCreated())
        SetBkMode(m_hdc, NewValue);
}

int cMemDC::DrawMode() const
{
    // GDI numbers its drawing modes from 1, so 0 can stand for no context.
    return IsCreated() ? GetROP2(m_hdc) : 0;
}

void cMemDC::DrawMode(int dwValue)
{
    if (IsCreated())
        SetROP2(m_hdc, dwValue);
}

// Selects a pen or brush and deletes the one it replaces. Setting A, then B, then null runs so: A
// pushes out the context's first object, which is kept as initial; B pushes out A, which is
// deleted; null brings the initial object back and B is deleted. An object selected by other means
// differs from current and is left alone.
template <class Handle>
void cMemDC::selectReplacing(Handle value, Handle& current, Handle& initial, Handle spared)
{
    if (!IsCreated())
        return;
    Handle replaced{};
    if (value) {
        replaced = SelectObject(m_hdc, value);
        // Recorded at the first change only; later ones would store an object of the surface's
        // own, which Destroy would select and then delete.
        if (!initial)
            initial = replaced;
    } else if (initial) {
        // Emptying initial makes the next object set record it anew.
        replaced = SelectObject(m_hdc, std::exchange(initial, {}));
    }
    // Setting the current object again must not delete it.
    if (replaced && replaced == current && replaced != spared && replaced != value)
        DeleteObject(replaced);
    current = value;
}

void cMemDC::Brush(HBRUSH lValue)
{
    // The checkerboard is spared because DotBrush keeps it for later calls; deleting it here would
    // leave m_dotBrush pointing at a dead brush.
    selectReplacing(lValue, m_brush, m_initialBrush, m_dotBrush);
}

void cMemDC::Pen(HPEN lValue)
{
    selectReplacing(lValue, m_pen, m_initialPen, HPEN{});
}

// The brush is made at the first call and kept until Destroy, so callers may select it but must
// not delete it.
HBRUSH cMemDC::DotBrush()
{
    if (!IsCreated())
        return {};
    if (!m_dotBrush) {
        // Rows of alternating pixels, each row a 16-bit word: 0xAAAA, 0x5555, ...
        std::array<BYTE, 16> rows;
        // Eight rows of two bytes fill the 16. The bitmap is eight pixels wide, so the first byte
        // of a row is its pattern, 10101010 or 01010101, and the second pads the row to a full
        // word.
        for (size_t row = 0; row < 8; ++row)
            rows[2 * row] = rows[2 * row + 1] = (row % 2 == 0) ? 0xAA : 0x55;
        const HBITMAP pattern = CreateBitmap(8, 8, 1, 1, rows);
        m_dotBrush = CreatePatternBrush(pattern);
        // A pattern brush keeps its own copy of the bitmap, so the bitmap can go at once.
        DeleteObject(pattern);
        // If no pattern brush could be made, a stock dark grey takes its place.
        if (!m_dotBrush)
            m_dotBrush = HBRUSH(GetStockObject(DKGRAY_BRUSH));
    }
    return m_dotBrush;
}

std::unique_ptr<FontObject> cMemDC::Font() const
{
    // The result is a fresh description of the selected font; changing it does not affect the
    // surface until it is passed back to Font.
    return IsCreated() ? pvFontOf(m_hdc) : nullptr;
}

// Builds a GDI font from the description and selects it. A negative lfHeight asks for the height
// of the characters without internal leading: 10 points at 96 dots per inch give 960, divided by
// 72 is 13, so -13.
void cMemDC::Font(const FontObject& oValue)
{
    if (!IsCreated())
        return;
    LOGFONTA logFont;
    setLogFontFaceName(logFont, oValue.name());
    logFont.lfCharSet = static_cast<BYTE>(oValue.charset());
    logFont.lfItalic = oValue.italic() ? 1 : 0;
    logFont.lfStrikeOut = oValue.strikethrough() ? 1 : 0;
    logFont.lfUnderline = oValue.underline() ? 1 : 0;
    logFont.lfWeight = oValue.weight();
    // Points to pixels, the product rounded half to even and the division truncating.
    logFont.lfHeight = -(roundHalfEven(oValue.size() * GetDeviceCaps(m_hdc, LOGPIXELSY)) / 72);
    // The old font leaves the context before its deletion. That also puts the first font back, so
    // the SelectObject below returns that one again and m_initialFont keeps its meaning.
    if (m_font) {
        SelectObject(m_hdc, m_initialFont);
        DeleteObject(m_font);
    }
    m_font = CreateFontIndirectA(logFont);
    m_initialFont = SelectObject(m_hdc, m_font);
}

// The height includes the internal leading, so it is usually more than the pixel size asked for in
// Font.
int cMemDC::FontHeight() const
{
    TEXTMETRICA metrics;
    return IsCreated() && GetTextMetricsA(m_hdc, metrics) ? metrics.tmHeight : 0;
}

std::unique_ptr<FontObject> cMemDC::SystemIconFont() const
{
    return pvFontOf(iconTitleLogFont());
}

std::unique_ptr<FontObject> cMemDC::SystemMenuFont() const
{
    return pvFontOf(menuLogFont());
}

std::shared_ptr<PictureObject> cMemDC::Image() const
{
    if (!IsCreated())
        return nullptr;
    // Compatible with m_hdc, which has the surface's bitmap selected, so the copy gets the same
    // colour depth.
    const HBITMAP copy = CreateCompatibleBitmap(m_hdc, m_width, m_height);
    {
        // Borrowed, because the bitmap must outlive the scratch context. The inner block ends that
        // context first, so the bitmap is out of it when the picture is made.
        ScratchSurface scratch(m_hdc, copy, ScratchSurface::Bitmap::Borrowed);
        gdi::BitBlt(scratch.hdc(), 0, 0, m_width, m_height, m_hdc, 0, 0, SRCCOPY);
    }
    return BitmapToPicture(copy);
}

// ---- Colour and text ---------------------------------------------------------------------

ColorValue cMemDC::TranslateColor(ColorValue clrColor) const
{
    // kNoColor passes through unchanged, so callers can still test for it after translating; other
    // colours lose their high byte.
    return clrColor == kNoColor ? kNoColor : (translateColor(clrColor) & 0x00FFFFFFu);
}

void cMemDC::DrawText(const QString& Text, int& LeftX, int& TopY, int& RightX, int& BottomY, UINT dtFlags)
{
    if (!IsCreated())
        return;
    RECT rect = rectOf(LeftX, TopY, RightX, BottomY);
    DRAWTEXTPARAMS params;
    DrawTextExA(m_hdc, Text, rect, dtFlags, &params);
    // The rectangle goes back to the caller because some flags change it: with DT_CALCRECT nothing
    // is drawn and the edges come back fitted to the text.
    LeftX = rect.left;
    TopY = rect.top;
    RightX = rect.right;
    BottomY = rect.bottom;
}

void cMemDC::ExtTextOut(const QString& Text, int LeftX, int TopY, int RightX, int BottomY, int xOffset, int yOffset,
                        UINT etoFlags)
{
    if (!IsCreated())
        return;
    const RECT rect = rectOf(LeftX, TopY, RightX, BottomY);
    // Despite their names the offsets are the text's position in the context, not a distance from
    // the rectangle, which serves for clipping or filling as the flags say.
    ExtTextOutA(m_hdc, xOffset, yOffset, etoFlags, &rect, Text);
}

int cMemDC::TextWidth(const QString& sText) const
{
    SIZE size;
    // 0 stands for a failed measurement as well as for empty text.
    return IsCreated() && GetTextExtentPoint32A(m_hdc, sText, size) ? size.cx : 0;
}

int cMemDC::TextHeight(const QString& sText) const
{
    SIZE size;
    return IsCreated() && GetTextExtentPoint32A(m_hdc, sText, size) ? size.cy : 0;
}

// ---- Shapes and fills --------------------------------------------------------------------

void cMemDC::openEdges(int& RightX, int& BottomY, int LeftX, int TopY) const
{
    // An edge before its opposite means "to the end of the surface": left 10 and right -1 on a
    // surface 200 wide give right 200. Equal edges stay and make an empty rectangle.
    if (RightX < LeftX)
        RightX = m_width;
    if (BottomY < TopY)
        BottomY = m_height;
}

void cMemDC::Cls(ColorValue clrFill, HBRUSH hbrFill)
{
    if (IsCreated())
        FillRect(0, 0, m_width, m_height, clrFill, hbrFill);
}

void cMemDC::FillRect(int LeftX, int TopY, int RightX, int BottomY, ColorValue clrFill, HBRUSH hbrFill)
{
    if (!IsCreated())
        return;
    openEdges(RightX, BottomY, LeftX, TopY);
    // Without a colour the caller's brush is used, and it remains the caller's to delete.
    if (clrFill == kNoColor) {
        gdi::FillRect(m_hdc, rectOf(LeftX, TopY, RightX, BottomY), hbrFill);
        return;
    }
    // A colour fills with the context's own brush: no brush is made and deleted for each fill.
    const COLORREF previous = SetDCBrushColor(m_hdc, TranslateColor(clrFill));
    gdi::FillRect(m_hdc, rectOf(LeftX, TopY, RightX, BottomY), HBRUSH(GetStockObject(DC_BRUSH)));
    // The colour is put back so that other users of DC_BRUSH in this context find it unchanged.
    SetDCBrushColor(m_hdc, previous);
}

void cMemDC::FillGradient(int LeftX, int TopY, int RightX, int BottomY, ColorValue clrFirst, ColorValue clrSecond,
                          bool bVertical)
{
    // Two opposite corners carry the two colours. The edges are used as given; openEdges does not
    // run here.
    const std::array<TRIVERTEX, 2> vertices = {vertexOf(LeftX, TopY, TranslateColor(clrFirst)),
                                               vertexOf(RightX, BottomY, TranslateColor(clrSecond))};
    // These are indexes into vertices: 0 is the upper left corner, 1 the lower right.
    const GRADIENT_RECT rect{0, 1};
    GradientFill(m_hdc, vertices, std::span(&rect, 1), bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void cMemDC::FrameRect(int LeftX, int TopY, int RightX, int BottomY, ColorValue clrFill, HBRUSH hbrFill)
{
    if (!IsCreated())
        return;
    // Remembers whether the brush is temporary: one made from a colour is deleted after use, one
    // passed in is not.
    const bool made = clrFill != kNoColor;
    const HBRUSH brush = made ? CreateSolidBrush(TranslateColor(clrFill)) : hbrFill;
    gdi::FrameRect(m_hdc, rectOf(LeftX, TopY, RightX, BottomY), brush);
    if (made)
        DeleteObject(brush);
}

void cMemDC::DrawEdge(int LeftX, int TopY, int RightX, int BottomY, UINT Edge, UINT flags)
{
    openEdges(RightX, BottomY, LeftX, TopY);
    // A local copy, so with flags that shrink the rectangle the caller's edges stay as they were.
    RECT rect = rectOf(LeftX, TopY, RightX, BottomY);
    gdi::DrawEdge(m_hdc, rect, Edge, flags);
}

void cMemDC::DrawFrameControl(int LeftX, int TopY, int RightX, int BottomY, UINT Type_, UINT Style)
{
    openEdges(RightX, BottomY, LeftX, TopY);
    RECT rect = rectOf(LeftX, TopY, RightX, BottomY);
    gdi::DrawFrameControl(m_hdc, rect, Type_, Style);
}

void cMemDC::DrawLine(int X1, int Y1, int X2, int Y2, ColorValue clrLine, HPEN hpnLine)
{
    if (!IsCreated())
        return;
    // Pen takes the new pen over and deletes the line's predecessor. A pen passed in hpnLine is
    // taken over too, so the caller must not delete it. With neither colour nor pen the context's
    // initial pen returns.
    Pen(clrLine != kNoColor ? gdi::CreatePen(PS_SOLID, 1, TranslateColor(clrLine)) : hpnLine);
    // A negative X1 continues from the current position: after a line to (10, 0), a call with X1
    // -1 and end (10, 10) draws down from there. Y1 is then ignored.
    if (X1 >= 0)
        MoveToEx(m_hdc, X1, Y1);
    LineTo(m_hdc, X2, Y2);
}

void cMemDC::Rectangle(int LeftX, int TopY, int RightX, int BottomY, ColorValue clrFill, HBRUSH hbrFill,
                       ColorValue clrOutline, HPEN hpnOutline)
{
    if (!IsCreated())
        return;
    // Brushes and pens made or passed here become the surface's and stay selected after the call.
    // When neither a colour nor a handle is given, the present one is used, unlike in DrawLine.
    const HBRUSH brush = clrFill != kNoColor ? CreateSolidBrush(TranslateColor(clrFill)) : hbrFill;
    if (brush)
        Brush(brush);
    const HPEN pen = clrOutline != kNoColor ? gdi::CreatePen(PS_SOLID, 1, TranslateColor(clrOutline)) : hpnOutline;
    if (pen)
        Pen(pen);
    openEdges(RightX, BottomY, LeftX, TopY);
    gdi::Rectangle(m_hdc, LeftX, TopY, RightX, BottomY);
}

void cMemDC::DrawEllipse(int LeftX, int TopY, int RightX, int BottomY, ColorValue clrOutline, HPEN hpnOutline)
{
    if (!IsCreated())
        return;
    // The pen is handled as in Rectangle: it stays selected and belongs to the surface.
    const HPEN pen = clrOutline != kNoColor ? gdi::CreatePen(PS_SOLID, 1, TranslateColor(clrOutline)) : hpnOutline;
    if (pen)
        Pen(pen);
    openEdges(RightX, BottomY, LeftX, TopY);
    // Equal start and end points make Arc draw the whole ellipse. It is an outline, so the current
    // brush has no part in it.
    Arc(m_hdc, LeftX, TopY, RightX, BottomY, LeftX, TopY, LeftX, TopY);
}

void cMemDC::SetPixel(int LeftX, int TopY, ColorValue clrColor)
{
    gdi::SetPixel(m_hdc, LeftX, TopY, TranslateColor(clrColor));
}

ColorValue cMemDC::GetPixel(int LeftX, int TopY) const
{
    return gdi::GetPixel(m_hdc, LeftX, TopY);
}

// Swaps the caller's own variables: (10, 5, 2, 20) becomes (2, 5, 10, 20).
void cMemDC::NormalizeRect(int& LeftX, int& TopY, int& RightX, int& BottomY)
{
    if (BottomY < TopY)
        std::swap(TopY, BottomY);
    if (RightX < LeftX)
        std::swap(LeftX, RightX);
}

void cMemDC::SetClipRect(int LeftX, int TopY, int RightX, int BottomY)
{
    if (!IsCreated())
        return;
    // A negative left edge is the signal to remove the clipping, so it must be tested before the
    // edges are put in order.
    if (LeftX < 0) {
        SelectClipRgn(m_hdc, {});
        return;
    }
    NormalizeRect(LeftX, TopY, RightX, BottomY);
    const HRGN region = CreateRectRgn(LeftX, TopY, RightX, BottomY);
    SelectClipRgn(m_hdc, region);
    // SelectClipRgn works with a copy of the region, so this one is no longer needed.
    DeleteObject(region);
}

void cMemDC::SetDIBits(int xDest, int yDest, int nWidth, int nHeight, std::span<const BYTE> aBits, DWORD dwRop)
{
    if (!IsCreated() || aBits.empty())
        return;
    // The bits are 24-bit pixels with rows padded to four bytes: 3 pixels take 9 bytes, stored as
    // 12. The positive height means the bottom row comes first.
    BITMAPINFO info;
    info.bmiHeader.biWidth = nWidth;
    info.bmiHeader.biHeight = nHeight;
    info.bmiHeader.biBitCount = 24;
    StretchDIBits(m_hdc, xDest, yDest, nWidth, nHeight, 0, 0, nWidth, nHeight, aBits, info, DIB_RGB_COLORS, dwRop);
}

HBRUSH cMemDC::CreateBrush(ColorValue clrFill, UINT lStyle, int lHatch) const
{
    // The brush belongs to the caller until it is handed to Brush or Rectangle, which take it
    // over.
    return CreateBrushIndirect(LOGBRUSH{lStyle, TranslateColor(clrFill), lHatch});
}

HPEN cMemDC::CreatePen(ColorValue clrOutline, int lStyle, int lWidth) const
{
    // As with CreateBrush, the caller owns the pen until Pen or a drawing method takes it.
    return gdi::CreatePen(lStyle, lWidth, TranslateColor(clrOutline));
}

// ---- Copies and pictures -----------------------------------------------------------------

void cMemDC::BitBlt(HDC hdcDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc, DWORD dwRop)
{
    if (IsCreated())
        gdi::BitBlt(destinationOr(hdcDest), xDest, yDest, widthOr(nWidth), heightOr(nHeight), m_hdc, xSrc, ySrc, dwRop);
}

void cMemDC::LoadBlt(HDC hdcSrc, int xSrc, int ySrc, int xDest, int yDest, int nWidth, int nHeight, DWORD dwRop)
{
    // The reverse of BitBlt: the surface is the destination, and destinationOr settles the source
    // context here.
    if (IsCreated())
        gdi::BitBlt(m_hdc, xDest, yDest, widthOr(nWidth), heightOr(nHeight), destinationOr(hdcSrc), xSrc, ySrc, dwRop);
}

void cMemDC::StretchBlt(HDC hdcDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc, int nSrcWidth,
                        int nSrcHeight, DWORD dwRop)
{
    if (IsCreated())
        gdi::StretchBlt(destinationOr(hdcDest), xDest, yDest, widthOr(nWidth), heightOr(nHeight), m_hdc, xSrc, ySrc,
                        widthOr(nSrcWidth), heightOr(nSrcHeight), dwRop);
}

void cMemDC::TransBlt(HDC hdcDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc, ColorValue clrMask)
{
    if (IsCreated())
        pvMaskedCopy(destinationOr(hdcDest), xDest, yDest, widthOr(nWidth), heightOr(nHeight), m_hdc, xSrc, ySrc,
                     TranslateColor(clrMask), {});
}

void cMemDC::DisabledBlt(HDC hdcDest, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc,
                         ColorValue clrMask, ColorValue clrHighlight, ColorValue clrShadow)
{
    // The colours go on untranslated because pvEmbossedCopy translates them itself.
    if (IsCreated())
        pvEmbossedCopy(destinationOr(hdcDest), xDest, yDest, widthOr(nWidth), heightOr(nHeight), m_hdc, xSrc, ySrc,
                       clrMask, clrHighlight, clrShadow, {});
}

void cMemDC::PaintBitmap(HBITMAP hBmp, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc, DWORD dwRop,
                         ColorValue clrMask)
{
    if (!IsCreated())
        return;
    // The bitmap is selected for the length of the call and stays the caller's. GDI allows a
    // bitmap in one context at a time, so it must not be selected elsewhere.
    const ScratchSurface bitmap(m_hdc, hBmp, ScratchSurface::Bitmap::Borrowed);
    // dwRop counts only in this case; a masked copy has its own fixed steps.
    if (clrMask == kNoColor)
        gdi::BitBlt(m_hdc, xDest, yDest, nWidth, nHeight, bitmap.hdc(), xSrc, ySrc, dwRop);
    else
        pvMaskedCopy(m_hdc, xDest, yDest, nWidth, nHeight, bitmap.hdc(), xSrc, ySrc, clrMask, {});
}

// Settles the sizes before a picture is painted. Pictures measure themselves in hundredths of a
// millimetre: 2540 is one inch, or 96 pixels at 96 dots per inch. A width or height of 0 is
// replaced by the picture's own, in the caller's variables.
void cMemDC::pvPreparePicture(const PictureObject& oPic, int& nWidth, int& nHeight)
{
    const int pictureWidth = himetricToPixels(oPic.width());
    const int pictureHeight = himetricToPixels(oPic.height());
    // A surface not yet made takes the picture's own size, not the size asked for in the call.
    if (!IsCreated())
        Init(pictureWidth, pictureHeight);
    if (nWidth == 0)
        nWidth = pictureWidth;
    if (nHeight == 0)
        nHeight = pictureHeight;
}

void cMemDC::PaintPicture(const PictureObject* oPic, int xDest, int yDest, int nWidth, int nHeight, int xSrc, int ySrc,
                          DWORD dwRop, ColorValue clrMask)
{
    if (!oPic)
        return;
    pvPreparePicture(*oPic, nWidth, nHeight);
    const ColorValue mask = TranslateColor(clrMask);
    switch (oPic->type()) {
    case PictureObject::Icon:
        // Icons carry their own mask, so the mask colour, the source offset and dwRop do not
        // apply; the icon is scaled to the given size.
        DrawIconEx(m_hdc, xDest, yDest, HICON(oPic->handle()), nWidth, nHeight, 0, {}, DI_NORMAL);
        break;
    case PictureObject::Bitmap:
        PaintBitmap(HBITMAP(oPic->handle()), xDest, yDest, nWidth, nHeight, xSrc, ySrc, dwRop, mask);
        break;
    case PictureObject::Metafile:
    case PictureObject::EnhancedMetafile:
        // Vector pictures play straight into the rectangle; there is no older metafile kind
        // to record first.
        PlayEnhMetaFile(m_hdc, HENHMETAFILE(oPic->handle()), rectOf(xDest, yDest, xDest + nWidth, yDest + nHeight));
        break;
    case PictureObject::None:
        break;
    }
}

void cMemDC::PaintDisabledPicture(const PictureObject* oPic, int xDest, int yDest, int nWidth, int nHeight, int xSrc,
                                  int ySrc, ColorValue clrMask, ColorValue clrHighlight, ColorValue clrShadow)
{
    if (!oPic)
        return;
    pvPreparePicture(*oPic, nWidth, nHeight);
    cMemDC picture;
    picture.Init(nWidth, nHeight);
    // Filled with the mask colour, so places that the picture leaves bare count as transparent in
    // the embossed copy.
    picture.Cls(clrMask);
    // No mask here: a bitmap's own pixels of the mask colour must arrive as they are, to be
    // recognised in the next step.
    picture.PaintPicture(oPic, 0, 0, nWidth, nHeight, xSrc, ySrc, SRCCOPY, kNoColor);
    // The source starts at 0, 0 because xSrc and ySrc were already used when the picture was drawn
    // on the temporary surface.
    pvEmbossedCopy(m_hdc, xDest, yDest, nWidth, nHeight, picture.hdc(), 0, 0, clrMask, clrHighlight, clrShadow, {});
}

// Makes an icon of the surface in which pixels of clrMask are transparent. An icon shows the
// screen where its mask is 1 and its colour is black, so the method first derives the mask from a
// colour copy and then blackens the masked pixels in that copy. The surface itself is only read.
std::shared_ptr<PictureObject> cMemDC::ExtractIcon(ColorValue clrMask) const
{
    if (!IsCreated())
        return nullptr;
    const HDC maskContext = CreateCompatibleDC({});
    // A bitmap compatible with a fresh memory context is one-bit.
    const HBITMAP mask = CreateCompatibleBitmap(maskContext, m_width, m_height);
    const HDC colourContext = CreateCompatibleDC(m_hdc);
    const HBITMAP colour = CreateCompatibleBitmap(m_hdc, m_width, m_height);
    const HBITMAP initialMask = SelectObject(maskContext, mask);
    const HBITMAP initialColour = SelectObject(colourContext, colour);
    gdi::BitBlt(colourContext, 0, 0, m_width, m_height, m_hdc, 0, 0, SRCCOPY);
    // In a copy from colour to one bit, pixels equal to the source's background colour become 1
    // and the others 0; this choice makes the mask.
    SetBkColor(colourContext, clrMask);
    SetTextColor(colourContext, 0xFFFFFF);
    gdi::BitBlt(maskContext, 0, 0, m_width, m_height, colourContext, 0, 0, SRCCOPY);
    // Going back from one bit to colour, 1 becomes the background colour and 0 the text colour.
    // Masked pixels are thus ANDed with black and vanish, the others with the white set above and
    // stay.
    SetBkColor(colourContext, 0x000000);
    gdi::BitBlt(colourContext, 0, 0, m_width, m_height, maskContext, 0, 0, SRCAND);
    // Both bitmaps must be out of their contexts before the icon is made from them.
    SelectObject(maskContext, initialMask);
    SelectObject(colourContext, initialColour);
    ICONINFO info;
    info.fIcon = 1;
    info.hbmMask = mask;
    info.hbmColor = colour;
    const HICON icon = CreateIconIndirect(info);
    // CreateIconIndirect copies the bitmaps, so the originals are deleted here.
    DeleteObject(mask);
    DeleteObject(colour);
    DeleteDC(maskContext);
    DeleteDC(colourContext);
    return IconToPicture(icon);
}

std::shared_ptr<PictureObject> cMemDC::BitmapToPicture(HBITMAP hBmp, HPALETTE hPal)
{
    return PictureObject::fromBitmap(hBmp, hPal);
}

std::shared_ptr<PictureObject> cMemDC::IconToPicture(HICON hIcon)
{
    return hIcon ? PictureObject::fromIcon(hIcon) : nullptr;
}

// ---- Private -----------------------------------------------------------------------------

std::unique_ptr<FontObject> cMemDC::pvFontOf(HDC hdc) const
{
    TEXTMETRICA metrics;
    GetTextMetricsA(hdc, metrics);
    auto font = std::make_unique<FontObject>();
    font->setName(GetTextFaceA(hdc));
    font->setCharset(metrics.tmCharSet);
    font->setItalic(metrics.tmItalic != 0);
    font->setUnderline(metrics.tmUnderlined != 0);
    font->setStrikethrough(metrics.tmStruckOut != 0);
    font->setWeight(metrics.tmWeight);
    // The size is the character height without internal leading, in points: height 16 with leading
    // 3 at 96 dots per inch is 13 * 72 / 96 = 9.75. A font set as 10 points can therefore read
    // back slightly smaller. The 1.0 avoids a division by zero.
    font->setSize(metrics.tmDigitizedAspectY
                      ? (metrics.tmHeight - metrics.tmInternalLeading) * 72.0 / metrics.tmDigitizedAspectY
                      : 1.0);
    return font;
}

std::unique_ptr<FontObject> cMemDC::pvFontOf(const LOGFONTA& logFont)
{
    const ScreenDC screen;
    auto font = std::make_unique<FontObject>();
    font->setName(logFontFaceName(logFont));
    font->setCharset(logFont.lfCharSet);
    font->setItalic(logFont.lfItalic != 0);
    font->setStrikethrough(logFont.lfStrikeOut != 0);
    font->setUnderline(logFont.lfUnderline != 0);
    font->setWeight(logFont.lfWeight);
    // The sign is turned because these heights are stored as negative character heights: -12 at 96
    // dots per inch gives 9 points.
    font->setSize(logFont.lfHeight * -72.0 / GetDeviceCaps(screen.hdc(), LOGPIXELSY));
    return font;
}

void cMemDC::pvMaskedCopy(HDC hdcDest, int xDest, int yDest, int nWidth, int nHeight, HDC hdcSrc, int xSrc, int ySrc,
                          ColorValue clrMask, HPALETTE hPal) const
{
    // Translated here because PaintBitmap passes its mask colour on as it got it.
    const ColorValue mask = TranslateColor(clrMask);
    // Where the steps below come to one transparent copy, it is made directly: the same pixels
    // without three scratch bitmaps and seven passes. A one-bit source shows in its own
    // context's colours, as the steps' colour copy of it does. Screens are never palette
    // devices here, so the palette changes nothing either way.
    if (colourDestination(hdcDest) && sourceHolds(hdcSrc, xSrc, ySrc, nWidth, nHeight)) {
        // A one-bit source is coloured by the destination's text and background colours, so those
        // of the source are lent to it for the copy and then put back.
        const COLORREF text = SetTextColor(hdcDest, GetTextColor(hdcSrc));
        const COLORREF back = SetBkColor(hdcDest, GetBkColor(hdcSrc));
        TransparentBlt(hdcDest, xDest, yDest, nWidth, nHeight, hdcSrc, xSrc, ySrc, nWidth, nHeight, mask);
        SetTextColor(hdcDest, text);
        SetBkColor(hdcDest, back);
        return;
    }
    // Declared before the scratch surfaces so that it is destroyed after them: a palette made here
    // is deleted once no context has it selected.
    const CopyPalette palette(hPal);
    const ScreenDC screen;
    // The destination as it was, the image, and a one-bit mask that is 1 where the image is
    // the mask colour.
    const ScratchSurface background(screen.hdc(), CreateCompatibleBitmap(screen.hdc(), nWidth, nHeight),
                                    ScratchSurface::Bitmap::Owned, palette.handle());
    gdi::BitBlt(background.hdc(), 0, 0, nWidth, nHeight, hdcDest, xDest, yDest, SRCCOPY);
    const ScratchSurface image(screen.hdc(), CreateCompatibleBitmap(screen.hdc(), nWidth, nHeight),
                               ScratchSurface::Bitmap::Owned, palette.handle());
    SetBkColor(image.hdc(), GetBkColor(hdcSrc));
    SetTextColor(image.hdc(), GetTextColor(hdcSrc));
    gdi::BitBlt(image.hdc(), 0, 0, nWidth, nHeight, hdcSrc, xSrc, ySrc, SRCCOPY);
    const ScratchSurface maskBits(screen.hdc(), gdi::CreateBitmap(nWidth, nHeight, 1, 1));
    // Pixels of this colour become 1 in the one-bit copy, all others 0.
    SetBkColor(image.hdc(), mask);
    SetTextColor(image.hdc(), 0xFFFFFF);
    gdi::BitBlt(maskBits.hdc(), 0, 0, nWidth, nHeight, image.hdc(), 0, 0, SRCCOPY);
    // Transparent pixels of the image go black, opaque places of the background go black,
    // and the two are ORed together.
    SetTextColor(image.hdc(), 0x000000);
    // With black text on a white background, the mask's 0s now read as black and its 1s as white
    // when it is copied into the image.
    SetBkColor(image.hdc(), 0xFFFFFF);
    // Take a red and a white pixel with white as the mask colour, over blue: the mask is 0, 1.
    // This step leaves red, black; the next turns the background into black, blue; the OR gives
    // red, blue.
    gdi::BitBlt(image.hdc(), 0, 0, nWidth, nHeight, maskBits.hdc(), 0, 0, DEST_AND_NOT_SOURCE);
    gdi::BitBlt(background.hdc(), 0, 0, nWidth, nHeight, maskBits.hdc(), 0, 0, SRCAND);
    gdi::BitBlt(background.hdc(), 0, 0, nWidth, nHeight, image.hdc(), 0, 0, SRCPAINT);
    // The destination changes in this one copy, so no half-finished state shows on it.
    gdi::BitBlt(hdcDest, xDest, yDest, nWidth, nHeight, background.hdc(), 0, 0, SRCCOPY);
}

void cMemDC::pvEmbossedCopy(HDC hdcDest, int xDest, int yDest, int nWidth, int nHeight, HDC hdcSrc, int xSrc, int ySrc,
                            ColorValue clrMask, ColorValue clrHighlight, ColorValue clrShadow, HPALETTE hPal) const
{
    const CopyPalette palette(hPal);
    const ColorValue highlight = TranslateColor(clrHighlight);
    const ColorValue shadow = TranslateColor(clrShadow);
    const ScreenDC screen;

    // The shape: a black-and-white DIB section in which the image's dark pixels come out black.
    BITMAPINFO shapeInfo;
    shapeInfo.bmiHeader.biWidth = nWidth;
    // A negative height puts the top row first in the section.
    shapeInfo.bmiHeader.biHeight = -nHeight;
    shapeInfo.bmiHeader.biBitCount = 1;
    shapeInfo.bmiColors = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    const ScratchSurface shape(screen.hdc(), CreateDIBSection(screen.hdc(), shapeInfo, DIB_RGB_COLORS));
    // With a white mask the transparent pixels already come out white in the shape. For other mask
    // colours the image is first laid over white, so that they do not count as dark parts.
    if (TranslateColor(clrMask) == 0xFFFFFF) {
        gdi::BitBlt(shape.hdc(), 0, 0, nWidth, nHeight, hdcSrc, xSrc, ySrc, SRCCOPY);
    } else {
        const ScratchSurface white(screen.hdc(), CreateCompatibleBitmap(screen.hdc(), nWidth, nHeight),
                                   ScratchSurface::Bitmap::Owned, palette.handle());
        const HBRUSH whiteBrush = CreateSolidBrush(0xFFFFFF);
        gdi::FillRect(white.hdc(), rectOf(0, 0, nWidth, nHeight), whiteBrush);
        DeleteObject(whiteBrush);
        // The palette is passed on, so the nested copy does not make another.
        pvMaskedCopy(white.hdc(), 0, 0, nWidth, nHeight, hdcSrc, xSrc, ySrc, clrMask, palette.handle());
        gdi::BitBlt(shape.hdc(), 0, 0, nWidth, nHeight, white.hdc(), 0, 0, SRCCOPY);
    }

    // The spare colour marks what is to stay transparent, so it must differ from both drawing
    // colours. Three candidates against two colours leave at least one free: a white highlight and
    // grey shadow give black, a black shadow gives red.
    ColorValue spare = 0;
    for (ColorValue candidate : {0x000000u, 0x0000FFu, 0xFF0000u}) {
        spare = TranslateColor(candidate);
        if (spare != highlight && spare != shadow)
            break;
    }

    // On a colour destination the shape image itself can carry each colour: with its table
    // made the colour (for the shape's 0s) and the spare colour, one transparent copy draws the
    // shape as the steps below do through the result, the monochrome image and two masked
    // copies. The highlight stays inside the rectangle, as it does in the result.
    if (colourDestination(hdcDest) && nWidth > 0 && nHeight > 0) {
        // The highlight goes first, one pixel right and down, and the shadow over it, so the
        // shadow wins where they overlap. At 16 by 16 the highlight draws 15 by 15 from offset 1
        // and the shadow the full size.
        for (const auto& [colour, offset] : {std::pair{highlight, 1}, std::pair{shadow, 0}}) {
            // Only the colour table changes; the shape's bits stay, which is why the same section
            // serves both rounds.
            SetDIBColorTable(shape.hdc(), 0, std::array<RGBQUAD, 2>{quadOf(colour), quadOf(spare)});
            TransparentBlt(hdcDest, xDest + offset, yDest + offset, nWidth - offset, nHeight - offset, shape.hdc(), 0, 0,
                           nWidth - offset, nHeight - offset, spare);
        }
        return;
    }

    const ScratchSurface result(screen.hdc(), CreateCompatibleBitmap(screen.hdc(), nWidth, nHeight),
                                ScratchSurface::Bitmap::Owned, palette.handle());
    // Starts from what the destination shows, so transparent places keep it after the final copy.
    gdi::BitBlt(result.hdc(), 0, 0, nWidth, nHeight, hdcDest, xDest, yDest, SRCCOPY);

    // With the table swapped the shape reads white, which a one-bit copy turns into 1s; the
    // one-bit image then shows as the background colour on the spare colour.
    const std::array<RGBQUAD, 2> swapped = {RGBQUAD{255, 255, 255, 0}, RGBQUAD{0, 0, 0, 0}};
    SetDIBColorTable(shape.hdc(), 0, swapped);
    const ScratchSurface mono(screen.hdc(), gdi::CreateBitmap(nWidth, nHeight, 1, 1), ScratchSurface::Bitmap::Owned,
                              palette.handle());
    SetMapMode(mono.hdc(), GetMapMode(hdcSrc));
    // pvMaskedCopy reads these two colours from its source context: the 1s show as the highlight,
    // the 0s as the spare colour, which is passed as the mask and so drops out.
    SetBkColor(mono.hdc(), highlight);
    SetTextColor(mono.hdc(), spare);
    gdi::BitBlt(mono.hdc(), 0, 0, nWidth, nHeight, shape.hdc(), 0, 0, SRCCOPY);
    // Shifted by one pixel; what passes the right and bottom edges is cut off by the result
    // bitmap.
    pvMaskedCopy(result.hdc(), 1, 1, nWidth, nHeight, mono.hdc(), 0, 0, spare, palette.handle());
    // The same shape is used again with the shadow as its colour, this time without the shift and
    // on top of the highlight.
    SetBkColor(mono.hdc(), shadow);
    gdi::BitBlt(mono.hdc(), 0, 0, nWidth, nHeight, shape.hdc(), 0, 0, SRCCOPY);
    pvMaskedCopy(result.hdc(), 0, 0, nWidth, nHeight, mono.hdc(), 0, 0, spare, palette.handle());

    gdi::BitBlt(hdcDest, xDest, yDest, nWidth, nHeight, result.hdc(), 0, 0, SRCCOPY);
}

} // namespace velmora
