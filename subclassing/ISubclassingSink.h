#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

// Receives the messages that a cSubclassingThunk routes to it. Before runs ahead of the
// window's previous procedure and may answer the message itself (bHandled and lReturn), or
// change its arguments for the procedures downstream; After sees the final result.
class ISubclassingSink {
public:
    virtual ~ISubclassingSink() = default;

    virtual void After(LRESULT& lReturn, HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void Before(bool& bHandled, LRESULT& lReturn, HWND& hwnd, UINT& uMsg, WPARAM& wParam,
                        LPARAM& lParam) = 0;
};

} // namespace velmora
