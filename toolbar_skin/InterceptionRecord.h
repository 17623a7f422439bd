#pragma once

#include "platform/win/WindowProcedure.h"
#include "toolbar_skin/InterceptionHandler.h"

#include <array>
#include <memory>

namespace velmora {

// One intercepted window: its procedure, put in front of the window's own, and everything that
// procedure needs, so that it works on without its owner. It takes itself out of the window and
// frees itself once a release is asked for or the window is being destroyed, but only when no
// message for the window is inside it any more.
class InterceptionRecord final : public WindowProcedure,
                                 public std::enable_shared_from_this<InterceptionRecord> {
public:
    // A list holds at most this many messages.
    static constexpr int MSG_ENTRIES = 32;
    // The list count that stands for every message.
    static constexpr int ALL_MESSAGES = -1;

    enum ReleaseFlag : int { Normal = 0, ReleaseRequested = 1, Destroying = 2 };

    // Word 0 is the count (ALL_MESSAGES for every message), then the messages; 0 is a free entry.
    using MessageList = std::array<LONG, MSG_ENTRIES + 1>;

    InterceptionRecord(HWND hwnd, InterceptionHandler* handler, LONG_PTR userValue);

    // From here on the record keeps itself alive as the window's procedure.
    void install(WNDPROC previous);

    HWND hwnd() const { return hwnd_; }
    int nestingCount() const { return nesting_; }
    int releaseFlag() const { return releaseFlag_; }
    void setReleaseFlag(int flag) { releaseFlag_ = flag; }
    // Gone from the window; whoever still holds a reference holds a dead record.
    bool freed() const { return freed_; }
    MessageList& beforeList() { return before_; }
    MessageList& afterList() { return after_; }

    LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static bool listed(const MessageList& list, UINT message);
    bool handlerValid() const { return !handlerAlive_.expired(); }

    int nesting_ = 0;
    int releaseFlag_ = Normal;
    HWND hwnd_;
    InterceptionHandler* handler_;
    std::weak_ptr<const void> handlerAlive_;
    WNDPROC previous_ = nullptr;
    LONG_PTR userValue_;
    MessageList before_{};
    MessageList after_{};
    std::shared_ptr<InterceptionRecord> self_;
    bool freed_ = false;
};

} // namespace velmora
