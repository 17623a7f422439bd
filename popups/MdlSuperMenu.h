#pragma once

#include "platform/win/WinTypes.h"

#include <QString>
#include <cstdint>

namespace velmora {

class FrmSuperMenu;
class ImageList;

// What the composer calls to pick something. Each entry point opens the picker below the
// owner's client point (X, Y) in twips, waits until it hides while the owner keeps the
// activation and the keyboard focus, and returns the pick, or its nothing value when nothing
// was picked or when a picker is already open.
namespace MdlSuperMenu {

// True when a size was picked; it is then in TableCols() and TableRows().
bool ShowTablePicker(HWND hwndOwner, int X, int Y);
// The colour value picked (after "Más Colores...", the colour dialog's), or -1.
int32_t ShowColorPicker(HWND hwndOwner, int X, int Y);
// The face name, or an empty text.
QString ShowFontNamePicker(HWND hwndOwner, int X, int Y);
// The size number 1 to 7, or 0.
int32_t ShowFontSizePicker(HWND hwndOwner, int X, int Y);
// The 1-based number of the emoticon in Imagelist, or 0.
int32_t ShowSmileyPicker(HWND hwndOwner, int X, int Y, const ImageList& Imagelist);
// The platform's colour dialog with its custom part open and the custom colours kept for the
// run; the colour chosen, or -1 when cancelled.
int32_t ShowColorDialog(HWND hwndOwner);

// Columns and rows of the last table pick.
int32_t TableCols();
int32_t TableRows();

// The run's one picker.
FrmSuperMenu& picker();

} // namespace MdlSuperMenu

} // namespace velmora
