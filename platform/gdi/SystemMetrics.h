#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QFont>

namespace velmora::gdi {

// SM_CXSCREEN, SM_CYSCREEN (the primary screen), SM_CXEDGE, SM_CYEDGE (2), SM_CXDLGFRAME,
// SM_CYDLGFRAME (3), SM_CXMENUCHECK (13, the check mark of menus); 0 for anything else.
int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
// Sets `count` system colours at once (see setSystemColors).
BOOL SetSysColors(int count, const int* elements, const COLORREF* values);

// The desktop's fonts as LOGFONTs at the screen's resolution: the menu font and the font of
// icon titles. The menu font is the application's font for menus.
QFont menuQtFont();
LOGFONTA menuLogFont();
LOGFONTA iconTitleLogFont();
// Menus are drawn flat on this desktop.
bool flatMenuEnabled();
// A high-contrast desktop theme, where the desktop says so (GTK_THEME or the GTK settings).
bool highContrastEnabled();

} // namespace velmora::gdi
