#include "platform/win/WindowClass.h"

#include <QVariant>
#include <QWidget>

namespace velmora {

namespace {
constexpr const char* kClassProperty = "velmoraWindowClass";
}

void setWindowClassName(QWidget* window, const QByteArray& className)
{
    window->setProperty(kClassProperty, className);
}

QByteArray windowClassName(const QWidget* window)
{
    return window->property(kClassProperty).toByteArray();
}

} // namespace velmora
