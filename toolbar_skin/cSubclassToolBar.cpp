#include "toolbar_skin/cSubclassToolBar.h"

#include "drawing/ScratchSurface.h"
#include "platform/controls/ImageListCalls.h"
#include "platform/controls/PictureObject.h"
#include "platform/controls/ToolbarButton.h"
#include "platform/controls/ToolbarMessages.h"
#include "platform/controls/WindowPainting.h"
#include "platform/core/Rounding.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ScreenDC.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowPlacement.h"
#include "platform/win/WindowQueries.h"

#include <QByteArray>

#include <algorithm>
#include <array>

namespace velmora {

using namespace gdi;

namespace {

// Skin layout.
constexpr int kPieceWidth = 15;
constexpr int kArrowColumn = 180;
constexpr int kArrowSize = 7;
constexpr int kSeparatorColumn = 187;
constexpr int kBackgroundColumn = 195;
constexpr int kArrowPart = 13; // the drop-down arrow's part at the right of its button

// Image forms.
constexpr int kImageNormal = 0;
constexpr int kImageHot = 1;
constexpr int kImageDisabled = 2;

// The state bytes told apart; compared as whole bytes, not as bits.
constexpr uint8_t kStateDisabled = 0;
// The values are sums of the Win32 state bits checked 1, pressed 2, enabled 4, hidden 8 and wrap
// 32: 7 is checked, pressed and enabled, 38 is pressed, enabled and wrapped.
constexpr uint8_t kStateEnabled = 4;
constexpr uint8_t kStateChecked = 5;
constexpr uint8_t kStatePressed = 6;
constexpr uint8_t kStateCheckedPressed = 7;
constexpr uint8_t kStateHidden = 8;
constexpr uint8_t kStateHiddenEnabled = 12;
constexpr uint8_t kStateEnabledWrap = 36;
constexpr uint8_t kStatePressedWrap = 38;

constexpr UINT kCaptionRight = DT_RIGHT | DT_WORDBREAK;
constexpr UINT kCaptionBelow = DT_CENTER | DT_WORDBREAK;

bool isDown(uint8_t state)
{
    return state == kStateChecked || state == kStatePressed || state == kStateCheckedPressed;
}

} // namespace

cSubclassToolBar::cSubclassToolBar() = default;

cSubclassToolBar::~cSubclassToolBar()
{
    // The interception ends before the skin context goes, so that no repaint draws from a deleted
    // one.
    UnSubClassToolBar(false);
    deleteSkinContext();
}

LRESULT cSubclassToolBar::send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return SendMessageA(m_toolbar, message, wParam, lParam);
}

bool cSubclassToolBar::SubClassToolBar(HWND hwnd, bool ForceTextAlignRight)
{
    if (m_toolbar)
        UnSubClassToolBar(false);

    HWND child = FindWindowExA(hwnd, 0, "ToolbarWindow32", nullptr);
    bool second = false;
    if (!child) {
        child = FindWindowExA(hwnd, 0, kSecondToolbarClass, nullptr);
        second = true;
    }
    if (!child)
        return false;
    m_secondKind = second;

    auto style = static_cast<DWORD>(SendMessageA(child, TB_GETSTYLE, 0, 0));
    m_savedStyle = style;
    if (ForceTextAlignRight) {
        m_textAtRight = true;
        style |= TBSTYLE_FLAT | TBSTYLE_LIST;
    } else {
        m_textAtRight = (style & TBSTYLE_LIST) != 0;
        style |= TBSTYLE_FLAT;
    }
    SendMessageA(child, TB_SETSTYLE, 0, static_cast<LPARAM>(style));

    if (!m_interception.ssc_Subclass(child, 0))
        return false;
    // Both go in the before list: the erase can only be stopped there, and the skin has to be
    // painted before the toolbar's own painting runs.
    m_interception.addMessage(child, WM_PAINT, ToolbarInterception::MSG_BEFORE);
    m_interception.addMessage(child, WM_ERASEBKGND, ToolbarInterception::MSG_BEFORE);
    // Set last: interceptMessage passes over other windows, so skin painting starts only once both
    // messages are listed.
    m_toolbar = child;
    return true;
}

