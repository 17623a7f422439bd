#pragma once

namespace velmora::gdi {

// The forms and menus ask for "Tahoma" and "MS Sans Serif" by name. Debian has free faces of
// those names (package fonts-wine) but keeps them outside fontconfig's folders, so they are
// offered to the program's own font list here. Call once, after the application object exists.
// A family that the system already knows is left as it is.
void registerDesignFonts();

} // namespace velmora::gdi
