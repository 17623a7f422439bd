#include "platform/core/Color.h"

#include "platform/core/Rounding.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <iterator>

namespace velmora {

namespace {

struct SystemColorRole {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Windows system colour index -> the palette entry that plays the same part on this desktop.
// "Window" on Windows is the background of text fields and lists (Qt's Base); the menu is
// drawn on the window background; button shadow is the dark bevel, 3-D highlight the light one.
constexpr SystemColorRole kSystemColorRoles[] = {
    {kColorMenu, QPalette::Active, QPalette::Window},
    {kColorWindow, QPalette::Active, QPalette::Base},
    {kColorMenuText, QPalette::Active, QPalette::WindowText},
    {kColorWindowText, QPalette::Active, QPalette::Text},
    {kColorHighlight, QPalette::Active, QPalette::Highlight},
    {kColorHighlightText, QPalette::Active, QPalette::HighlightedText},
    {kColorButtonFace, QPalette::Active, QPalette::Button},
    {kColorButtonShadow, QPalette::Active, QPalette::Dark},
    {kColorGrayText, QPalette::Disabled, QPalette::Text},
    {kColorButtonText, QPalette::Active, QPalette::ButtonText},
    {kColor3dHighlight, QPalette::Active, QPalette::Light},
    {kColor3dDarkShadow, QPalette::Active, QPalette::Shadow},
    {kColor3dLight, QPalette::Active, QPalette::Midlight},
};

} // namespace

ColorValue translateColor(ColorValue value)
{
    if (!isSystemColor(value))
        return value & 0x00FFFFFFu;
    const int index = static_cast<int>(value & ~kSystemColorFlag);
    const QPalette palette = QGuiApplication::palette();
    for (const SystemColorRole& entry : kSystemColorRoles) {
        if (entry.index == index)
            return fromQColor(palette.color(entry.group, entry.role));
    }
    return 0;
}

bool setSystemColors(const std::vector<std::pair<int, ColorValue>>& colours)
{
    QPalette palette = QGuiApplication::palette();
    for (const auto& [index, value] : colours) {
        const auto* entry = std::find_if(std::begin(kSystemColorRoles), std::end(kSystemColorRoles),
                                         [index](const SystemColorRole& e) { return e.index == index; });
        if (entry == std::end(kSystemColorRoles))
            return false;
        palette.setColor(entry->group, entry->role, toQColor(value));
        // Windows have one value of each: windows in the background show it too.
        if (entry->group == QPalette::Active)
            palette.setColor(QPalette::Inactive, entry->role, toQColor(value));
    }
    // One change for all of them: the windows hear of it once.
    if (palette != QGuiApplication::palette())
        QGuiApplication::setPalette(palette);
    return true;
}

QColor toQColor(ColorValue value)
{
    const ColorValue c = translateColor(value);
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

ColorValue fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return rgbValue(rgb.red(), rgb.green(), rgb.blue());
}

ColorValue BlendColor(ColorValue first, ColorValue second, int weight)
{
    const ColorValue a = translateColor(first);
    const ColorValue b = translateColor(second);
    auto mix = [weight](int x, int y) {
        return roundHalfEven((weight * x + (255 - weight) * y) / 255.0);
    };
    return rgbValue(mix(redOf(a), redOf(b)), mix(greenOf(a), greenOf(b)), mix(blueOf(a), blueOf(b)));
}

} // namespace velmora
