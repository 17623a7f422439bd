#include "toolbar_skin/InterceptionRecord.h"

#include "platform/win/Messages.h"
#include "platform/win/Messaging.h"
#include "platform/win/Styles.h"
#include "platform/win/WindowHandles.h"
#include "platform/win/WindowLongs.h"

namespace velmora {

InterceptionRecord::InterceptionRecord(HWND hwnd, InterceptionHandler* handler, LONG_PTR userValue)
    : hwnd_(hwnd), handler_(handler), handlerAlive_(handler->liveness()), userValue_(userValue)
{
}

void InterceptionRecord::install(WNDPROC previous)
{
    previous_ = previous;
    self_ = shared_from_this();
}

bool InterceptionRecord::listed(const MessageList& list, UINT message)
{
    const LONG count = list[0];
    if (count == ALL_MESSAGES)
        return true;
    for (LONG i = 1; i <= count && i <= MSG_ENTRIES; ++i) {
        if (static_cast<UINT>(list[static_cast<size_t>(i)]) == message)
            return true;
    }
    return false;
}

LRESULT InterceptionRecord::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++nesting_;
    bool handled = false;
    LRESULT result = 0;
    if (listed(before_, message) && handlerValid())
        handler_->interceptMessage(true, handled, result, hwnd, message, wParam, lParam, userValue_);
    if (message == WM_DESTROY)
        releaseFlag_ = Destroying; // the window's own procedure must see it, handled or not
    else if (handled) {
        --nesting_;
        return result;
    }
    result = CallWindowProcA(previous_, hwnd, message, wParam, lParam);

    // Only the head of the chain can step out of it; further down the record passes messages
    // on until the window's last one.
    // Asked only while a release waits: every message passes here, and most need neither answer.
    const bool releasing = nesting_ == 1 && releaseFlag_ != Normal;
    const bool head = releasing
        && GetWindowLongA(hwnd, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(this));
    const bool last = releasing && (message == WM_NCDESTROY || !IsWindow(hwnd));
    if (releasing && (head || last)) {
        if (head)
            SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        freed_ = true;
        const std::shared_ptr<InterceptionRecord> keep = std::move(self_); // freed on return
        return result;
    }
    if (listed(after_, message) && handlerValid())
        handler_->interceptMessage(false, handled, result, hwnd, message, wParam, lParam, userValue_);
    --nesting_;
    return result;
}

} // namespace velmora
