#pragma once

#include "platform/gdi/DeviceContext.h"

namespace velmora::gdi {

// The screen's context for the time of one scope, given back when it goes.
class ScreenDC {
public:
    ScreenDC() : m_hdc(GetDC()) {}
    ~ScreenDC() { ReleaseDC(m_hdc); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    HDC hdc() const { return m_hdc; }

private:
    HDC m_hdc;
};

} // namespace velmora::gdi
