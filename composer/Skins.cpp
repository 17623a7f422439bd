#include "composer/Skins.h"

#include "platform/controls/PictureObject.h"
#include "platform/core/Resources.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace velmora {

namespace {

void setMenuBarBackground(QMenuBar* bar, ColorValue colour)
{
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, toQColor(colour));
    bar->setPalette(palette);
    bar->update();
}

void setMenuBackground(QMenu* menu, ColorValue colour)
{
    // The style paints menus from a lighter shade of their palette; a style sheet keeps the colour.
    // Declaring the colour a feature the style can draw leaves the items to the window's style,
    // the menu control's.
    menu->setStyleSheet(QStringLiteral("QMenu { background-color: %1; -qt-style-features: background-color; }")
                            .arg(toQColor(colour).name()));
}

} // namespace

const SkinLook& skinLook(int index)
{
    static const SkinLook blue{1, 1, 0xF8E4D8, QStringLiteral("BITMAP_0"), 1};
    static const SkinLook grey{0, 0, 0xD8E9EC, QStringLiteral("BITMAP_1"), 0};
    return index == 1 ? grey : blue;
}

std::shared_ptr<PictureObject> loadSkinPicture(const SkinLook& look)
{
    return PictureObject::fromImage(bitmapResource(look.bitmap));
}

void SetMenuBackColor(QMainWindow* window, ColorValue colour, bool applyToSubmenus)
{
    setMenuBarBackground(window->menuBar(), colour);
    if (!applyToSubmenus)
        return;
    // The window's menus, those hidden from the bar and used as pop-ups among them.
    for (QMenu* menu : window->findChildren<QMenu*>())
        setMenuBackground(menu, colour);
}

} // namespace velmora
