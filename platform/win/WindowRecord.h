#pragma once

#include "platform/win/WinTypes.h"
#include "platform/win/WindowProcedure.h"

#include <QByteArray>
#include <QMargins>

class QWidget;

namespace velmora {

// What the layer keeps for one window handle.
struct WindowRecord {
    HWND handle = 0;
    QWidget* widget = nullptr;          // null once the widget itself has been deleted
    WNDPROC procedure = nullptr;        // head of the procedure chain
    WNDPROC classProcedure = nullptr;   // end of the chain
    DWORD style = 0;                    // WS_VISIBLE and WS_DISABLED are read from the widget
    DWORD exStyle = 0;
    BYTE alpha = 255;                   // SetLayeredWindowAttributes
    QMargins nonClient;                 // the frame that WM_NCCALCSIZE took from the window
    bool destroying = false;            // between WM_DESTROY and WM_NCDESTROY
    QByteArray className;               // kept here too: hooks read it for every message
};

} // namespace velmora
