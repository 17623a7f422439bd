#pragma once

#include <QRect>
#include <QString>
#include <cstdint>

namespace velmora {

// Toolbar state bits, as the toolbar keeps them in each button's state byte.
constexpr uint8_t TBSTATE_CHECKED = 0x01;
constexpr uint8_t TBSTATE_PRESSED = 0x02;
constexpr uint8_t TBSTATE_ENABLED = 0x04;
constexpr uint8_t TBSTATE_HIDDEN = 0x08;
constexpr uint8_t TBSTATE_WRAP = 0x20;

// Button style bytes.
constexpr uint8_t BTNS_BUTTON = 0x00;
constexpr uint8_t BTNS_SEP = 0x01;
constexpr uint8_t BTNS_CHECK = 0x02;
constexpr uint8_t BTNS_CHECKGROUP = 0x06;
constexpr uint8_t BTNS_DROPDOWN = 0x08;

// Toolbar window style bits.
constexpr uint32_t TBSTYLE_TOOLTIPS = 0x0100;
constexpr uint32_t TBSTYLE_FLAT = 0x0800;
constexpr uint32_t TBSTYLE_LIST = 0x1000;

// One button of a toolbar, as its toolbar window holds it.
struct ToolbarButton {
    int command = 0;          // the command identifier, unique in its toolbar
    int image = -1;           // index in the toolbar's image list, -1 for none; for a separator,
                              // its width in pixels (0 or less: the standard width)
    uint8_t state = TBSTATE_ENABLED;
    uint8_t style = BTNS_BUTTON;
    intptr_t lParam = 0;      // the owner's value
    QString key;              // the owner's name for the button; separators have none
    QString caption;
    QString toolTip;
    QString imageKey;         // the key in the image list that `image` was taken from
    QRect rect;               // in the toolbar window's client coordinates; empty while hidden
};

} // namespace velmora
