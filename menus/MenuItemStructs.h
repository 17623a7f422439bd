#pragma once

#include "platform/gdi/GdiTypes.h"

#include <cstdint>

namespace velmora {

// What the window asks of an owner-drawn menu item: its size, then its painting. A menu handle
// here is the address of the Qt menu or menu bar widget that holds the item.
using HMENU = uintptr_t;

constexpr UINT ODT_MENU = 1;

constexpr UINT ODA_DRAWENTIRE = 0x0001;

constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_HOTLIGHT = 0x0040;

constexpr UINT MFT_STRING = 0x0000;
constexpr UINT MFT_SEPARATOR = 0x0800;

constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;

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
