#include "menus/ctxHookMenu.h"

#include "drawing/cMemDC.h"
#include "menus/MenuStyle.h"
#include "platform/core/Rounding.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/SystemMetrics.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <algorithm>

namespace velmora {

namespace {

constexpr ColorValue kMagenta = 0xFF00FF;

ColorValue sys(int index) { return systemColor(index); }

HMENU menuHandle(const QWidget* menu) { return reinterpret_cast<HMENU>(menu); }

int pvGetLuminance(ColorValue colour)
{
    const ColorValue rgb = translateColor(colour);
    return (76 * redOf(rgb) + 150 * greenOf(rgb) + 29 * blueOf(rgb)) / 255;
}

} // namespace

ctxHookMenu::ctxHookMenu(QObject* parent)
    : QObject(parent)
    , m_style(std::make_unique<MenuStyle>(*this))
{
    m_oFont.setName(QStringLiteral("Tahoma"));
    m_oFont.setSize(8);
    connect(&m_oFont, &FontObject::fontChanged, this, [this] { pvRefreshLook(); });
    pvRefreshLook();
}

ctxHookMenu::~ctxHookMenu()
{
    // The menus that outlive the control get their own style back before this one goes.
    for (const QPointer<QWidget>& menu : std::as_const(m_attached)) {
        if (menu)
            menu->setStyle(nullptr);
    }
}

void ctxHookMenu::MenuLook(int32_t value)
{
    m_menuLook = value;
    pvRefreshLook();
    Q_EMIT propertyChanged(QStringLiteral("MenuLook"));
}

void ctxHookMenu::SelectDisabled(bool value)
{
    m_selectDisabled = value;
    Q_EMIT propertyChanged(QStringLiteral("SelectDisabled"));
}

void ctxHookMenu::BitmapSize(int32_t value)
{
    m_bitmapSize = value;
    pvRefreshLook();
    Q_EMIT propertyChanged(QStringLiteral("BitmapSize"));
}

void ctxHookMenu::UseSystemFont(bool value)
{
    m_useSystemFont = value;
    pvRefreshLook();
    Q_EMIT propertyChanged(QStringLiteral("UseSystemFont"));
}

void ctxHookMenu::Font(const FontObject& font)
{
    {
        // One recomputation for the whole copy, not one per property.
        const QSignalBlocker blocker(&m_oFont);
        m_oFont.assign(font);
    }
    pvRefreshLook();
    Q_EMIT propertyChanged(QStringLiteral("Font"));
}

void ctxHookMenu::Init(QWidget* form)
{
    if (m_form)
        m_form->removeEventFilter(this);
    m_form = form;
    if (!form)
        return;
    form->installEventFilter(this);
    if (QMenuBar* bar = form->findChild<QMenuBar*>())
        attachMenu(bar);
    for (QMenu* menu : form->findChildren<QMenu*>()) {
        attachMenu(menu);
        // Converted when it opens, after the form has prepared its items.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { pvInitMenu(menu, false); });
    }
    pvRefreshLook();
}

void ctxHookMenu::attachMenu(QWidget* menu)
{
    menu->setStyle(m_style.get());
    m_attached.append(menu);
}

bool ctxHookMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The system colours may have changed: they are the palette the form inherits.
    if (watched == m_form
        && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange))
        pvRefreshLook();
    return QObject::eventFilter(watched, event);
}

void ctxHookMenu::SetBitmap(const QAction* menu, std::shared_ptr<PictureObject> Pic, ColorValue MaskColor)
{
    // An action without a name is no menu control of the form and has no key.
    if (menu && !menu->objectName().isEmpty())
        SetBitmapByCaption(menu->objectName(), std::move(Pic), MaskColor);
}

void ctxHookMenu::SetBitmapByCaption(const QString& sCtlName, std::shared_ptr<PictureObject> Pic, ColorValue MaskColor)
{
    const QString key = QLatin1Char('#') + sCtlName;
    m_bitmaps.removeIf([&key](const IconEntry& entry) { return entry.key == key; });
    if (Pic)
        m_bitmaps.append({std::move(Pic), MaskColor, key});
    Q_EMIT propertyChanged(QStringLiteral("Bitmaps"));
}

