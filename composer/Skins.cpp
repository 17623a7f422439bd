#include "composer/Skins.h"

#include "platform/controls/MenuInfo.h"
#include "platform/controls/PictureObject.h"
#include "platform/core/Resources.h"
#include "platform/gdi/Objects.h"
#include "platform/win/WindowHandles.h"

#include <QMainWindow>

namespace velmora {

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
    const HWND hwnd = hwndOf(window);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(translateColor(colour));
    MENUINFO info;
    info.fMask = MIM_BACKGROUND | (applyToSubmenus ? MIM_APPLYTOSUBMENUS : 0);
    info.hbrBack = brush;
    SetMenuInfo(GetMenu(hwnd), &info);
    // The menus keep the colour, not the brush.
    gdi::DeleteObject(brush);
    DrawMenuBar(hwnd);
}

} // namespace velmora
