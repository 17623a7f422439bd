#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

// A hook procedure, called with the hook's code and parameters; it passes the call on along the
// chain with CallNextHookEx. It must stay alive while its hook is installed.
class HookProcedure {
public:
    virtual LRESULT hookProc(int nCode, WPARAM wParam, LPARAM lParam) = 0;

protected:
    ~HookProcedure() = default;
};

} // namespace velmora