void ctxHookMenu::pvRefreshLook()
{
    const bool highContrast = gdi::highContrastEnabled();
    const gdi::HDC screen = gdi::GetDC();
    const int depth = gdi::GetDeviceCaps(screen, gdi::BITSPIXEL) * gdi::GetDeviceCaps(screen, gdi::PLANES);
    gdi::ReleaseDC(screen);
    m_plainLook = depth <= 8 || highContrast;
    pvSetLookColors(highContrast);

    cMemDC surface;
    surface.Init(0, 0);
    pvSelectFont(surface);
    const int th = surface.TextHeight(QStringLiteral("ABCH"));
    m_textRowHeight = th + 7;
    m_itemHeight = std::max(th + 7, m_bitmapSize + 7);
    pvRefreshMenus();
}

void ctxHookMenu::pvSetLookColors(bool highContrast)
{
    MenuColors& c = m_colors;
    const bool flat = gdi::flatMenuEnabled();
    if (m_plainLook) {
        c.selectionBorder = sys(kColorButtonText);
        c.selectionFill = highContrast ? sys(kColorHighlight) : sys(kColorWindow);
        c.selectedText = highContrast ? sys(kColorHighlightText) : sys(kColorWindowText);
        c.checkFillSelected = c.selectionFill;
        c.border = sys(kColorButtonText);
        c.iconColumn = 0xD8E9EC;
        c.text = sys(kColorMenuText);
        c.checkFill = c.selectionFill;
        c.checkMark = c.selectedText;
        c.disabledSelectionBorder = sys(kColorButtonText);
        c.disabledSelectionFill = c.selectionFill;
        c.disabledText = sys(kColorGrayText);
        c.menuBarBackground = flat ? 0xD8E9EC : sys(kColorMenu);
        c.menuBackground = sys(kColorWindow);
    } else if (m_menuLook == 0) {
        const ColorValue s = BlendColor(sys(kColorHighlight), sys(kColorWindow), 70);
        c.selectionBorder = sys(kColorHighlight);
        c.selectionFill = s;
        c.selectedText = sys(kColorMenuText);
        c.checkFillSelected = BlendColor(BlendColor(sys(kColorHighlight), s, 128), s, 128);
        c.border = sys(kColorButtonShadow);
        c.iconColumn = BlendColor(0xD8E9EC, sys(kColorWindow), 214);
        c.text = sys(kColorWindowText);
        c.checkFill = BlendColor(sys(kColorWindow), s, 128);
        c.checkMark = sys(kColorMenuText);
        c.disabledSelectionBorder = sys(kColorButtonShadow);
        c.disabledSelectionFill = BlendColor(c.iconColumn, sys(kColorWindow), 128);
        c.disabledText = sys(kColorGrayText);
        c.menuBarBackground = flat ? 0xD8E9EC : sys(kColorMenu);
        c.menuBackground = sys(kColorWindow);
        c.gradientFirst = 0;
        c.gradientSecond = 0;
    } else if (m_menuLook == 1) {
        c.selectionBorder = 0xC66931;
        c.selectionFill = 0xC2EEFF;
        c.selectedText = sys(kColorMenuText);
        c.checkFillSelected = 0x3E80FE;
        c.border = 0xC66931;
        c.iconColumn = 0xEFD3C6;
        c.text = sys(kColorWindowText);
        c.checkFill = 0x6FC0FF;
        c.checkMark = sys(kColorMenuText);
        c.disabledSelectionBorder = 0xC66931;
        c.disabledSelectionFill = BlendColor(c.iconColumn, sys(kColorWindow), 128);
        c.disabledText = sys(kColorGrayText);
        c.menuBarBackground = flat ? 0xF8E4D8 : sys(kColorMenu);
        c.menuBackground = sys(kColorWindow);
        c.gradientFirst = 0xFEECDD;
        c.gradientSecond = 0xE7B592;
    }
}

void ctxHookMenu::pvSelectFont(cMemDC& surface) const
{
    if (m_useSystemFont)
        surface.Font(*surface.SystemMenuFont());
    else
        surface.Font(m_oFont);
}

void ctxHookMenu::pvRefreshMenus()
{
    if (!m_form)
        return;
    pvInitMenu(m_form->findChild<QMenuBar*>(), true);
    // The menus measure their items again with the new metrics.
    for (const QPointer<QWidget>& menu : std::as_const(m_attached)) {
        if (!menu)
            continue;
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(menu, &styleChange);
        menu->updateGeometry();
        menu->update();
    }
}

