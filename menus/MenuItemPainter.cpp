/*
 * Measures and paints owner-drawn menu items, both on a menu bar and in popups. Each request
 * carries item data that the control's routing turns into an item record, and a request that does
 * not match its record is refused with false. Measuring uses one kept surface and a table of
 * caption widths. Drawing composes the item on a second kept surface, in the menu's own
 * coordinates, and copies it to the target in one step. Colours, metrics and options are read from
 * the control at every call, so the caches of fonts, gradients and icon images are keyed by the
 * values they were made from.
 */
#include "menus/MenuItemPainter.h"

#include "drawing/cMemDC.h"
#include "menus/MenuLook.h"
#include "menus/MenuRouting.h"
#include "menus/ctxHookMenu.h"
#include "platform/controls/PictureObject.h"
#include "platform/core/Rounding.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Objects.h"

namespace velmora {

namespace {

// Marks the empty pixels of an icon image, which TransBlt leaves out. A picture pixel of exactly
// this colour counts as empty too.
constexpr ColorValue kMagenta = 0xFF00FF;

ColorValue sys(int index) { return systemColor(index); }

} // namespace

// Weighted brightness from 0 to 255. The weights add up to 255, so white gives 255 and pure green
// gives 150. The colour is translated first, so a system colour index works as well as a plain RGB
// value.
int pvGetLuminance(ColorValue colour)
{
    const ColorValue rgb = translateColor(colour);
    return (76 * redOf(rgb) + 150 * greenOf(rgb) + 29 * blueOf(rgb)) / 255;
}

MenuItemPainter::MenuItemPainter(const ctxHookMenu& control)
    : m_control(control)
{
}

// Fills in the item's width and height and returns true. For a menu item whose record does not
// match, it sets a width of 50 and returns false; for a control that is no menu, it leaves the
// structure untouched.
bool MenuItemPainter::pvMeasureItem(MEASUREITEMSTRUCT& mis) const
{
    if (mis.CtlType != ODT_MENU)
        return false;
    // The structure names no menu, so the record is checked by its command id and by having a menu
    // at all. pvDrawItem can be stricter and compares the menu handle.
    const ItemRecord* item = m_control.routing().pvGetItemRecord(mis.itemData);
    if (item && mis.itemID == item->wID && item->menu != 0) {
        // One surface measures every item: only its font counts, chosen again when the font it
        // takes (the control's, or the system's menu font) changed.
        if (!m_measureSurface) {
            m_measureSurface = std::make_unique<cMemDC>();
            m_measureSurface->Init(0, 0);
        }
        cMemDC& surface = *m_measureSurface;
        // With the control's own font the base handle stays empty, and fontKey adds the font's
        // name, size and styles instead. A change of either kind, or of the resolution, therefore
        // gives a different key.
        const FontKey key = fontKey(m_control.UseSystemFont() ? gdi::menuFont() : gdi::HFONT(),
                                    gdi::GetDeviceCaps(surface.hdc(), gdi::LOGPIXELSY));
        if (m_measureSurfaceFont != key) {
            MenuLook::selectFont(surface, m_control.UseSystemFont(), m_control.font());
            m_measureSurfaceFont = key;
            // The kept widths belong to the font just replaced and would lay out items wrongly
            // under the new one.
            m_measuredWidths.clear();
        }
        // A menu is laid out again on every change of style or font, its captions mostly the
        // same: each caption's width is measured once for the font.
        auto measured = m_measuredWidths.find(item->text);
        if (measured == m_measuredWidths.end()) {
            if (m_measuredWidths.size() >= kMeasuredLimit)
                m_measuredWidths.clear();
            int left = 0, top = 0, right = 0, bottom = 0;
            // DT_CALCRECT draws nothing and writes the text's extent back into the four variables,
            // which is why they are not constants.
            surface.DrawText(item->text, left, top, right, bottom, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
            measured = m_measuredWidths.insert(item->text, right - left);
        }
        const int width = *measured;
        const int ih = m_control.look().itemHeight();
        mis.itemHeight = (item->fType & MFT_SEPARATOR) ? 2 : static_cast<UINT>(ih);
        // A popup item adds room for the icon column on one side and the shortcut or submenu arrow
        // on the other. With a caption 100 wide and an item height of 22 that is 100 + 44 + 8 =
        // 152; on the bar it would be 102.
        mis.itemWidth = static_cast<UINT>(item->bar ? width + 2 : width + 2 * ih + 8);
        return true;
    }
    mis.itemWidth = 50;
    return false;
}

// Compares the id at the last position with the item's own. GetMenuItemCount gives -1 on failure,
// so the count is tested before it is used as a position.
bool MenuItemPainter::isLastItem(const ItemRecord& item) const
{
    const int count = GetMenuItemCount(item.menu);
    MENUITEMINFOA info;
    info.fMask = MIIM_ID;
    return count > 0 && GetMenuItemInfoA(item.menu, static_cast<UINT>(count - 1), 1, &info) && info.wID == item.wID;
}

// Draws one item and returns true, or returns false with nothing drawn when the structure is not
// for a menu or disagrees with the record in id or menu.
bool MenuItemPainter::pvDrawItem(const DRAWITEMSTRUCT& dis) const
{
    if (dis.CtlType != ODT_MENU)
        return false;
    const ItemRecord* item = m_control.routing().pvGetItemRecord(dis.itemData);
    if (!item || dis.itemID != item->wID || item->menu != dis.hwndItem)
        return false;
    const UINT state = GetMenuState(item->menu, dis.itemID, MF_BYCOMMAND);
    const RECT& rc = dis.rcItem;

    // Composed off-screen, 3 pixels wider for the bar item's shadow, then copied in one step.
    const int width = rc.right - rc.left + 3;
    const int height = rc.bottom - rc.top + 1;
    cMemDC& surface = itemSurface(width, height, dis.hDC);
    // A popup item with an icon column fills every pixel of its rectangle, and nothing it draws
    // reaches past it: what lies beneath would only be covered, and the room around it would be
    // copied back as it was, so only the item's own pixels are composed.
    const int look = m_control.MenuLook();
    const bool coversItself = !item->bar && (look == 0 || look == 1);
    const int copiedWidth = coversItself ? rc.right - rc.left : width;
    const int copiedHeight = coversItself ? rc.bottom - rc.top : height;
    // The remaining cases leave pixels of the surface unpainted, and the surface still holds the
    // item drawn before, so the target's present content is loaded first.
    if (!coversItself)
        surface.LoadBlt(dis.hDC, rc.left, rc.top, 0, 0, width, height);
    // Moves the origin so that the drawing methods can use the coordinates of rcItem directly. It
    // must be set back before the copy below, which reads the surface from its top left corner.
    gdi::SetViewportOrgEx(surface.hdc(), -rc.left, -rc.top);
    surface.BackStyle(gdi::TRANSPARENT);

    if (item->bar)
        drawBarItem(surface, dis, *item, state);
    else
        drawPopupItem(surface, dis, *item, state);

    gdi::SetViewportOrgEx(surface.hdc(), 0, 0);
    surface.BitBlt(dis.hDC, rc.left, rc.top, copiedWidth, copiedHeight);
    // Windows draws its own submenu arrow after an owner-drawn item. Clipping the rectangle out
    // keeps that arrow from landing on top of the one drawn here.
    gdi::ExcludeClipRect(dis.hDC, rc.left, rc.top, rc.right, rc.bottom);
    return true;
}

// Collects what decides the selected font. Under the system font the control's own font fields
// stay at their defaults, so changing that font does not make the key differ.
MenuItemPainter::FontKey MenuItemPainter::fontKey(gdi::HFONT baseFont, int dpi) const
{
    FontKey key;
    key.baseFont = baseFont;
    key.dpi = dpi;
    key.systemFont = m_control.UseSystemFont();
    if (!key.systemFont) {
        const FontObject& wanted = m_control.font();
        key.name = wanted.name();
        key.size = wanted.size();
        key.bold = wanted.bold();
        key.italic = wanted.italic();
        key.underline = wanted.underline();
        key.strikethrough = wanted.strikethrough();
    }
    return key;
}

// Returns the shared drawing surface, at least width by height, with font and colours ready for an
// item. It is made anew only when it is too small or the colour depth changed; a larger one is
// kept, so callers must pass their own size when copying.
cMemDC& MenuItemPainter::itemSurface(int width, int height, gdi::HDC parent) const
{
    if (!m_itemSurface)
        m_itemSurface = std::make_unique<cMemDC>();
    const int depth = gdi::GetDeviceCaps(parent, gdi::BITSPIXEL);
    const FontKey key =
        fontKey(gdi::HFONT(gdi::GetCurrentObject(parent, gdi::OBJ_FONT)), gdi::GetDeviceCaps(parent, gdi::LOGPIXELSY));
    cMemDC& surface = *m_itemSurface;
    if (!surface.IsCreated() || depth != m_itemSurfaceDepth || width > surface.Width() || height > surface.Height()) {
        surface.Init(width, height, parent);
        m_itemSurfaceDepth = depth;
        // A new surface does not have the blended font selected, so the key is forgotten and the
        // font is chosen again below.
        m_itemSurfaceFont.reset();
    } else if (m_itemSurfaceFont == key) {
        // The font that the parent's font and the control's would give again is selected already.
        surface.TakeParentColours(parent);
        return surface;
    } else {
        // The parent's state is taken again before the font is blended. Otherwise the styles of
        // the previously blended font would be inherited and a bold once set would stay.
        surface.TakeParentState(parent);
    }
    if (!key.systemFont) {
        const FontObject& wanted = m_control.font();
        const std::unique_ptr<FontObject> inherited = surface.Font();
        FontObject font;
        font.assign(*inherited);
        font.setName(wanted.name());
        font.setSize(wanted.size());
        // Name and size come from the control, but the styles add up: a bold parent font stays
        // bold even when the control's font is not.
        font.setBold(wanted.bold() || inherited->bold());
        font.setItalic(wanted.italic() || inherited->italic());
        font.setUnderline(wanted.underline() || inherited->underline());
        font.setStrikethrough(wanted.strikethrough() || inherited->strikethrough());
        surface.Font(font);
    }
    m_itemSurfaceFont = key;
    return surface;
}

// Draws a menu-bar item: background, highlight, centred text, then the shadow at its right when it
// is open. A grayed item gets no highlight, and selected wins over hot when both are set.
void MenuItemPainter::drawBarItem(cMemDC& surface, const DRAWITEMSTRUCT& dis, const ItemRecord& item, UINT state) const
{
    const MenuColors& c = m_control.look().colors();
    const int look = m_control.MenuLook();
    const int L = dis.rcItem.left, T = dis.rcItem.top, R = dis.rcItem.right, B = dis.rcItem.bottom;
    const bool selected = dis.itemState & ODS_SELECTED;
    const bool hot = dis.itemState & ODS_HOTLIGHT;

    // Three columns beyond the item are cleared as well, so a shadow left from when it was open
    // disappears and a new one blends with clean background.
    surface.FillRect(L, T, R + 3, B, c.menuBarBackground);
    if (state & MF_GRAYED) {
        surface.ForeColor(c.disabledText);
    } else if (look == 0 || look == 1) {
        surface.ForeColor(c.text);
        if (selected) {
            if (look == 0) {
                surface.Rectangle(L, T, R, B, c.iconColumn, {}, c.border);
            } else {
                surface.Rectangle(L, T, R, B, c.selectionFill, {}, c.selectionBorder);
                // Inset by one pixel on each side so that the border just drawn stays visible.
                surface.FillGradient(L + 1, T + 1, R - 1, B - 1, c.gradientFirst, c.gradientSecond, true);
            }
        } else if (hot) {
            surface.Rectangle(L, T, R, B, c.selectionFill, {}, c.selectionBorder);
            surface.ForeColor(c.selectedText);
        }
    }
    int left = L, top = T, right = R, bottom = B;
    surface.DrawText(item.text, left, top, right, bottom, gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_CENTER);

    if (!selected)
        return;
    if (m_control.look().plainLook()) {
        surface.FillRect(R, T + 3, R + 2, B, sys(kColorButtonShadow));
        return;
    }
    // A soft shadow fading over three columns.
    for (int i = 0; i < 3; ++i) {
        // The alphas come out as 64, 43 and 21 from the item outward. The shadow starts three rows
        // below the item's top.
        const int alpha = roundHalfEven(64 - 64.0 * i / 3);
        for (int y = T + 3; y < B; ++y)
            surface.SetPixel(R + i, y, BlendColor(0, surface.GetPixel(R + i, y), alpha));
    }
}

// Paints from back to front: icon column, background, right border, selection, check box, icon,
// text and arrow. Later steps cover earlier ones, so their order matters.
void MenuItemPainter::drawPopupItem(cMemDC& surface, const DRAWITEMSTRUCT& dis, const ItemRecord& item, UINT state) const
{
    const MenuColors& c = m_control.look().colors();
    const int look = m_control.MenuLook();
    const int L = dis.rcItem.left, T = dis.rcItem.top, R = dis.rcItem.right, B = dis.rcItem.bottom;
    const int ih = m_control.look().itemHeight();
    const int bs = m_control.BitmapSize();
    const bool selected = dis.itemState & ODS_SELECTED;
    const bool separator = item.fType & MFT_SEPARATOR;
    // Right-justified items are drawn mirrored: the icon column on the right.
    const bool mirrored = item.fType & MFT_RIGHTJUSTIFY;

    QString caption;
    QString shortcut;
    cMemDC* icon = nullptr;
    if (!separator) {
        // Text such as "Open\tCtrl+O" splits at the first tab into caption and shortcut. The icon
        // is looked up by the caption alone.
        const qsizetype tab = item.text.indexOf(QLatin1Char('\t'));
        caption = tab < 0 ? item.text : item.text.left(tab);
        shortcut = tab < 0 ? QString() : item.text.mid(tab + 1);
        const IconEntry* entry = caption.isEmpty() ? nullptr : m_control.pvFindItemBitmap(caption);
        if (entry && entry->picture) {
            // The order ranks the states: disabled before checked, checked before selected. Only
            // the disabled image depends on the threshold; the others pass 0 so that one image
            // serves them whatever the column's brightness.
            if (state & MF_DISABLED)
                icon = &iconImage(IconKind::Disabled, *entry, pvGetLuminance(c.iconColumn));
            else if (state & MF_CHECKED)
                icon = &iconImage(IconKind::Checked, *entry, 0);
            else if (selected)
                icon = &iconImage(IconKind::Selected, *entry, 0);
            else
                icon = &iconImage(IconKind::Normal, *entry, 0);
        }
    }

    // With an item height of 22 the column is 25 pixels wide either way: L to L + 25, or R - 26 to
    // R - 1 when mirrored. The last pixel column at R - 1 is left to the border.
    const int columnLeft = mirrored ? R - ih - 4 : L;
    const int columnRight = mirrored ? R - 1 : L + ih + 3;
    if (look == 0)
        surface.FillRect(columnLeft, T, columnRight, B, c.iconColumn);
    else if (look == 1)
        columnGradient(columnRight - columnLeft, B - T).BitBlt(surface.hdc(), columnLeft, T, columnRight - columnLeft, B - T);
    // On the last item the icon column stops one row early, so its bottom row shows the menu
    // background across the whole width.
    if (isLastItem(item))
        surface.FillRect(L, B - 1, R - 1, B, c.menuBackground);
    if (mirrored)
        surface.FillRect(L, T, R - ih - 4, B, c.menuBackground);
    else
        surface.FillRect(L + ih + 3, T, R - 1, B, c.menuBackground);
    surface.FillRect(R - 1, T, R, B, c.border);
    if (separator) {
        // A separator is measured 2 high, so with T = 10 and B = 12 the line lies on row 10. It
        // spans the text side only and leaves the icon column unbroken.
        const int m = (T + B) / 2 - 1;
        if (mirrored)
            surface.FillRect(L, m, R - ih - 11, m + 1, c.border);
        else
            surface.FillRect(L + ih + 10, m, R, m + 1, c.border);
        return;
    }

    ColorValue textColour = c.text;
    if (state & MF_GRAYED) {
        textColour = c.disabledText;
        if (m_control.SelectDisabled() && selected)
            surface.Rectangle(L + 1, T, R - 2, B - 1, c.disabledSelectionFill, {}, c.disabledSelectionBorder);
    } else if (selected) {
        textColour = c.selectedText;
        surface.Rectangle(L + 1, T, R - 2, B - 1, c.selectionFill, {}, c.selectionBorder);
    }
    surface.ForeColor(textColour);

    if (state & MF_CHECKED) {
        // With an item height of 22 and bitmaps of 16, the box is 20 square at L + 2, T + 0. The
        // icon image below is 18 square at L + 3, T + 1, which leaves one pixel of box around it.
        const int ox = (ih - bs - 1) / 2;
        const int oy = (ih - bs - 5) / 2;
        ColorValue fill = c.checkFill;
        ColorValue outline = c.selectionBorder;
        if (state & MF_DISABLED) {
            fill = c.disabledSelectionFill;
            outline = c.disabledSelectionBorder;
        } else if (selected) {
            fill = c.checkFillSelected;
        }
        const int boxLeft = mirrored ? R + ox - ih - 4 : L + ox;
        surface.Rectangle(boxLeft, T + oy, boxLeft + bs + 4, T + oy + bs + 4, fill, {}, outline);
        if (!icon) {
            // Without an icon a tick is drawn: three columns going down, then four going up. dx is
            // cx + 2 in both layouts, so the strokes join, and the tick itself is not flipped when
            // mirrored.
            const int cx = mirrored ? R - ih / 2 - 6 : L + ih / 2 - 2;
            const int dx = mirrored ? R - ih / 2 - 4 : L + ih / 2;
            const int t = T + ih / 2;
            for (int i = 0; i <= 2; ++i)
                surface.DrawLine(cx + i, t + i - 1, cx + i, t + i + 1, c.checkMark);
            for (int j = 1; j <= 4; ++j)
                surface.DrawLine(dx + j, t - j + 1, dx + j, t - j + 3, c.checkMark);
        }
    }
    if (icon) {
        const int o = (ih - bs - 1) / 2 - 1;
        const int x = mirrored ? R + o - ih - 2 : L + o + 2;
        icon->TransBlt(surface.hdc(), x, T + o, bs + 2, bs + 2, 0, 0, kMagenta);
    }

    const UINT textFlags = gdi::DT_SINGLELINE | gdi::DT_VCENTER;
    // Caption and shortcut share one rectangle and are aligned to opposite ends of it; mirroring
    // swaps the ends.
    const int textLeft = mirrored ? L + ih : L + ih + 10;
    const int textRight = mirrored ? R - ih - 11 : R - ih;
    if (!caption.isEmpty()) {
        int left = textLeft, top = T, right = textRight, bottom = B - 1;
        surface.DrawText(caption, left, top, right, bottom, textFlags | (mirrored ? gdi::DT_RIGHT : 0));
    }
    if (!shortcut.isEmpty()) {
        int left = textLeft, top = T, right = textRight, bottom = B - 1;
        surface.DrawText(shortcut, left, top, right, bottom, textFlags | (mirrored ? 0 : gdi::DT_RIGHT));
    }

    if (state & MF_POPUP) {
        // A solid triangle pointing right, or left when mirrored.
        const int v = mirrored ? L + (2 * ih) / 3 : R - ih / 3;
        const int w = (T + B - 1) / 2;
        // Each step draws a vertical line, tallest at the base and shrinking to the tip at v - 4.
        // A text row height of 15 starts at n = 3, giving four lines.
        for (int n = (m_control.look().textRowHeight() + 3) / 6; n >= 0; --n) {
            const int x = mirrored ? v + n - 4 : v - n - 4;
            surface.DrawLine(x, w - n, x, w + n + 1, textColour);
        }
    }
}

// The returned surface belongs to the cache and is only good until a later call empties it, so it
// is to be used at once and not kept.
cMemDC& MenuItemPainter::columnGradient(int width, int height) const
{
    // Every item of a height shows the same column: its gradient is worked out once.
    constexpr size_t kLimit = 16;
    const MenuColors& c = m_control.look().colors();
    // The colours are translated for the key, so a changed system colour yields a new gradient
    // instead of the old one.
    const std::array<quint64, 4> key = {static_cast<quint64>(width), static_cast<quint64>(height),
                                        translateColor(c.gradientFirst), translateColor(c.gradientSecond)};
    const auto kept = m_gradients.find(key);
    if (kept != m_gradients.end())
        return *kept->second;
    if (m_gradients.size() >= kLimit)
        m_gradients.clear();
    auto column = std::make_unique<cMemDC>();
    column->Init(width, height);
    column->FillGradient(0, 0, width, height, c.gradientFirst, c.gradientSecond, false);
    return *m_gradients.emplace(key, std::move(column)).first->second;
}

// Returns the kept image for a picture in one state, making it on first use. As with the
// gradients, a later call may empty the cache, so drawPopupItem asks for one image per item and
// uses it before asking again.
cMemDC& MenuItemPainter::iconImage(IconKind kind, const IconEntry& entry, int threshold) const
{
    // Everything the image is made from: the picture, the state, the size and the colours.
    constexpr size_t kLimit = 128;
    const MenuColors& c = m_control.look().colors();
    const ImageKey key = {reinterpret_cast<quintptr>(entry.picture.get()), static_cast<quint64>(kind),
                          entry.maskColor, static_cast<quint64>(m_control.BitmapSize()),
                          translateColor(c.iconColumn), translateColor(c.selectionFill),
                          translateColor(sys(kColorButtonShadow)), static_cast<quint64>(threshold)};
    const auto kept = m_images.find(key);
    if (kept != m_images.end())
        return *kept->second.image;
    if (m_images.size() >= kLimit)
        m_images.clear();
    KeptImage& added = m_images[key];
    // The key holds only the picture's address. Keeping the picture alive alongside its image
    // stops another picture from getting that address and matching this entry.
    added.picture = entry.picture;
    added.image = pvMakeImage(kind, entry, threshold);
    return *added.image;
}

// Builds an image two pixels larger than the bitmap size each way, with the picture centred on
// magenta and then recoloured for its state. A checked image keeps the picture's own colours.
std::unique_ptr<cMemDC> MenuItemPainter::pvMakeImage(IconKind kind, const IconEntry& entry, int threshold) const
{
    const MenuColors& c = m_control.look().colors();
    const int bs = m_control.BitmapSize();
    const int size = bs + 2;
    auto image = std::make_unique<cMemDC>();
    image->Init(size, size);
    image->Cls(kMagenta);
    const int width = himetricToPixels(entry.picture->width());
    const int height = himetricToPixels(entry.picture->height());
    // Selected and disabled pictures sit one pixel up and left. For a 16 pixel picture in an 18
    // pixel image that means starting at 0 instead of 1, so a shadow offset by 2 ends exactly at
    // the last pixel.
    const int shift = kind == IconKind::Selected || kind == IconKind::Disabled ? 1 : 0;
    image->PaintPicture(entry.picture.get(), (size - width) / 2 - shift, (size - height) / 2 - shift, 0, 0, 0, 0,
                        gdi::SRCCOPY, entry.maskColor);

    switch (kind) {
    case IconKind::Normal:
        for (int y = 0; y <= bs; ++y) {
            for (int x = 0; x <= bs; ++x) {
                const ColorValue pixel = image->GetPixel(x, y);
                // Empty pixels must stay pure magenta; once blended they would no longer be left
                // out and would show as a coloured square.
                if (pixel != kMagenta)
                    image->SetPixel(x, y, BlendColor(c.iconColumn, pixel, 70));
            }
        }
        break;
    case IconKind::Selected: {
        // A drop shadow 2 pixels right and down, read from pixels not yet changed.
        const ColorValue shadow = BlendColor(c.selectionFill, sys(kColorButtonShadow), 70);
        // Runs from the bottom right because each pixel looks up and to the left. In the other
        // direction the shadow would be taken for picture and repeat itself diagonally.
        for (int y = size - 1; y >= 2; --y) {
            for (int x = size - 1; x >= 2; --x) {
                if (image->GetPixel(x, y) == kMagenta && image->GetPixel(x - 2, y - 2) != kMagenta)
                    image->SetPixel(x, y, shadow);
            }
        }
        break;
    }
    case IconKind::Checked:
        break;
    case IconKind::Disabled:
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Turns the picture into a one-colour silhouette. Pixels darker than the icon
                // column take the shadow colour, the others become empty: with a threshold of 240,
                // black stays and white vanishes.
                const ColorValue pixel = image->GetPixel(x, y);
                if (pixel != kMagenta)
                    image->SetPixel(x, y, pvGetLuminance(pixel) < threshold ? translateColor(sys(kColorButtonShadow)) : kMagenta);
            }
        }
        break;
    }
    return image;
}

} // namespace velmora
