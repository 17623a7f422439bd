#include "composer/Skins.h"
#include "composer/StatusStrip.h"

#include "composer/BackColor.h"
#include "composer/Form1.h"
#include "menus/ctxHookMenu.h"
#include "platform/controls/MenuInfo.h"
#include "platform/controls/PictureObject.h"
#include "platform/core/Resources.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/win/WindowHandles.h"
#include "popups/ButtonOffice.h"
#include "popups/CoolComboBox.h"
#include "toolbar_skin/cSubclassToolBar.h"

#include <QAction>
#include <QMainWindow>

namespace velmora {

const SkinLook& skinLook(int index)
{
    // Both looks are built once and live until the program ends, so the returned reference stays
    // good. Colours are in GDI order, blue in the high byte: 0xF8E4D8 is red 0xD8, green 0xE4,
    // blue 0xF8.
    static const SkinLook blue{1, 1, 0xF8E4D8, QStringLiteral("BITMAP_0"), 1};
    static const SkinLook grey{0, 0, 0xD8E9EC, QStringLiteral("BITMAP_1"), 0};
    return index == 1 ? grey : blue;
}

namespace {

// Both skins are of the desktop of their time: its highlight, which the grey skin's menus draw
// their selection with, is the blue of the grey toolbar's hot box, and disabled captions are in
// its grey (both those of Windows XP's standard scheme).
void setDesktopColors()
{
    const int elements[] = {kColorHighlight, kColorGrayText};
    const gdi::COLORREF values[] = {rgbValue(49, 106, 197), rgbValue(172, 168, 153)};
    gdi::SetSysColors(2, elements, values);
}

} // namespace

std::shared_ptr<PictureObject> loadSkinPicture(const SkinLook& look)
{
    return PictureObject::fromImage(bitmapResource(look.bitmap));
}

void SetMenuBackColor(QMainWindow* window, ColorValue colour, bool applyToSubmenus)
{
    const HWND hwnd = hwndOf(window);
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(translateColor(colour));
    MENUINFO info;
    // fMask names the fields SetMenuInfo may use, so the menus' other settings stay as they are.
    info.fMask = MIM_BACKGROUND | (applyToSubmenus ? MIM_APPLYTOSUBMENUS : 0);
    info.hbrBack = brush;
    SetMenuInfo(GetMenu(hwnd), &info);
    // The menus keep the colour, not the brush.
    gdi::DeleteObject(brush);
    DrawMenuBar(hwnd);
}

void applySkin(Form1& form, int index)
{
    const SkinLook& look = skinLook(index);
    setDesktopColors();
    if (QAction* other = form.SubMnuSkin(index == 1 ? 0 : 1))
        other->setChecked(false);
    form.ctxHookMenu1()->MenuLook(look.menuLook);
    form.CoolComboBox1()->setLookStyle(look.comboStyle);
    form.CoolComboBox2()->setLookStyle(look.comboStyle);
    SetMenuBackColor(&form, look.backColor, true);
    setBackColor(&form, look.backColor);
    setBackColor(form.centralWidget(), look.backColor);
    cSubclassToolBar* skinner1 = form.ToolbarSkinner1();
    cSubclassToolBar* skinner2 = form.ToolbarSkinner2();
    if (skinner1 && skinner2) {
        skinner1->SetSkinPicture(loadSkinPicture(look));
        skinner2->SetSkinPicture(loadSkinPicture(look));
    }
    for (int i = 0; QWidget* panel = form.PicConteiner(i); ++i)
        setBackColor(panel, look.backColor);
    for (int i = 0; ButtonOffice* button = form.ButtonOffice1(i); ++i) {
        button->setBackColor(look.backColor);
        button->setLookStyle(look.buttonStyle);
    }
    if (QAction* item = form.SubMnuSkin(index))
        item->setChecked(true);
    // The status strip paints the column of the skin now checked.
    form.Picture1()->update();
}

} // namespace velmora
