/*
 * Puts a SubclassingBlock in front of a window's procedure and keeps it supplied with settings.
 * The message lists and the all flags are kept here; when one of them changes, pvUpdateThunk
 * rebuilds data_ and writes a full copy to the block, which works from that copy alone. The block
 * is made on first need and frees itself, so this object only releases it and clears the pointer.
 * Lists and flags outlast Unsubclass and apply again at the next Subclass.
 */
#include "subclassing/cSubclassingThunk.h"

#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowLongs.h"

#include <algorithm>

namespace velmora {

cSubclassingThunk::cSubclassingThunk() = default;

cSubclassingThunk::~cSubclassingThunk()
{
    // Unsubclass does nothing on an object that is not subclassing, yet a block may exist from
    // adding messages or asking for ThunkAddress; it is released below.
    Unsubclass();
    if (block_)
        block_->release(false);
}

void cSubclassingThunk::setAllBeforeMsgs(bool all)
{
    allBefore_ = all;
    pvUpdateThunk();
}

void cSubclassingThunk::setAllAfterMsgs(bool all)
{
    allAfter_ = all;
    pvUpdateThunk();
}

bool cSubclassingThunk::AddBeforeMsgs(std::initializer_list<UINT> uMsgs)
{
    bool allNew = true;
    // pvAddMsg stands first in the condition so that it runs for every message even after a
    // duplicate: {5, 5, 7} on an empty list adds 5 and 7 and returns false.
    for (const UINT uMsg : uMsgs)
        allNew = pvAddMsg(before_, uMsg) && allNew;
    return allNew;
}

bool cSubclassingThunk::RemoveBeforeMsg(UINT uMsg)
{
    return pvRemoveMsg(before_, uMsg);
}

bool cSubclassingThunk::HasBeforeMsgs(UINT uMsg) const
{
    return pvFindMsg(before_, uMsg) >= 0;
}

bool cSubclassingThunk::AddAfterMsgs(std::initializer_list<UINT> uMsgs)
{
    bool allNew = true;
    for (const UINT uMsg : uMsgs)
        allNew = pvAddMsg(after_, uMsg) && allNew;
    return allNew;
}

bool cSubclassingThunk::RemoveAfterMsg(UINT uMsg)
{
    return pvRemoveMsg(after_, uMsg);
}

bool cSubclassingThunk::HasAfterMsgs(UINT uMsg) const
{
    return pvFindMsg(after_, uMsg) >= 0;
}

bool cSubclassingThunk::Subclass(HWND hwnd, const std::shared_ptr<ISubclassingSink>& Sink,
                                 bool WeakReference, bool DontFree)
{
    if (hwnd_ != 0)
        return false;
    dontFree_ = DontFree;
    hwnd_ = hwnd;
    if (!WeakReference)
        sinkReference_ = Sink;
    data_.hwnd = hwnd;
    data_.sink = Sink;
    data_.previous = nullptr;
    block().write(data_); // in place before the window can call it
    data_.previous = reinterpret_cast<WNDPROC>(
        SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(&block()))));
    // This second write gives the block the previous procedure, known only now, and the message
    // table.
    return pvUpdateThunk();
}

// WeakReference is passed as false so that sinkReference_ keeps the temporary pointer; otherwise
// it would expire on return and the block would find no sink.
bool cSubclassingThunk::Subclass(HWND hwnd, ISubclassingSink& Sink, bool DontFree)
{
    // Not counted: this pointer deletes nothing, it only lets the block see that it was let go.
    return Subclass(hwnd, std::shared_ptr<ISubclassingSink>(&Sink, [](ISubclassingSink*) {}), false,
                    DontFree);
}

bool cSubclassingThunk::Unsubclass()
{
    if (hwnd_ == 0)
        return false;
    // If the sink asked for this from its own Before or After, the pointer locked by the block
    // keeps a shared sink alive until that call ends.
    sinkReference_.reset();
    data_.sink.reset();
    data_.beforeCount = 0;
    data_.afterCount = 0;
    data_.beforeEntries = 0;
    data_.table.clear();
    const HWND window = hwnd_;
    if (block_) {
        block_->write(data_); // from now on the block calls nobody but the previous procedure
        // The block is taken out only when it is topmost: restoring previous from below another
        // subclasser would cut that one off as well.
        if (GetWindowLongA(window, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(block_))) {
            SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(data_.previous));
            block_->release(false);
            block_ = nullptr;
        }
    }
    hwnd_ = 0;
    data_.hwnd = 0;
    if (!block_)
        return true;
    if (!IsWindow(window)) {
        // The window took its own block along; this one was made since and serves nobody.
        block_->release(false);
        block_ = nullptr;
        return true;
    }
    // Another procedure sits above the block: it stays as a pass-through until the window goes.
    block_->write(data_);
    block_->release(true);
    block_ = nullptr;
    return true;
}

std::optional<LRESULT> cSubclassingThunk::CallOrigWndProc(UINT uMsg, WPARAM wParam, LPARAM lParam) const
{
    if (hwnd_ == 0)
        return std::nullopt;
    // Goes straight to the procedure below the block, so the block's sink is not called for it.
    return CallWindowProcA(data_.previous, hwnd_, uMsg, wParam, lParam);
}

ULONG_PTR cSubclassingThunk::ThunkAddress()
{
    // Makes the block if there is none, so the address is available before Subclass, which then
    // installs that same block.
    return reinterpret_cast<ULONG_PTR>(static_cast<WNDPROC>(&block()));
}

bool cSubclassingThunk::pvAddMsg(std::vector<UINT>& list, UINT uMsg)
{
    if (pvFindMsg(list, uMsg) >= 0)
        return false;
    list.push_back(uMsg);
    pvUpdateThunk();
    return true;
}

bool cSubclassingThunk::pvRemoveMsg(std::vector<UINT>& list, UINT uMsg)
{
    const int index = pvFindMsg(list, uMsg);
    if (index < 0)
        return false;
    list.erase(list.begin() + index);
    pvUpdateThunk();
    return true;
}

int cSubclassingThunk::pvFindMsg(const std::vector<UINT>& list, UINT uMsg)
{
    const auto it = std::find(list.begin(), list.end(), uMsg);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool cSubclassingThunk::pvUpdateThunk()
{
    data_.table.clear();
    data_.table.insert(data_.table.end(), before_.begin(), before_.end());
    data_.table.insert(data_.table.end(), after_.begin(), after_.end());
    data_.beforeEntries = static_cast<int>(before_.size());
    // Before {5, 15} and after {2} make the table {5, 15, 2} with counts 2 and 1. With allBefore_
    // set, beforeCount is -1 but beforeEntries stays 2, so the after part is still found.
    data_.beforeCount = allBefore_ ? -1 : static_cast<int>(before_.size());
    data_.afterCount = allAfter_ ? -1 : static_cast<int>(after_.size());
    if (hwnd_ == 0)
        data_.sink.reset(); // an idle object's block routes nothing
    block().write(data_);
    return true;
}

SubclassingBlock& cSubclassingThunk::block()
{
    if (!block_)
        block_ = new SubclassingBlock(this);
    return *block_;
}

} // namespace velmora
