#pragma once

namespace velmora::gdi {

// The forms and menus ask for "Tahoma" and "MS Sans Serif" by name. Debian has free faces of
// those names (package fonts-wine) but keeps them outside fontconfig's folders, so they are
// offered to the program's own font list here; a family that the system already knows is left
// as it is. Both are drawn as the screens of their time drew them: without smoothing at the
// sizes of menus, labels and toolbars. MS Sans Serif 8 becomes the font that windows start
// with, as a new form's is. Call once, after the application object exists and before any
// window is made.
void registerDesignFonts();

} // namespace velmora::gdi
