#pragma once

#include "platform/core/Color.h"

#include <QString>
#include <memory>

class QMainWindow;

namespace velmora {

class Form1;
class PictureObject;

// What a skin of the composer window sets.
struct SkinLook {
    int32_t menuLook;       // the menu control's look
    int32_t comboStyle;     // the font boxes' Style
    ColorValue backColor;   // the menu bar and its menus, the window, the header panels and buttons
    QString bitmap;         // the toolbar skin resource
    int32_t buttonStyle;    // the header buttons' Style
};

// Index 1 is "Skin Gris"; any other index "Skin Azul".
const SkinLook& skinLook(int index);

// A toolbar skinner's own copy of the skin bitmap: one bitmap serves one skinner only.
std::shared_ptr<PictureObject> loadSkinPicture(const SkinLook& look);

// The window's menu bar gets the colour as its background and, with applyToSubmenus, so does
// every menu of the window.
void SetMenuBackColor(QMainWindow* window, ColorValue colour, bool applyToSubmenus);

// The skin handler: the desktop's highlight and grey text of the time, then the look of the index
// (as skinLook) on the window's menus, font boxes, background, toolbars, header panels and
// buttons, and the check mark on its menu item.
void applySkin(Form1& form, int index);

} // namespace velmora
