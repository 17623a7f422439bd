#pragma once

#include "platform/controls/OwnerDrawItems.h"

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <memory>
#include <optional>

namespace velmora {

class PictureObject;
class cMemDC;
class ctxHookMenu;
struct IconEntry;
struct ItemRecord;

// The measuring and drawing of a menu control's converted items: bar items as centred text with
// a box when hot or open (and a soft shadow when open), popup items with the icon column, the
// item's icon by its caption, check box or mark, caption, shortcut, submenu arrow and separator;
// right-justified items mirrored. Each item is composed off-screen over what lies beneath it and
// copied to the window in one step.
class MenuItemPainter {
public:
    explicit MenuItemPainter(const ctxHookMenu& control);

    // False for anything but an item whose record matches; then only the width is set (50).
    bool pvMeasureItem(MEASUREITEMSTRUCT& mis) const;
    bool pvDrawItem(const DRAWITEMSTRUCT& dis) const;

    enum class IconKind { Normal, Selected, Checked, Disabled };
    // The icon's image for the item state, on a magenta (bs + 2)-pixel square.
    std::unique_ptr<cMemDC> pvMakeImage(IconKind kind, const IconEntry& entry, int threshold) const;
    // The same image, made once for the picture, state and colours and kept for the next paints.
    cMemDC& iconImage(IconKind kind, const IconEntry& entry, int threshold) const;

private:
    struct KeptImage {
        std::shared_ptr<PictureObject> picture; // held, so that its address names no other picture
        std::unique_ptr<cMemDC> image;
    };

    void drawBarItem(cMemDC& surface, const DRAWITEMSTRUCT& dis, const ItemRecord& record, UINT state) const;
    void drawPopupItem(cMemDC& surface, const DRAWITEMSTRUCT& dis, const ItemRecord& record, UINT state) const;
    bool isLastItem(const ItemRecord& record) const;
    // The icon column's gradient, `width` x `height`, in the look's colours.
    cMemDC& columnGradient(int width, int height) const;
    // The off-screen surface for an item of `width` x `height` drawn on `parent`: the parent's
    // colours, and the item font (the parent's, given the control's name, size and styles).
    cMemDC& itemSurface(int width, int height, gdi::HDC parent) const;

    // What a surface's font is made from: a font it starts from (the parent's for an item, the
    // system's menu font for measuring with it), the resolution and the control's font. A font
    // object never changes and a deleted handle never names another, so the handle names it.
    struct FontKey {
        gdi::HFONT baseFont;
        int dpi = 0;
        bool systemFont = false;
        QString name;
        double size = 0;
        bool bold = false, italic = false, underline = false, strikethrough = false;
        bool operator==(const FontKey&) const = default;
    };
    FontKey fontKey(gdi::HFONT baseFont, int dpi) const;

    const ctxHookMenu& m_control;
    using ImageKey = std::array<quint64, 8>;
    mutable std::map<ImageKey, KeptImage> m_images;
    // One surface serves every item, made again for a larger item or a parent of another depth.
    mutable std::unique_ptr<cMemDC> m_itemSurface;
    mutable int m_itemSurfaceDepth = 0;
    // What the item and measuring surfaces' fonts were made from; none before they have one.
    mutable std::optional<FontKey> m_itemSurfaceFont;
    mutable std::optional<FontKey> m_measureSurfaceFont;
    mutable std::unique_ptr<cMemDC> m_measureSurface;
    // Each text's width in the measuring surface's font; a font of another key starts it over,
    // and so does passing the limit, so that odd texts cannot grow it without end.
    static constexpr qsizetype kMeasuredLimit = 256;
    mutable QHash<QString, int> m_measuredWidths;
    mutable std::map<std::array<quint64, 4>, std::unique_ptr<cMemDC>> m_gradients;
};

// (76 red + 150 green + 29 blue) / 255 of the colour.
int pvGetLuminance(ColorValue colour);

} // namespace velmora