void cSubclassToolBar::SetSkinPicture(std::shared_ptr<PictureObject> picture)
{
    // The kept band and pieces are keyed by size, not by skin, so the old ones must go first.
    deleteSkinContext();
    m_skin = std::move(picture);
    m_skinDC = CreateCompatibleDC();
    if (m_skin)
        SelectObject(m_skinDC, HBITMAP(m_skin->handle()));
    // The text colours and the transparent colour are part of the skin, read from fixed pixels;
    // the rightmost, at column 219, needs a bitmap at least 220 pixels wide.
    m_normalText = GetPixel(m_skinDC, 215, 0);
    m_pressedText = GetPixel(m_skinDC, 215, 6);
    m_disabledText = GetPixel(m_skinDC, 215, 10);
    m_keyColor = GetPixel(m_skinDC, 219, 1);
    if (m_toolbar)
        RedrawWindow(m_toolbar, nullptr, RDW_INVALIDATE);
}

void cSubclassToolBar::deleteSkinContext()
{
    m_band.release();
    m_pieces.clear();
    // The bitmap is given back to its picture, not deleted.
    if (m_skinDC)
        DeleteDC(m_skinDC);
    m_skinDC = {};
    m_skin.reset();
}

HDC cSubclassToolBar::backgroundBand(int w, int h)
{
    // Stretching the background column is most of a repaint's work, and its result only changes
    // with the toolbar's size and the skin.
    if (!m_band.fit(w, h))
        return m_band.dc;
    SetStretchBltMode(m_band.dc, HALFTONE);
    // Three strips cut from 23 source rows: 5 at the top and 5 at the bottom keep their height,
    // and the middle 13 are stretched, to 20 rows for a height of 30.
    StretchBlt(m_band.dc, 0, 0, w, 5, m_skinDC, kBackgroundColumn, 0, kPieceWidth, 5, SRCCOPY);
    StretchBlt(m_band.dc, 0, 5, w, h - 10, m_skinDC, kBackgroundColumn, 5, kPieceWidth, 13, SRCCOPY);
    StretchBlt(m_band.dc, 0, h - 5, w, 5, m_skinDC, kBackgroundColumn, 18, kPieceWidth, 5, SRCCOPY);
    return m_band.dc;
}

// True means a new surface with undefined content, which has to be filled; false means the size is
// unchanged and the old picture is still there.
bool cSubclassToolBar::KeptSurface::fit(int w, int h)
{
    if (dc && width == w && height == h)
        return false;
    release();
    const ScreenDC screen;
    dc = CreateCompatibleDC(screen.hdc());
    // Made for the screen, because a bitmap made for the fresh memory context would be monochrome.
    bitmap = CreateCompatibleBitmap(screen.hdc(), w, h);
    width = w;
    height = h;
    SelectObject(dc, bitmap);
    return true;
}

