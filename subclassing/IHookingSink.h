#pragma once

#include "platform/win/WinTypes.h"

namespace velmora {

// Receives the calls of a cHookingThunk's hook. Before runs ahead of the next hook of the chain
// and may answer the call itself (bHandled and lReturn); After sees the final result.
class IHookingSink {
public:
    virtual ~IHookingSink() = default;

    virtual void After(LRESULT& lReturn, int nCode, WPARAM wParam, LPARAM lParam) = 0;
    virtual void Before(bool& bHandled, LRESULT& lReturn, int& nCode, WPARAM& wParam,
                        LPARAM& lParam) = 0;
};

} // namespace velmora
