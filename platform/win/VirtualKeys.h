#pragma once

#include "platform/win/WinTypes.h"

class QKeyEvent;

namespace velmora {

// The virtual-key code of a Qt key event, with the positions of a US keyboard for symbols;
// 0 for a key that has no code.
UINT virtualKeyOf(const QKeyEvent& event);

// The lParam of WM_KEYDOWN / WM_KEYUP: repeat count, scan code, extended-key flag, Alt held,
// previous key state and transition state.
LPARAM keyDataOf(const QKeyEvent& event, bool keyUp);

// Whether a key event is a system key (Alt held without Ctrl, or F10): WM_SYSKEYDOWN / UP.
bool isSystemKey(const QKeyEvent& event);

} // namespace velmora
