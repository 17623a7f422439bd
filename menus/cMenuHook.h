#pragma once

#include "subclassing/IHookingSink.h"

namespace velmora {

// The thread hook that notices menu windows: every menu window ("#32768") that is created or
// sized for showing is handed to the current menu control, which takes it over while its form's
// menu loop runs. The first menu control creates the one cMenuHook; it lives, hooked, until the
// program ends.
class cMenuHook final : public IHookingSink {
public:
    // Creates the global hooking object and hooks the thread's sent messages.
    cMenuHook();

    void Before(bool& bHandled, LRESULT& lReturn, int& nCode, WPARAM& wParam, LPARAM& lParam) override;
    void After(LRESULT& lReturn, int nCode, WPARAM wParam, LPARAM lParam) override;
};

} // namespace velmora
