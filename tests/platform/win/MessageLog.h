#pragma once

#include "platform/win/Win.h"

#include <functional>
#include <vector>

// A procedure put in front of a window that writes down every message and passes it on, unless
// its answer function takes the message.
class MessageLog final : public velmora::WindowProcedure {
public:
    struct Entry {
        velmora::HWND hwnd;
        velmora::UINT message;
        velmora::WPARAM wParam;
        velmora::LPARAM lParam;
    };
    // Returns true and sets the result to answer a message without passing it on.
    using Answer = std::function<bool(const Entry&, velmora::LRESULT&)>;

    explicit MessageLog(velmora::HWND hwnd);
    ~MessageLog();

    velmora::LRESULT windowProc(velmora::HWND hwnd, velmora::UINT message, velmora::WPARAM wParam,
                                velmora::LPARAM lParam) override;

    std::vector<velmora::UINT> messages() const;
    // The entries of the given messages only, in order.
    std::vector<Entry> only(std::initializer_list<velmora::UINT> wanted) const;
    void clear() { entries_.clear(); }

    Answer answer;
    velmora::WNDPROC previous = nullptr;

private:
    velmora::HWND hwnd_;
    std::vector<Entry> entries_;
};