void cSubclassToolBar::KeptSurface::release()
{
    if (dc) {
        // The context goes first, as a bitmap cannot be deleted while it is selected into one.
        // fit() tests dc before the size, so width and height may stay.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    dc = {};
    bitmap = {};
}

void cSubclassToolBar::UnSubClassToolBar(bool Restore)
{
    m_interception.releaseAll();
    if (Restore && m_toolbar)
        send(TB_SETSTYLE, 0, static_cast<LPARAM>(m_savedStyle));
    m_toolbar = 0;
    // What was read of this toolbar's buttons says nothing of the next one's.
    m_buttons.clear();
    m_buttonsRead = 0;
}

void cSubclassToolBar::interceptMessage(bool, bool& handled, LRESULT& result, HWND hwnd, UINT message,
                                        WPARAM, LPARAM, LONG_PTR&)
{
    if (hwnd != m_toolbar)
        return;
    if (message == WM_PAINT) {
        // Not handled: the toolbar's own painting follows and finds nothing left to paint.
        paintToolbar();
    } else if (message == WM_ERASEBKGND) {
        // The whole toolbar is painted in one copy; erasing first would only flicker.
        handled = true;
        result = 0;
    }
}

void cSubclassToolBar::paintToolbar()
{
    PAINTSTRUCT paint;
    // The paint context is already off screen (the window's paint buffer, put on the screen in
    // one copy at the end of the paint): drawn on directly, it needs no surface of its own.
    const HDC surface = BeginPaint(m_toolbar, &paint);

    // No image list: positions are computed with a 0 x 0 image.
    const ImageLists lists{static_cast<HIMAGELIST>(send(TB_GETIMAGELIST)),
                           static_cast<HIMAGELIST>(send(TB_GETHOTIMAGELIST)),
                           static_cast<HIMAGELIST>(send(TB_GETDISABLEDIMAGELIST))};
    int cx = 0;
    int cy = 0;
    ImageList_GetIconSize(lists.normal, &cx, &cy);

    RECT window;
    GetWindowRect(m_toolbar, &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;

    SetStretchBltMode(surface, HALFTONE);
    SetBkMode(surface, TRANSPARENT);
    HFONT ownFont{};
    if (const HFONT font{HGDIOBJ{static_cast<uint64_t>(send(WM_GETFONT))}})
        ownFont = SelectObject(surface, font);

    BitBlt(surface, 0, 0, w, h, backgroundBand(w, h), 0, 0, SRCCOPY);

    // The pointer does not move during one repaint.
    POINT cursor;
    GetCursorPos(&cursor);
    for (const ButtonData& button : buttons())
        paintButton(surface, button, window, cursor, cx, cy, lists);

    if (ownFont)
        SelectObject(surface, ownFont);
    EndPaint(m_toolbar, &paint);
}

const std::vector<cSubclassToolBar::ButtonData>& cSubclassToolBar::buttons()
{
    const LRESULT changes = send(TBM_GETCHANGECOUNT);
    if (changes != 0 && changes == m_buttonsRead)
        return m_buttons;
    m_buttons.clear();
    const auto count = static_cast<uint16_t>(send(TB_BUTTONCOUNT));
    for (uint16_t i = 0; i < count; ++i)
        m_buttons.push_back(readButton(i));
    m_buttonsRead = changes;
    return m_buttons;
}

cSubclassToolBar::ButtonData cSubclassToolBar::readButton(int index) const
{
    TBBUTTONINFOA info;
    info.cbSize = 32;
    info.dwMask = TBIF_BYINDEX | TBIF_SIZE | TBIF_COMMAND | TBIF_LPARAM | TBIF_STYLE | TBIF_STATE | TBIF_IMAGE;
    send(TB_GETBUTTONINFOA, static_cast<WPARAM>(m_secondKind ? index + 100 : index),
         reinterpret_cast<LPARAM>(&info));
    ButtonData button;
    button.command = info.idCommand;
    button.image = info.iImage;
    button.state = info.fsState;
    button.style = info.fsStyle;
    if (button.state == kStateHidden || button.state == kStateHiddenEnabled)
        return button;
    // A hidden button with further state bits still has no room on the toolbar: painted into
    // its empty rectangle, its picture would land on the first button.
    RECT r{};
    if (!send(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) || r.right <= r.left
        || r.bottom <= r.top)
        return button;
    button.rect = r;
    // A separator shows no caption.
    if (button.style != BTNS_SEP)
        button.caption = caption(button.command);
    return button;
}

void cSubclassToolBar::paintButton(HDC surface, const ButtonData& button, const RECT& window, const POINT& cursor,
                                   int cx, int cy, const ImageLists& lists)
{
    const RECT& r = button.rect;
    if (r.right <= r.left)
        return;
    const uint8_t state = button.state;
    const uint8_t style = button.style;
    const int wb = r.right - r.left;
    const int hp = r.bottom - r.top - (m_secondKind ? 2 : 0);

    const RECT screenRect{window.left + r.left, window.top + r.top, window.left + r.right, window.top + r.bottom};
    const bool hot = cursor.x >= screenRect.left && cursor.x < screenRect.right && cursor.y >= screenRect.top
                     && cursor.y < screenRect.bottom;
    const bool dropDown = style == BTNS_DROPDOWN;

    if (hot && dropDown) {
        if (state == kStateDisabled) {
            drawArrow(surface, r.right - kArrowPart, r.top, kArrowPart, hp, false);
        } else if (state == kStateEnabled) {
            const HWND menu = FindWindowA("#32768", nullptr);
            const bool onArrowWithMenu = cursor.x >= window.left + r.right - kArrowPart && menu && IsWindowVisible(menu);
            drawPiece(surface, r.left, r.top, wb - kArrowPart, hp, 4);
            drawPiece(surface, r.right - kArrowPart, r.top, kArrowPart, hp, onArrowWithMenu ? 9 : 8);
        } else if (state == kStatePressed) {
            drawPiece(surface, r.left, r.top, wb - kArrowPart, hp, 5);
            drawPiece(surface, r.right - kArrowPart, r.top, kArrowPart, hp, 9);
        }
    } else if (hot) {
        int piece = -1;
        if (state == kStateEnabled || state == kStateEnabledWrap)
            piece = 0;
        else if (state == kStateChecked)
            piece = 3;
        else if (state == kStatePressed || state == kStatePressedWrap)
            piece = 1;
        else if (state == kStateCheckedPressed)
            piece = style == BTNS_CHECKGROUP ? 3 : 1;
        if (piece >= 0)
            drawPiece(surface, r.left, r.top, wb, hp, piece);
    } else if (isDown(state)) {
        drawPiece(surface, r.left, r.top, wb, hp, 2);
    }

    if (style == BTNS_SEP) {
        drawPiece(surface, r.left, r.top, wb, hp, kSeparatorCell);
        return;
    }
    if (dropDown)
        drawArrow(surface, r.right - kArrowPart, r.top, kArrowPart, hp, state != kStateDisabled);
    const int aw = dropDown ? -kArrowPart : 0;

    int p = 0;
    int form = kImageNormal;
    if (isDown(state)) {
        // A checked button's caption is in the normal colour, a pressed one's in the pressed colour.
        p = 1;
        form = kImageHot;
        SetTextColor(surface, state == kStateChecked ? m_normalText : m_pressedText);
    } else if (state < kStateEnabled) {
        form = kImageDisabled;
        SetTextColor(surface, m_disabledText);
    } else {
        SetTextColor(surface, m_normalText);
    }

    const QString& text = button.caption;
    // Most buttons have no caption: nothing to measure or draw then.
    SIZE extent{0, 0};
    if (!text.isEmpty())
        GetTextExtentPoint32A(surface, text, extent);
    const int th = extent.cy;

    int imageX = 0;
    int imageY = 0;
    RECT captionRect;
    UINT format = 0;
    if (m_textAtRight) {
        // The pressed offset is added after rounding: rounded with a half to even, it would move
        // a pressed picture or caption by 0 or 2 rows instead of 1 on buttons of odd height.
        imageX = r.left + p + 4;
        imageY = roundHalfEven((r.bottom - r.top) / 2.0 + r.top - cy / 2.0 - 1) + p;
        captionRect = RECT{r.left, roundHalfEven((r.bottom - r.top) / 2.0 + r.top - th / 2.0) + p,
                           r.right - 4 + aw + p, r.bottom};
        format = kCaptionRight;
    } else {
        imageX = roundHalfEven((wb + aw) / 2.0 + r.left - cx / 2.0 + 2 * p);
        imageY = r.top + 2 + p;
        captionRect = RECT{r.left + 2 * p, r.bottom - th - 6 + p, r.right + aw, r.bottom};
        format = kCaptionBelow;
    }
    if (!text.isEmpty())
        DrawTextExA(surface, text, captionRect, format, nullptr);
    drawImage(lists, button.image, imageX, imageY, surface, hot ? kImageHot : form);
}

void cSubclassToolBar::drawPiece(HDC dest, int x, int y, int w, int h, int piece)
{
    QImage& assembled = assembledPiece(piece, w, h);
    const HDC source = createImageDC(&assembled);
    TransparentBlt(dest, x, y, w, h, source, 0, 0, w, h, m_keyColor);
    ReleaseDC(source);
    if (piece == 8 || piece == 9)
        drawArrow(dest, x, y, w, h, true);
}

QImage& cSubclassToolBar::assembledPiece(int piece, int w, int h)
{
    // A missing entry is created as a null image, which marks it as still to be assembled. The key
    // has no skin in it, so deleteSkinContext clears them all.
    QImage& kept = m_pieces[std::make_tuple(piece, w, h)];
    if (!kept.isNull())
        return kept;
    const ScreenDC screen;
    const HBITMAP bitmap = CreateCompatibleBitmap(screen.hdc(), w, h);
    {
        // The inner block ends the surface before the bitmap is read and deleted, so that it is no
        // longer selected by then. The surface only borrows the bitmap; this method deletes it.
        const ScratchSurface assembly(screen.hdc(), bitmap, ScratchSurface::Bitmap::Borrowed);
        const HDC temp = assembly.hdc();
        SetStretchBltMode(temp, HALFTONE);

        if (piece == kSeparatorCell) {
            BitBlt(temp, 0, 0, w, 7, m_skinDC, kSeparatorColumn, 0, SRCCOPY);
            StretchBlt(temp, 0, 7, w, h - 14, m_skinDC, kSeparatorColumn, 7, w, 9, SRCCOPY);
            BitBlt(temp, 0, h - 7, w, 7, m_skinDC, kSeparatorColumn, 16, SRCCOPY);
        } else {
            // A piece is a 15 x 23 cell cut in nine: columns 5, 5, 5 and rows 5, 13, 5. Piece 3
            // starts at column 45; for a 40 x 30 button its centre grows from 5 x 13 to 30 x 20,
            // while the corners keep their size.
            const int sx = kPieceWidth * piece;
            BitBlt(temp, 0, 0, 5, 5, m_skinDC, sx, 0, SRCCOPY);
            BitBlt(temp, w - 5, 0, 5, 5, m_skinDC, sx + 10, 0, SRCCOPY);
            StretchBlt(temp, 5, 0, w - 10, 5, m_skinDC, sx + 5, 0, 5, 5, SRCCOPY);
            StretchBlt(temp, 0, 5, 5, h - 10, m_skinDC, sx, 5, 5, 13, SRCCOPY);
            StretchBlt(temp, 5, 5, w - 10, h - 10, m_skinDC, sx + 5, 5, 5, 13, SRCCOPY);
            StretchBlt(temp, w - 5, 5, 5, h - 10, m_skinDC, sx + 10, 5, 5, 13, SRCCOPY);
            BitBlt(temp, 0, h - 5, 5, 5, m_skinDC, sx, 18, SRCCOPY);
            StretchBlt(temp, 5, h - 5, w - 10, 5, m_skinDC, sx + 5, 18, 5, 5, SRCCOPY);
            BitBlt(temp, w - 5, h - 5, 5, 5, m_skinDC, sx + 10, 18, SRCCOPY);
        }
    }
    // Kept as pixels, not as a drawing object: the toolbar's objects stay the same few however
    // many pieces it has shown.
    kept = imageFromBitmap(bitmap);
    DeleteObject(bitmap);
    return kept;
}

void cSubclassToolBar::drawArrow(HDC dest, int x, int y, int w, int h, bool enabled) const
{
    // With x = 47, y = 0, w = 13 and h = 22 the arrow's corner is (50, 8), since 49.5 rounds to
    // the even 50. The disabled arrow lies 7 rows below the enabled one in the skin.
    TransparentBlt(dest, roundHalfEven(w / 2.0 + x - 4), roundHalfEven(h / 2.0 + y - 3), kArrowSize, kArrowSize,
                   m_skinDC, kArrowColumn, enabled ? 0 : kArrowSize, kArrowSize, kArrowSize, m_keyColor);
}

void cSubclassToolBar::drawImage(const ImageLists& lists, int image, int x, int y, HDC dest, int form)
{
    if (form == kImageDisabled) {
        if (lists.disabled) {
            ImageList_Draw(lists.disabled, image, dest, x, y, ILD_TRANSPARENT);
            return;
        }
        const HICON icon = ImageList_GetIcon(lists.normal, image, ILD_TRANSPARENT);
        DrawStateA(dest, {}, icon, x, y, 0, 0, DST_ICON | DSS_DISABLED);
        DestroyIcon(icon);
    } else if (form == kImageHot) {
        ImageList_Draw(lists.hot ? lists.hot : lists.normal, image, dest, x, y, ILD_TRANSPARENT);
    } else {
        ImageList_Draw(lists.normal, image, dest, x, y, ILD_TRANSPARENT);
    }
}

QString cSubclassToolBar::caption(int command) const
{
    // The caption's length is asked first, so that no caption is too long for its buffer.
    const LRESULT length = send(TB_GETBUTTONTEXTA, static_cast<WPARAM>(command), 0);
    // No caption (most buttons): the buffer would be left as it is, so there is nothing to read.
    if (length <= 0)
        return QString();
    // Short captions, the usual ones, are read into the stack.
    std::array<char, 32> shortBuffer;
    QByteArray longBuffer;
    char* buffer = shortBuffer.data();
    qsizetype size = qsizetype(shortBuffer.size());
    if (length + 1 > size) {
        longBuffer = QByteArray(length + 1, ' ');
        buffer = longBuffer.data();
        size = longBuffer.size();
    }
    std::fill_n(buffer, size, ' ');
    send(TB_GETBUTTONTEXTA, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(buffer));
    const char* end = std::find(buffer, buffer + size, '\0');
    return end == buffer + size ? QString() : QString::fromUtf8(buffer, end - buffer);
}

} // namespace velmora
