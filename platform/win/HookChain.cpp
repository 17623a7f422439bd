/*
 * Keeps hooks in a list with the newest at the front and runs them one at a time. callFirst starts
 * at the front, and a hook procedure reaches the next hook of its type by calling callNext with
 * its own handle, so the calls nest rather than loop. walking_ counts those nested calls, and
 * erasing is put off while it is above zero.
 */
#include "platform/win/HookChain.h"

#include <algorithm>

namespace velmora {

HookChain& HookChain::instance()
{
    static HookChain chain;
    return chain;
}

HHOOK HookChain::install(int type, HookProcedure* procedure)
{
    const HHOOK handle = next_;
    next_ += 4;
    entries_.insert(entries_.begin(), Entry{handle, type, procedure, false});
    return handle;
}

bool HookChain::remove(HHOOK hook)
{
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [hook](const Entry& e) { return e.handle == hook && !e.removed; });
    if (it == entries_.end())
        return false;
    if (walking_ > 0) {
        it->removed = true;
        anyRemoved_ = true;
    } else {
        entries_.erase(it);
    }
    return true;
}

bool HookChain::has(int type) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [type](const Entry& e) { return e.type == type && !e.removed; });
}

LRESULT HookChain::callFirst(int type, int nCode, WPARAM wParam, LPARAM lParam)
{
    return callFrom(0, type, nCode, wParam, lParam);
}

LRESULT HookChain::callNext(HHOOK hook, int nCode, WPARAM wParam, LPARAM lParam)
{
    // Removed entries are matched too: a hook that removes itself and then passes the call on
    // still needs its position.
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [hook](const Entry& e) { return e.handle == hook; });
    if (it == entries_.end())
        return 0;
    const auto index = static_cast<size_t>(it - entries_.begin());
    return callFrom(index + 1, it->type, nCode, wParam, lParam);
}

LRESULT HookChain::callFrom(size_t index, int type, int nCode, WPARAM wParam, LPARAM lParam)
{
    for (; index < entries_.size(); ++index) {
        const Entry& entry = entries_[index];
        if (entry.type != type || entry.removed)
            continue;
        // Copied out because hookProc may install a hook, which shifts or reallocates the vector
        // and invalidates entry.
        HookProcedure* procedure = entry.procedure;
        ++walking_;
        const LRESULT result = procedure->hookProc(nCode, wParam, lParam);
        // Only the outermost call erases, since the procedures around an inner call may still look
        // up their entries by handle.
        if (--walking_ == 0 && anyRemoved_) {
            std::erase_if(entries_, [](const Entry& e) { return e.removed; });
            anyRemoved_ = false;
        }
        return result;
    }
    return 0;
}

} // namespace velmora
