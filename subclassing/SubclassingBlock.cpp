/*
 * Stands in a window's procedure chain: a message goes to the sink's Before if it qualifies, then
 * to the previous procedure, then to After. The block deletes itself, so its owner lets go through
 * release; running_ holds the deletion back while calls are in progress, since a sink may end the
 * subclassing from inside one.
 */
#include "subclassing/SubclassingBlock.h"

#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "subclassing/cSubclassingThunk.h"

#include <algorithm>

namespace velmora {

void SubclassingBlock::release(bool stayInChain)
{
    owner_ = nullptr;
    if (stayInChain)
        return;
    if (running_ > 0)
        finished_ = true;
    else
        delete this;
}

bool SubclassingBlock::qualifiesBefore(UINT message) const
{
    if (data_.beforeCount < 0)
        return true;
    const auto first = data_.table.begin();
    return std::find(first, first + data_.beforeCount, message) != first + data_.beforeCount;
}

bool SubclassingBlock::qualifiesAfter(UINT message) const
{
    if (data_.afterCount < 0)
        return true;
    // After messages start behind all the before entries, even when beforeCount is -1 and that
    // part is not scanned.
    const auto first = data_.table.begin() + data_.beforeEntries;
    return std::find(first, first + data_.afterCount, message) != first + data_.afterCount;
}

LRESULT SubclassingBlock::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++running_;
    bool handled = false;
    LRESULT result = 0;
    if (qualifiesBefore(message)) {
        if (const std::shared_ptr<ISubclassingSink> sink = data_.sink.lock())
            sink->Before(handled, result, hwnd, message, wParam, lParam);
    }
    if (!handled) {
        result = CallWindowProcA(data_.previous, hwnd, message, wParam, lParam);
        // Looked up only after the previous procedure ran: if the object let go meanwhile, the
        // counts are 0 and After is skipped.
        if (data_.afterCount != 0 && qualifiesAfter(message)) {
            if (const std::shared_ptr<ISubclassingSink> sink = data_.sink.lock())
                sink->After(result, hwnd, message, wParam, lParam);
        }
    }
    if (message == WM_NCDESTROY) {
        // The window is gone: so is this block, and its object must not reach it any more.
        data_.hwnd = 0;
        if (owner_)
            owner_->blockReleased();
        owner_ = nullptr;
        finished_ = true;
    }
    // Nested calls return first, so the deletion falls to the outermost one; only the local result
    // is used afterwards.
    if (--running_ == 0 && finished_)
        delete this;
    return result;
}

} // namespace velmora
