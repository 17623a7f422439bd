#pragma once

#include "platform/win/HookProcedure.h"
#include "platform/win/WinStructs.h"
#include "subclassing/IHookingSink.h"

#include <QByteArray>
#include <QVariant>

namespace velmora {

// Installs one thread hook on the user-interface thread and routes every call of it to a sink:
// Before ahead of the next hook, After behind it. The hook procedure is this object, so the
// object must stay alive while it is hooked (its destruction unhooks it, but not from inside
// one of its own calls); the sink is not counted and must outlive the hook or unhook it first.
// The record accessors copy the structure that a hook's lParam points to.
class cHookingThunk final : private HookProcedure {
public:
    cHookingThunk() = default;
    ~cHookingThunk();
    cHookingThunk(const cHookingThunk&) = delete;
    cHookingThunk& operator=(const cHookingThunk&) = delete;

    // False, with nothing changed, when a hook is installed already, and when installing fails
    // (the hook type is kept all the same).
    bool Hook(int HookType, IHookingSink* Sink);
    // False when no hook is installed.
    bool Unhook();

    int HookType() const { return hookType_; }
    // The hook procedure's identity, inside this object.
    ULONG_PTR ThunkAddress() const;

    const QVariant& Tag() const { return tag_; }
    void setTag(const QVariant& tag) { tag_ = tag; }

    // Copies of the record at lParam; an empty record for an lParam of 0.
    static velmora::CWPSTRUCT CWPSTRUCT(LPARAM lParam);
    static velmora::CWPRETSTRUCT CWPRETSTRUCT(LPARAM lParam);
    static velmora::CBT_CREATEWND CBT_CREATEWND(LPARAM lParam);
    static velmora::CREATESTRUCT CREATESTRUCT(LPARAM lParam);
    static velmora::MSG MSG(LPARAM lParam);
    static velmora::EVENTMSG EVENTMSG(LPARAM lParam);
    static velmora::KBDLLHOOKSTRUCT KBDLLHOOKSTRUCT(LPARAM lParam);
    static velmora::MOUSEHOOKSTRUCT MOUSEHOOKSTRUCT(LPARAM lParam);
    static velmora::MSLLHOOKSTRUCT MSLLHOOKSTRUCT(LPARAM lParam);
    static velmora::RECT RECT(LPARAM lParam);
    // The text up to its terminating zero; empty for an address of 0.
    static QByteArray STR(ULONG_PTR lpsz);

private:
    LRESULT hookProc(int nCode, WPARAM wParam, LPARAM lParam) override;

    HHOOK hook_ = 0;
    IHookingSink* sink_ = nullptr;
    int hookType_ = 0;
    QVariant tag_;
};

} // namespace velmora
