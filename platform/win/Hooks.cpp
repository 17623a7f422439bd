/*
 * Offers Windows-style hook functions over the one HookChain, accepting installation only for the
 * current thread and only when that is the application object's thread.
 */
#include "platform/win/Hooks.h"

#include "platform/win/HookChain.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowHandles.h"

#include <QCoreApplication>
#include <QThread>

namespace velmora {

HHOOK SetWindowsHookExA(int idHook, HookProcedure* procedure, DWORD threadId)
{
    // The application object is tested first because its thread is read next; before it exists,
    // installing gives 0.
    const bool onUiThread = QCoreApplication::instance()
                            && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (idHook != WH_CALLWNDPROC || !procedure || !onUiThread || threadId != GetCurrentThreadId())
        return 0;
    return HookChain::instance().install(idHook, procedure);
}

BOOL UnhookWindowsHookEx(HHOOK hook)
{
    return HookChain::instance().remove(hook) ? 1 : 0;
}

LRESULT CallNextHookEx(HHOOK hook, int nCode, WPARAM wParam, LPARAM lParam)
{
    return HookChain::instance().callNext(hook, nCode, wParam, lParam);
}

} // namespace velmora
