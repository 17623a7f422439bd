#pragma once

#include "platform/win/WinTypes.h"

#include <memory>

namespace velmora {

// The owner of a toolbar interception: its handler is offered the window's listed messages
// before the window's own procedure (before = true; handled stops the message there, with
// result as the answer) and after it (before = false; result is the answer so far). Changing
// the window or the parameters has no effect on what the window's procedure receives.
//
// An interception never calls a handler that has been destroyed: the procedure goes on working
// for the window without it.
class InterceptionHandler {
public:
    virtual void interceptMessage(bool before, bool& handled, LRESULT& result, HWND hwnd,
                                  UINT message, WPARAM wParam, LPARAM lParam,
                                  LONG_PTR& userValue) = 0;

    InterceptionHandler(const InterceptionHandler&) = delete;
    InterceptionHandler& operator=(const InterceptionHandler&) = delete;

    // Lives exactly as long as the handler.
    std::weak_ptr<const void> liveness() const { return alive_; }

protected:
    InterceptionHandler() = default;
    ~InterceptionHandler() = default;

private:
    std::shared_ptr<const void> alive_ = std::make_shared<int>(0);
};

} // namespace velmora
