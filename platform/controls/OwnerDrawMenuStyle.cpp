#include "platform/controls/OwnerDrawMenuStyle.h"

#include "platform/controls/MenuInfo.h"
#include "platform/controls/OwnerDrawItems.h"
#include "platform/controls/PaintBuffer.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/win/Menus.h"
#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowQueries.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionMenuItem>

#include <optional>

namespace velmora {

namespace {

struct RememberedOption {
    const QStyleOption* option = nullptr;
    const QAction* action = nullptr;
};

RememberedOption& remembered()
{
    static RememberedOption slot;
    return slot;
}

bool isMenuItem(QStyle::ContentsType type) { return type == QStyle::CT_MenuItem || type == QStyle::CT_MenuBarItem; }
bool isMenuItem(QStyle::ControlElement element)
{
    return element == QStyle::CE_MenuItem || element == QStyle::CE_MenuBarItem;
}

// The owner-drawn item that the option stands for, with the menu that holds it and the item's
// command and data, read by position in one look-up.
struct OwnerDrawnItem {
    HMENU menu = 0;
    UINT id = 0;
    ULONG_PTR data = 0;
};

QAction* ownerDrawnItem(const QStyleOption* option, const QWidget* widget, OwnerDrawnItem& item)
{
    auto* action = const_cast<QAction*>(OwnerDrawMenuStyle::actionOf(option));
    if (!action || !widget)
        return nullptr;
    auto* holder = const_cast<QWidget*>(widget);
    item.menu = menuHandleOf(holder);
    const int position = static_cast<int>(holder->actions().indexOf(action));
    MENUITEMINFOA info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA;
    if (position < 0 || !GetMenuItemInfoA(item.menu, static_cast<UINT>(position), 1, &info)
        || !(info.fType & MFT_OWNERDRAW))
        return nullptr;
    item.id = info.wID;
    item.data = info.dwItemData;
    return action;
}

// Where the item is drawn: straight into the painter's image when it is one the context can
// address (RGB32, not shared, a plain translation), else into a copy of what the painter has
// already put there (or of the menu's background), which is then painted back.
struct ItemCanvas {
    QImage* buffer = nullptr; // the painter's own image, drawn on in place; null: `copy` is drawn on
    QImage copy;
    QPoint origin; // the device position of the window's (0, 0)
    std::optional<QRegion> bounds;

    bool inPlace() const { return buffer != nullptr; }
    // A context on the canvas, addressed in the window's coordinates moved by `shift`.
    gdi::HDC context(const QPoint& shift = QPoint())
    {
        const gdi::HDC dc = gdi::createImageDC(buffer ? buffer : &copy, bounds);
        gdi::SetViewportOrgEx(dc, origin.x() + shift.x(), origin.y() + shift.y());
        return dc;
    }
};

ItemCanvas itemCanvas(const QPainter* painter, const QRect& area, const QRect& shown, bool clipped,
                      const QWidget* widget)
{
    ItemCanvas canvas;
    if (const std::optional<PaintBuffer> buffer = paintBufferOf(*painter)) {
        // Only what the painter itself would let through is drawn on.
        canvas.buffer = buffer->image;
        canvas.origin = buffer->offset;
        canvas.bounds = buffer->bounds(*painter, shown, clipped);
        return canvas;
    }
    QPaintEngine* engine = painter->paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform transform = painter->deviceTransform();
    const bool addressable = device && transform.type() <= QTransform::TxTranslate && device->devicePixelRatio() == 1.0;
    const QPoint offset = addressable ? QPoint(qRound(transform.dx()), qRound(transform.dy())) : QPoint();
    canvas.origin = -area.topLeft();
    if (addressable) {
        const QRect source = area.translated(offset);
        if (device->devType() == QInternal::Image)
            canvas.copy = static_cast<const QImage*>(device)->copy(source).convertToFormat(QImage::Format_RGB32);
        else if (device->devType() == QInternal::Pixmap)
            canvas.copy = static_cast<const QPixmap*>(device)->copy(source).toImage().convertToFormat(QImage::Format_RGB32);
    }
    if (canvas.copy.isNull()) {
        canvas.copy = QImage(area.size(), QImage::Format_RGB32);
        canvas.copy.fill(widget->palette().color(QPalette::Window));
    }
    return canvas;
}

// The menu window's client area erased as Windows erases a window's background: WM_ERASEBKGND
// with a context on it, as painting begins. True when the window's procedure took it (a
// non-zero answer); the default erases nothing, having no class brush.
bool erasedByWindow(const QRect& rect, QPainter* painter, QWidget* widget)
{
    const HWND hwnd = hwndOf(widget);
    RECT client;
    POINT origin{0, 0};
    if (!hwnd || !GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin))
        return false;
    const QPoint clientOrigin = widget->mapFromGlobal(QPoint(origin.x, origin.y));
    const QRect clientArea = QRect(clientOrigin, QSize(client.right - client.left, client.bottom - client.top)) & rect;
    ItemCanvas canvas = itemCanvas(painter, rect, clientArea, true, widget);
    const gdi::HDC dc = canvas.context(clientOrigin);
    const bool erased = SendMessageA(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(static_cast<gdi::HGDIOBJ>(dc).value), 0) != 0;
    gdi::ReleaseDC(dc);
    if (erased && !canvas.inPlace())
        painter->drawImage(clientArea.topLeft(), canvas.copy, clientArea.translated(-rect.topLeft()));
    return erased;
}

// The background SetMenuInfo gave the menu, painted over the rectangle.
bool paintBackground(const QRect& rect, QPainter* painter, const QWidget* widget)
{
    gdi::COLORREF colour = 0;
    if (!widget || !menuBackground(menuHandleOf(const_cast<QWidget*>(widget)), colour))
        return false;
    painter->fillRect(rect, toQColor(colour));
    return true;
}

UINT itemState(QStyle::ControlElement element, const QStyleOption& option, const QAction& action)
{
    UINT state = 0;
    const bool selected = option.state & QStyle::State_Selected;
    if (element == QStyle::CE_MenuBarItem) {
        // Open with its menu showing, or only under the mouse.
        if (selected && (option.state & QStyle::State_Sunken))
            state |= ODS_SELECTED;
        else if (selected)
            state |= ODS_HOTLIGHT;
    } else if (selected) {
        state |= ODS_SELECTED;
    }
    if (!action.isEnabled())
        state |= ODS_GRAYED | ODS_DISABLED;
    if (action.isChecked())
        state |= ODS_CHECKED;
    return state;
}

} // namespace

