/*
 * Holds the current menu control's pointer in one file-local variable, reached through these
 * accessors; it is null until a control is set.
 */
#include "menus/mdGlobals.h"

namespace velmora::mdGlobals {

namespace {

ctxHookMenu* g_currentMenuControl = nullptr;

} // namespace

ctxHookMenu* currentMenuControl() { return g_currentMenuControl; }

void setCurrentMenuControl(ctxHookMenu* control) { g_currentMenuControl = control; }

void clearCurrentMenuControl(const ctxHookMenu* control)
{
    // A control that goes away must not drop one set after it.
    if (g_currentMenuControl == control)
        g_currentMenuControl = nullptr;
}

} // namespace velmora::mdGlobals
