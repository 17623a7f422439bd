#pragma once

#include "platform/win/WinTypes.h"
#include "subclassing/ISubclassingSink.h"
#include "subclassing/SubclassingBlock.h"

#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

// Takes over the window procedure of one window and routes chosen messages to a sink: Before
// ahead of the window's previous procedure, After behind it. Which messages go where is set by
// a before list and an after list, or by the switches that select every message.
//
// The procedure put in front of the window is a block that holds its own copy of the object's
// state, rewritten whole after every change: it does not need the object to dispatch, it stays
// as a pass-through when the object lets go of a window that another subclasser took later, and
// it releases itself when the window is destroyed.
class cSubclassingThunk {
public:
    cSubclassingThunk();
    ~cSubclassingThunk();
    cSubclassingThunk(const cSubclassingThunk&) = delete;
    cSubclassingThunk& operator=(const cSubclassingThunk&) = delete;

    // The window currently subclassed, 0 when none.
    HWND hwnd() const { return hwnd_; }

    bool AllBeforeMsgs() const { return allBefore_; }
    void setAllBeforeMsgs(bool all);
    bool AllAfterMsgs() const { return allAfter_; }
    void setAllAfterMsgs(bool all);

    // Adds each message not yet listed; true only when every one was new.
    bool AddBeforeMsgs(std::initializer_list<UINT> uMsgs);
    // False when the message was not listed.
    bool RemoveBeforeMsg(UINT uMsg);
    bool HasBeforeMsgs(UINT uMsg) const;
    bool AddAfterMsgs(std::initializer_list<UINT> uMsgs);
    bool RemoveAfterMsg(UINT uMsg);
    bool HasAfterMsgs(UINT uMsg) const;

    // Takes over the window; false, with nothing changed, when a window is held already. The
    // object keeps the sink alive unless WeakReference is set; then the sink is called for as
    // long as its other owners keep it.
    bool Subclass(HWND hwnd, const std::shared_ptr<ISubclassingSink>& Sink, bool WeakReference,
                  bool DontFree);
    // The same for a sink that outlives the subclassing by itself (typically the object that
    // owns this subclasser and lets go before it goes): it is not counted.
    bool Subclass(HWND hwnd, ISubclassingSink& Sink, bool DontFree);
    // Lets the window go; false when none is held. Safe from inside a callback of this object,
    // whatever DontFree was: the block always outlives the call that it is running.
    bool Unsubclass();

    // Nothing when no window is held; otherwise the previous procedure's answer to the message.
    std::optional<LRESULT> CallOrigWndProc(UINT uMsg, WPARAM wParam, LPARAM lParam) const;

    const QVariant& Tag() const { return tag_; }
    void setTag(const QVariant& tag) { tag_ = tag; }

    // The procedure that is, or will be, in front of the window (what GWL_WNDPROC reads then).
    ULONG_PTR ThunkAddress();

private:
    friend class SubclassingBlock;

    bool pvAddMsg(std::vector<UINT>& list, UINT uMsg);
    bool pvRemoveMsg(std::vector<UINT>& list, UINT uMsg);
    static int pvFindMsg(const std::vector<UINT>& list, UINT uMsg);
    bool pvUpdateThunk();
    SubclassingBlock& block();
    // The block went with its window.
    void blockReleased() { block_ = nullptr; }

    std::vector<UINT> before_;
    std::vector<UINT> after_;
    bool allBefore_ = false;
    bool allAfter_ = false;
    std::shared_ptr<ISubclassingSink> sinkReference_;
    bool dontFree_ = false;
    HWND hwnd_ = 0;
    QVariant tag_;
    SubclassingBlock::Data data_;
    SubclassingBlock* block_ = nullptr;
};

} // namespace velmora
