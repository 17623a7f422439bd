#include "menus/cMenuHook.h"

#include "menus/ctxHookMenu.h"
#include "menus/mdGlobals.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowLongs.h"
#include "subclassing/cHookingThunk.h"

#include <cstring>

namespace velmora {

namespace {

constexpr char kMenuClass[] = "#32768";

} // namespace

cMenuHook::cMenuHook()
{
    mdGlobals::g_hookingObject = new cHookingThunk;
    mdGlobals::g_hookingObject->Hook(WH_CALLWNDPROC, this);
}

void cMenuHook::Before(bool&, LRESULT&, int&, WPARAM&, LPARAM&) {}

void cMenuHook::After(LRESULT&, int nCode, WPARAM, LPARAM lParam)
{
    ctxHookMenu* control = mdGlobals::currentMenuControl();
    if (!mdGlobals::g_hookingObject || !control || nCode != HC_ACTION)
        return;
    const CWPSTRUCT call = cHookingThunk::CWPSTRUCT(lParam);
    // The class name is compared first: this runs for every message sent on the thread.
    char name[128];
    std::memset(name, 0, sizeof name);
    GetClassNameA(call.hwnd, name, sizeof name);
    const void* end = std::memchr(name, '\0', sizeof name);
    if (!end || std::strcmp(name, kMenuClass) != 0)
        return;
    if (call.message == WM_CREATE || call.message == MN_SIZEWINDOW)
        control->HookMenuWindow(call.hwnd);
}

} // namespace velmora
