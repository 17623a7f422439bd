#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

// A window procedure: what GWL_WNDPROC holds and what CallWindowProcA calls. A procedure that
// replaces another keeps the previous one (SetWindowLongA returns it) and passes on what it does
// not handle with CallWindowProcA. The chain of every window ends in its class procedure, which
// passes the rest to DefWindowProcA: that is where the window's own Qt handling runs.
//
// A procedure must stay alive while any window or any other procedure can still reach it: class
// procedures are static objects, subclassing procedures release themselves when the window is gone.
class WindowProcedure {
public:
    virtual LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~WindowProcedure() = default;
};

using WNDPROC = WindowProcedure*;

// A plain function as a window procedure, for module-level procedures kept in a static object.
class FunctionProcedure final : public WindowProcedure {
public:
    using Function = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

    explicit constexpr FunctionProcedure(Function function) : function_(function) {}

    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return function_(hwnd, message, wParam, lParam);
    }

private:
    Function function_;
};

} // namespace velmora