QString ctxHookMenu::itemText(const QAction* action)
{
    QString text = action->text();
    if (!text.contains(QLatin1Char('\t')) && !action->shortcut().isEmpty())
        text += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    return text;
}

void ctxHookMenu::pvInitMenu(QWidget* menu, bool bar)
{
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        // An item keeps its record until the form rewrites its text; then it gets a new one.
        const ItemRecord* known = record(itemData(action));
        if (known && known->action == action && known->menuWidget == menu && known->text == itemText(action))
            continue;
        ItemRecord item;
        item.menu = menuHandle(menu);
        item.menuWidget = menu;
        item.text = itemText(action);
        item.fType = action->isSeparator() ? MFT_SEPARATOR : MFT_STRING;
        item.bar = bar;
        item.wID = m_nextId++;
        item.action = action;
        m_records.append(item);
        m_itemData.insert(action, m_records.size());
        m_itemIds.insert(action, item.wID);
    }
}

const ctxHookMenu::ItemRecord* ctxHookMenu::record(uintptr_t itemData) const
{
    if (itemData == 0 || itemData > static_cast<uintptr_t>(m_records.size()))
        return nullptr;
    return &m_records[static_cast<qsizetype>(itemData - 1)];
}

bool ctxHookMenu::pvMeasureItem(MEASUREITEMSTRUCT& mis) const
{
    if (mis.CtlType != ODT_MENU)
        return false;
    const ItemRecord* item = record(mis.itemData);
    if (item && mis.itemID == item->wID && item->menu != 0) {
        cMemDC surface;
        surface.Init(0, 0);
        pvSelectFont(surface);
        int left = 0, top = 0, right = 0, bottom = 0;
        surface.DrawText(item->text, left, top, right, bottom, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
        const int width = right - left;
        mis.itemHeight = (item->fType & MFT_SEPARATOR) ? 2 : static_cast<UINT>(m_itemHeight);
        mis.itemWidth = static_cast<UINT>(item->bar ? width + 2 : width + 2 * m_itemHeight + 8);
        return true;
    }
    mis.itemWidth = 50;
    return false;
}

UINT ctxHookMenu::pvGetMenuState(const ItemRecord& item) const
{
    const QAction* action = item.action;
    if (!action)
        return 0;
    UINT state = 0;
    if (!action->isEnabled())
        state |= MF_GRAYED | MF_DISABLED;
    if (action->isChecked())
        state |= MF_CHECKED;
    if (action->menu())
        state |= MF_POPUP;
    return state;
}

bool ctxHookMenu::isLastItem(const ItemRecord& item) const
{
    if (!item.menuWidget)
        return false;
    const QList<QAction*> actions = item.menuWidget->actions();
    const auto last = std::find_if(actions.rbegin(), actions.rend(), [](const QAction* a) { return a->isVisible(); });
    return last != actions.rend() && itemId(*last) == item.wID;
}

bool ctxHookMenu::pvDrawItem(const DRAWITEMSTRUCT& dis) const
{
    if (dis.CtlType != ODT_MENU)
        return false;
    const ItemRecord* item = record(dis.itemData);
    if (!item || dis.itemID != item->wID || item->menu != dis.hwndItem)
        return false;
    const UINT state = pvGetMenuState(*item);
    const RECT& rc = dis.rcItem;

    // Composed off-screen, 3 pixels wider for the bar item's shadow, then copied in one step.
    cMemDC surface;
    surface.Init(rc.right - rc.left + 3, rc.bottom - rc.top + 1, dis.hDC);
    surface.LoadBlt(dis.hDC, rc.left, rc.top);
    gdi::SetViewportOrgEx(surface.hdc(), -rc.left, -rc.top);
    surface.BackStyle(gdi::TRANSPARENT);
    if (!m_useSystemFont) {
        const std::unique_ptr<FontObject> inherited = surface.Font();
        FontObject font;
        font.assign(*inherited);
        font.setName(m_oFont.name());
        font.setSize(m_oFont.size());
        font.setBold(m_oFont.bold() || inherited->bold());
        font.setItalic(m_oFont.italic() || inherited->italic());
        font.setUnderline(m_oFont.underline() || inherited->underline());
        font.setStrikethrough(m_oFont.strikethrough() || inherited->strikethrough());
        surface.Font(font);
    }

    if (item->bar)
        drawBarItem(surface, dis, *item, state);
    else
        drawPopupItem(surface, dis, *item, state);

    gdi::SetViewportOrgEx(surface.hdc(), 0, 0);
    surface.BitBlt(dis.hDC, rc.left, rc.top);
    gdi::ExcludeClipRect(dis.hDC, rc.left, rc.top, rc.right, rc.bottom);
    return true;
}

void ctxHookMenu::drawBarItem(cMemDC& surface, const DRAWITEMSTRUCT& dis, const ItemRecord& item, UINT state) const
{
    const MenuColors& c = m_colors;
    const int L = dis.rcItem.left, T = dis.rcItem.top, R = dis.rcItem.right, B = dis.rcItem.bottom;
    const bool selected = dis.itemState & ODS_SELECTED;
    const bool hot = dis.itemState & ODS_HOTLIGHT;

    surface.FillRect(L, T, R + 3, B, c.menuBarBackground);
    if (state & MF_GRAYED) {
        surface.ForeColor(c.disabledText);
    } else if (m_menuLook == 0 || m_menuLook == 1) {
        surface.ForeColor(c.text);
        if (selected) {
            if (m_menuLook == 0) {
                surface.Rectangle(L, T, R, B, c.iconColumn, {}, c.border);
            } else {
                surface.Rectangle(L, T, R, B, c.selectionFill, {}, c.selectionBorder);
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
    if (m_plainLook) {
        surface.FillRect(R, T + 3, R + 2, B, sys(kColorButtonShadow));
        return;
    }
    // A soft shadow fading over three columns.
    for (int i = 0; i < 3; ++i) {
        const int alpha = roundHalfEven(64 - 64.0 * i / 3);
        for (int y = T + 3; y < B; ++y)
            surface.SetPixel(R + i, y, BlendColor(0, surface.GetPixel(R + i, y), alpha));
    }
}

void ctxHookMenu::drawPopupItem(cMemDC& surface, const DRAWITEMSTRUCT& dis, const ItemRecord& item, UINT state) const
{
    const MenuColors& c = m_colors;
    const int L = dis.rcItem.left, T = dis.rcItem.top, R = dis.rcItem.right, B = dis.rcItem.bottom;
    const int ih = m_itemHeight;
    const int bs = m_bitmapSize;
    const bool selected = dis.itemState & ODS_SELECTED;
    const bool separator = item.fType & MFT_SEPARATOR;

    QString caption;
    QString shortcut;
    std::unique_ptr<cMemDC> icon;
    if (!separator) {
        const qsizetype tab = item.text.indexOf(QLatin1Char('\t'));
        caption = tab < 0 ? item.text : item.text.left(tab);
        shortcut = tab < 0 ? QString() : item.text.mid(tab + 1);
        const IconEntry* entry = caption.isEmpty() ? nullptr : pvFindItemBitmap(caption);
        if (entry && entry->picture) {
            if (state & MF_DISABLED)
                icon = pvMakeImage(IconKind::Disabled, *entry, pvGetLuminance(c.iconColumn));
            else if (state & MF_CHECKED)
                icon = pvMakeImage(IconKind::Checked, *entry, 0);
            else if (selected)
                icon = pvMakeImage(IconKind::Selected, *entry, 0);
            else
                icon = pvMakeImage(IconKind::Normal, *entry, 0);
        }
    }

    if (m_menuLook == 0)
        surface.FillRect(L, T, L + ih + 3, B, c.iconColumn);
    else if (m_menuLook == 1)
        surface.FillGradient(L, T, L + ih + 3, B, c.gradientFirst, c.gradientSecond, false);
    if (isLastItem(item))
        surface.FillRect(L, B - 1, R - 1, B, c.menuBackground);
    surface.FillRect(L + ih + 3, T, R - 1, B, c.menuBackground);
    surface.FillRect(R - 1, T, R, B, c.border);
    if (separator) {
        const int m = (T + B) / 2 - 1;
        surface.FillRect(L + ih + 10, m, R, m + 1, c.border);
        return;
    }

    ColorValue textColour = c.text;
    if (state & MF_GRAYED) {
        textColour = c.disabledText;
        if (m_selectDisabled && selected)
            surface.Rectangle(L + 1, T, R - 2, B - 1, c.disabledSelectionFill, {}, c.disabledSelectionBorder);
    } else if (selected) {
        textColour = c.selectedText;
        surface.Rectangle(L + 1, T, R - 2, B - 1, c.selectionFill, {}, c.selectionBorder);
    }
    surface.ForeColor(textColour);

    if (state & MF_CHECKED) {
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
        surface.Rectangle(L + ox, T + oy, L + ox + bs + 4, T + oy + bs + 4, fill, {}, outline);
        if (!icon) {
            const int cx = L + ih / 2 - 2;
            const int dx = L + ih / 2;
            const int t = T + ih / 2;
            for (int i = 0; i <= 2; ++i)
                surface.DrawLine(cx + i, t + i - 1, cx + i, t + i + 1, c.checkMark);
            for (int j = 1; j <= 4; ++j)
                surface.DrawLine(dx + j, t - j + 1, dx + j, t - j + 3, c.checkMark);
        }
    }
    if (icon) {
        const int o = (ih - bs - 1) / 2 - 1;
        icon->TransBlt(surface.hdc(), L + o + 2, T + o, bs + 2, bs + 2, 0, 0, kMagenta);
    }

    const UINT textFlags = gdi::DT_SINGLELINE | gdi::DT_VCENTER;
    if (!caption.isEmpty()) {
        int left = L + ih + 10, top = T, right = R - ih, bottom = B - 1;
        surface.DrawText(caption, left, top, right, bottom, textFlags);
    }
    if (!shortcut.isEmpty()) {
        int left = L + ih + 10, top = T, right = R - ih, bottom = B - 1;
        surface.DrawText(shortcut, left, top, right, bottom, textFlags | gdi::DT_RIGHT);
    }

    if (state & MF_POPUP) {
        // A solid triangle pointing right.
        const int v = R - ih / 3;
        const int w = (T + B - 1) / 2;
        for (int n = (m_textRowHeight + 3) / 6; n >= 0; --n)
            surface.DrawLine(v - n - 4, w - n, v - n - 4, w + n + 1, textColour);
    }
}

const ctxHookMenu::IconEntry* ctxHookMenu::pvFindItemBitmap(const QString& caption) const
{
    if (!m_form)
        return nullptr;
    for (const QAction* control : m_form->findChildren<QAction*>()) {
        if (control->objectName().isEmpty())
            continue;
        if (control->text().section(QLatin1Char('\t'), 0, 0) != caption)
            continue;
        const QString key = QLatin1Char('#') + control->objectName();
        const auto entry =
            std::find_if(m_bitmaps.begin(), m_bitmaps.end(), [&key](const IconEntry& e) { return e.key == key; });
        return entry == m_bitmaps.end() ? nullptr : &*entry;
    }
    return nullptr;
}

std::unique_ptr<cMemDC> ctxHookMenu::pvMakeImage(IconKind kind, const IconEntry& entry, int threshold) const
{
    const int size = m_bitmapSize + 2;
    auto image = std::make_unique<cMemDC>();
    image->Init(size, size);
    image->Cls(kMagenta);
    const int width = himetricToPixels(entry.picture->width());
    const int height = himetricToPixels(entry.picture->height());
    const int shift = kind == IconKind::Selected || kind == IconKind::Disabled ? 1 : 0;
    image->PaintPicture(entry.picture.get(), (size - width) / 2 - shift, (size - height) / 2 - shift, 0, 0, 0, 0,
                        gdi::SRCCOPY, entry.maskColor);

    switch (kind) {
    case IconKind::Normal:
        for (int y = 0; y <= m_bitmapSize; ++y) {
            for (int x = 0; x <= m_bitmapSize; ++x) {
                const ColorValue pixel = image->GetPixel(x, y);
                if (pixel != kMagenta)
                    image->SetPixel(x, y, BlendColor(m_colors.iconColumn, pixel, 70));
            }
        }
        break;
    case IconKind::Selected: {
        // A drop shadow 2 pixels right and down, read from pixels not yet changed.
        const ColorValue shadow = BlendColor(m_colors.selectionFill, sys(kColorButtonShadow), 70);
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
