#pragma once

#include "platform/gdi/GdiObject.h"

namespace velmora::gdi {

// Screens here are true-colour, so a palette maps nothing; it exists so that code written for
// palette devices selects, realises and frees it as it would there.
class PaletteObject : public GdiObject {
public:
    explicit PaletteObject(int entryCount) : GdiObject(ObjectKind::Palette), entries(entryCount) {}

    int entries;
};

} // namespace velmora::gdi
