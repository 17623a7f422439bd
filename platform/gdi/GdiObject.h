#pragma once

#include "platform/gdi/GdiTypes.h"

namespace velmora::gdi {

// What every drawing object shares: its kind and where it is selected. An object selected
// into a context cannot be deleted, and a bitmap can be selected into one context at a time.
class GdiObject {
public:
    explicit GdiObject(ObjectKind kind) : m_kind(kind) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    ObjectKind kind() const { return m_kind; }

    bool stock = false;   // shared for the whole run, never deleted
    int selections = 0;   // how many contexts hold it selected
    HDC selectedIn;       // bitmaps: the context that holds it

private:
    ObjectKind m_kind;
};

} // namespace velmora::gdi
