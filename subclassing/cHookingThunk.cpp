/*
 * Puts this object into a thread's hook chain and passes each call to a sink, before and after the
 * next hook. Hook stores the sink and installs, hookProc serves the calls, Unhook takes the object
 * out again, and the destructor does so at the latest. A hook_ of 0 means that nothing is
 * installed, and both Hook and Unhook decide by it.
 */
#include "subclassing/cHookingThunk.h"

#include "platform/win/Hooks.h"
#include "platform/win/WindowHandles.h"

namespace velmora {

namespace {

// The copy is shallow: pointers inside the record still lead to the original data. The caller must
// pick the type that fits the hook, as nothing here checks it.
template <typename Record>
Record copyOf(LPARAM lParam)
{
    return lParam ? *reinterpret_cast<const Record*>(lParam) : Record{};
}

} // namespace

cHookingThunk::~cHookingThunk()
{
    Unhook();
}

bool cHookingThunk::Hook(int HookType, IHookingSink* Sink)
{
    if (hook_ != 0)
        return false;
    hookType_ = HookType;
    // Set before installing, so that the first call already finds its sink.
    sink_ = Sink;
    // Always a thread hook, on the thread that owns the windows.
    hook_ = SetWindowsHookExA(HookType, this, GetWindowThreadProcessId(GetDesktopWindow(), nullptr));
    return hook_ != 0;
}

bool cHookingThunk::Unhook()
{
    if (hook_ == 0)
        return false;
    UnhookWindowsHookEx(hook_);
    // A hookProc call still in progress sees the null sink and leaves out After.
    sink_ = nullptr;
    hook_ = 0;
    return true;
}

ULONG_PTR cHookingThunk::ThunkAddress() const
{
    return reinterpret_cast<ULONG_PTR>(static_cast<const HookProcedure*>(this));
}

LRESULT cHookingThunk::hookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // The chain goes on past this hook even if the sink unhooks it meanwhile.
    const HHOOK hook = hook_;
    bool handled = false;
    LRESULT result = 0;
    if (sink_) {
        // The arguments go by reference: what Before changes here also reaches the next hook and
        // After.
        sink_->Before(handled, result, nCode, wParam, lParam);
        if (handled)
            return result;
    }
    result = CallNextHookEx(hook, nCode, wParam, lParam);
    if (sink_)
        sink_->After(result, nCode, wParam, lParam);
    return result;
}

// Inside the class CWPSTRUCT names this function, so the record type needs its namespace; the same
// holds for those below.
velmora::CWPSTRUCT cHookingThunk::CWPSTRUCT(LPARAM lParam) { return copyOf<velmora::CWPSTRUCT>(lParam); }
velmora::CWPRETSTRUCT cHookingThunk::CWPRETSTRUCT(LPARAM lParam) { return copyOf<velmora::CWPRETSTRUCT>(lParam); }
velmora::CBT_CREATEWND cHookingThunk::CBT_CREATEWND(LPARAM lParam) { return copyOf<velmora::CBT_CREATEWND>(lParam); }
velmora::CREATESTRUCT cHookingThunk::CREATESTRUCT(LPARAM lParam) { return copyOf<velmora::CREATESTRUCT>(lParam); }
velmora::MSG cHookingThunk::MSG(LPARAM lParam) { return copyOf<velmora::MSG>(lParam); }
velmora::EVENTMSG cHookingThunk::EVENTMSG(LPARAM lParam) { return copyOf<velmora::EVENTMSG>(lParam); }
velmora::KBDLLHOOKSTRUCT cHookingThunk::KBDLLHOOKSTRUCT(LPARAM lParam) { return copyOf<velmora::KBDLLHOOKSTRUCT>(lParam); }
velmora::MOUSEHOOKSTRUCT cHookingThunk::MOUSEHOOKSTRUCT(LPARAM lParam) { return copyOf<velmora::MOUSEHOOKSTRUCT>(lParam); }
velmora::MSLLHOOKSTRUCT cHookingThunk::MSLLHOOKSTRUCT(LPARAM lParam) { return copyOf<velmora::MSLLHOOKSTRUCT>(lParam); }
velmora::RECT cHookingThunk::RECT(LPARAM lParam) { return copyOf<velmora::RECT>(lParam); }

QByteArray cHookingThunk::STR(ULONG_PTR lpsz)
{
    return lpsz ? QByteArray(reinterpret_cast<const char*>(lpsz)) : QByteArray();
}

} // namespace velmora
