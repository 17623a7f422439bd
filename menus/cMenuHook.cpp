#include "menus/cMenuHook.h"

#include "menus/ctxHookMenu.h"
#include "menus/mdGlobals.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowLongs.h"
#include "subclassing/cHookingThunk.h"

#include <algorithm>
#include <string_view>

namespace velmora {

namespace {

constexpr std::string_view kMenuClass = "#32768";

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
    // The class name is compared first: this runs for every message sent on the thread. A
    // failed read leaves the buffer empty.
    char name[128];
    name[0] = '\0';
    GetClassNameA(call.hwnd, name, sizeof name);
    const char* const end = std::find(name, name + sizeof name, '\0');
    if (end == name + sizeof name || std::string_view(name, static_cast<size_t>(end - name)) != kMenuClass)
        return;
    if (call.message == WM_CREATE || call.message == MN_SIZEWINDOW)
        control->HookMenuWindow(call.hwnd);
}

} // namespace velmora
