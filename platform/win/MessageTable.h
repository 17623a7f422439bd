#pragma once

#include "platform/win/WinTypes.h"

#include <QMargins>
#include <array>

class QEvent;
class QWidget;

namespace velmora {

// One message that a Qt event becomes.
struct TranslatedMessage {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    bool sent = false;          // a sent message: WH_CALLWNDPROC hooks see it (queued ones not)
    bool carriesEvent = false;  // its DefWindowProcA runs the window's own Qt handling
    bool hitTestLow = false;    // the low word of lParam is the result of the message before
};

// The messages of one event, in the order they reach the window; the one that carries the
// event comes last.
struct Translation {
    std::array<TranslatedMessage, 3> messages{};
    int count = 0;

    void add(const TranslatedMessage& message) { messages[static_cast<size_t>(count++)] = message; }
};

struct TranslationContext {
    HWND hwnd = 0;
    QWidget* widget = nullptr;
    QMargins nonClient;    // the window's own frame around its client area
    HWND otherFocus = 0;   // the window losing (FocusIn) or gaining (FocusOut) the focus
};

// The Qt event as window messages; an empty translation leaves the event to Qt alone.
Translation translateEvent(const TranslationContext& context, QEvent* event);

} // namespace velmora
