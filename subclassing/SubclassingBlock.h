#pragma once

#include "platform/win/WindowProcedure.h"
#include "subclassing/ISubclassingSink.h"

#include <memory>
#include <vector>

namespace velmora {

class cSubclassingThunk;

// The window procedure that a cSubclassingThunk puts in front of its window, holding a copy of
// everything it needs, so that it keeps working without the object: left behind as a
// pass-through when another subclasser sits above it, it releases itself when WM_NCDESTROY
// passes. It is never freed while one of its own calls is running.
class SubclassingBlock final : public WindowProcedure {
public:
    struct Data {
        HWND hwnd = 0;                        // 0 once let go or destroyed
        WNDPROC previous = nullptr;           // the procedure the window had before
        std::weak_ptr<ISubclassingSink> sink; // called while it lives
        std::vector<UINT> table;              // the before messages, then the after messages
        int beforeEntries = 0;                // how many of the table's entries are before messages
        int beforeCount = 0;                  // -1: every message; else the before entries to scan
        int afterCount = 0;                   // -1: every message; else the after entries to scan
    };

    explicit SubclassingBlock(cSubclassingThunk* owner) : owner_(owner) { ++live_; }

    // Blocks in existence, so that a test can see that none is left behind.
    static int liveCount() { return live_; }

    // The object's copy replaces the whole block.
    void write(const Data& data) { data_ = data; }
    // The object lets go: the block keeps passing messages on if it is still in a chain
    // (stayInChain) and otherwise goes as soon as none of its calls is running.
    void release(bool stayInChain);

    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    ~SubclassingBlock() { --live_; }
    bool qualifiesBefore(UINT message) const;
    bool qualifiesAfter(UINT message) const;

    Data data_;
    cSubclassingThunk* owner_;   // null once the object has let go
    int running_ = 0;            // calls of this block in progress
    bool finished_ = false;      // free when the last running call returns
    static inline int live_ = 0;
};

} // namespace velmora
