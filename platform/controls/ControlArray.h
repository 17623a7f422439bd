#pragma once

#include <optional>

class QObject;

namespace velmora {

// A control that is an element of a control array carries its index there; the array is the
// controls of the same name. Controls that are no array element have no index.
void setControlIndex(QObject* control, int index);
std::optional<int> controlIndex(const QObject* control);

} // namespace velmora
