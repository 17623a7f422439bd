#pragma once

namespace velmora {

class cHookingThunk;
class cMenuHook;
class ctxHookMenu;

// The menus' globals, one set per program.
namespace mdGlobals {

// The hooking object that cMenuHook installs its thread hook with, and the one cMenuHook,
// created by the first menu control. Both live until the program ends and are never released.
inline cHookingThunk* g_hookingObject = nullptr;
inline cMenuHook* g_menuHook = nullptr;

// The menu control that last converted a menu; new menu windows are handed to it. It does not
// own the control: the control clears it when it goes, or when its form is destroyed.
ctxHookMenu* currentMenuControl();
void setCurrentMenuControl(ctxHookMenu* control);
// Clears the global only while it is this control.
void clearCurrentMenuControl(const ctxHookMenu* control);

} // namespace mdGlobals

} // namespace velmora
