#pragma once

#include <QByteArray>

namespace velmora::resgen {

// The stored properties of the composer's menu control (ctxHookMenu1), in the property store
// format: the menu icons with their mask colour and menu keys, the blue look and Tahoma 8.25
// instead of the system font.
QByteArray menuControlStore();

} // namespace velmora::resgen
