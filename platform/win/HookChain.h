#pragma once

#include "platform/win/HookProcedure.h"

#include <cstddef>
#include <vector>

namespace velmora {

// The thread's hooks, newest first. A hook removed while a call walks the chain stays in place,
// marked, until the walk is over, so that CallNextHookEx from it still finds its successor.
class HookChain {
public:
    static HookChain& instance();

    HHOOK install(int type, HookProcedure* procedure);
    bool remove(HHOOK hook);
    bool has(int type) const;
    // Calls the newest hook of the type; 0 when there is none.
    LRESULT callFirst(int type, int nCode, WPARAM wParam, LPARAM lParam);
    // Calls the hook after the given one; 0 at the end of the chain.
    LRESULT callNext(HHOOK hook, int nCode, WPARAM wParam, LPARAM lParam);

private:
    struct Entry {
        HHOOK handle;
        int type;
        HookProcedure* procedure;
        bool removed;
    };

    HookChain() = default;
    LRESULT callFrom(std::size_t index, int type, int nCode, WPARAM wParam, LPARAM lParam);

    std::vector<Entry> entries_;
    int walking_ = 0;
    bool anyRemoved_ = false; // some entry waits for the walk to end
    HHOOK next_ = 0x20000;
};

} // namespace velmora