OwnerDrawMenuStyle& OwnerDrawMenuStyle::instance()
{
    // Never deleted: menus may outlive the application object at exit.
    static OwnerDrawMenuStyle* style = new OwnerDrawMenuStyle;
    return *style;
}

void OwnerDrawMenuStyle::rememberOption(const QStyleOptionMenuItem* option, const QAction* action)
{
    remembered() = {option, action};
}

const QAction* OwnerDrawMenuStyle::actionOf(const QStyleOption* option)
{
    return option && remembered().option == option ? remembered().action : nullptr;
}

QSize OwnerDrawMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                           const QWidget* widget) const
{
    OwnerDrawnItem item;
    if (isMenuItem(type)) {
        if (ownerDrawnItem(option, widget, item)) {
            MEASUREITEMSTRUCT mis;
            mis.CtlType = ODT_MENU;
            mis.itemID = item.id;
            mis.itemData = item.data;
            const HWND owner = menuOwnerOf(const_cast<QWidget*>(widget));
            if (SendMessageA(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis))) {
                // As in Windows, an item of a pop-up menu gets room for a check mark besides.
                const int extra = type == CT_MenuItem ? gdi::GetSystemMetrics(gdi::SM_CXMENUCHECK) - 1 : 0;
                return QSize(static_cast<int>(mis.itemWidth) + extra, static_cast<int>(mis.itemHeight));
            }
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void OwnerDrawMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    if ((element == CE_MenuBarEmptyArea || element == CE_MenuEmptyArea)
        && paintBackground(option->rect, painter, widget))
        return;
    OwnerDrawnItem item;
    const QAction* action = isMenuItem(element) ? ownerDrawnItem(option, widget, item) : nullptr;
    if (!action) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }

    const QRect place = option->rect;
    const UINT state = itemState(element, *option, *action);
    // The open bar item's painting reaches past the item: its shadow lies on its neighbour.
    const bool openBarItem = element == CE_MenuBarItem && (state & ODS_SELECTED);
    const QRect shown = openBarItem ? place.adjusted(0, 0, 3, 0) : place;
    ItemCanvas canvas = itemCanvas(painter, place.adjusted(0, 0, 3, 1), shown, !openBarItem, widget);
    // Addressed in the window's coordinates, with the menu font selected, as a menu's context is.
    const gdi::HDC dc = canvas.context();
    gdi::SelectObject(dc, gdi::menuFont());

    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = item.id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = state;
    dis.hwndItem = item.menu;
    dis.hDC = dc;
    dis.rcItem = {place.left(), place.top(), place.right() + 1, place.bottom() + 1};
    dis.itemData = item.data;
    const HWND owner = menuOwnerOf(const_cast<QWidget*>(widget));
    const bool drawn = SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis)) != 0;
    gdi::ReleaseDC(dc);

    if (!drawn) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    if (canvas.inPlace())
        return;
    painter->save();
    if (openBarItem)
        painter->setClipping(false);
    painter->drawImage(place.topLeft(), canvas.copy, QRect(QPoint(), shown.size()));
    painter->restore();
}

void OwnerDrawMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    if (element == PE_PanelMenu && paintBackground(option->rect, painter, widget)) {
        QProxyStyle::drawPrimitive(PE_FrameMenu, option, painter, widget);
        return;
    }
    if (element == PE_PanelMenuBar && paintBackground(option->rect, painter, widget))
        return;
    if (element == PE_PanelMenu && widget && erasedByWindow(option->rect, painter, const_cast<QWidget*>(widget)))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int OwnerDrawMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const
{
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace velmora
