#pragma once

#include "platform/win/HookProcedure.h"
#include "platform/win/WinTypes.h"

namespace velmora {

// Installs a thread hook on the user-interface thread; threadId must be that thread's
// (GetCurrentThreadId). WH_CALLWNDPROC hooks are called with HC_ACTION before every sent
// message reaches its window: wParam is non-zero when the program sent the message, lParam
// points to a CWPSTRUCT. Other kinds, and system-wide hooks, are refused (0).
HHOOK SetWindowsHookExA(int idHook, HookProcedure* procedure, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the call to the next hook of the chain; 0 after the last one.
LRESULT CallNextHookEx(HHOOK hook, int nCode, WPARAM wParam, LPARAM lParam);

} // namespace velmora
