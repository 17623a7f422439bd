/*
 * Keeps a control's array index as a dynamic property on the object itself. An object without the
 * property yields an invalid variant, whose conversion fails, so index 0 stays distinct from none.
 */
#include "platform/controls/ControlArray.h"

#include <QObject>
#include <QVariant>

namespace velmora {

namespace {

constexpr const char* kIndexProperty = "velmoraControlIndex";

} // namespace

void setControlIndex(QObject* control, int index)
{
    control->setProperty(kIndexProperty, index);
}

std::optional<int> controlIndex(const QObject* control)
{
    bool ok = false;
    const int index = control->property(kIndexProperty).toInt(&ok);
    return ok ? std::optional<int>(index) : std::nullopt;
}

} // namespace velmora
