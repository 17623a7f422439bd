#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/win/Menus.h"

namespace velmora {

// What a window is asked about its owner-drawn items (WM_MEASUREITEM, WM_DRAWITEM; lParam the
// record's address): their size, then their painting. A menu's items give the menu handle as
// hwndItem and their command identifier as itemID; a non-zero answer means the window took it.
constexpr UINT ODT_MENU = 1;

constexpr UINT ODA_DRAWENTIRE = 0x0001;

constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_HOTLIGHT = 0x0040;

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    uintptr_t itemData = 0;
};

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HMENU hwndItem = 0;
    gdi::HDC hDC;
    RECT rcItem{};
    uintptr_t itemData = 0;
};

} // namespace velmora
