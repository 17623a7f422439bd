/*
 * Stores a widget's window class name as a dynamic property, with a copy in its registry record
 * once it has one, and keeps the style bits of each class in one process-wide table.
 */
#include "platform/win/WindowClass.h"

#include "platform/win/Styles.h"
#include "platform/win/WindowRegistry.h"

#include <QHash>
#include <QVariant>
#include <QWidget>

namespace velmora {

namespace {
constexpr const char* kClassProperty = "velmoraWindowClass";

QHash<QByteArray, DWORD>& classStyles()
{
    static QHash<QByteArray, DWORD> styles{
        {QByteArrayLiteral("#32768"), CS_DROPSHADOW | CS_SAVEBITS | CS_DBLCLKS},
    };
    return styles;
}
} // namespace

void setWindowClassName(QWidget* window, const QByteArray& className)
{
    window->setProperty(kClassProperty, className);
    // The widget may have no record yet; WindowRegistry::add then takes the name from the
    // property.
    if (WindowRecord* record = WindowRegistry::instance().findWidget(window))
        record->className = className;
}

QByteArray windowClassName(const QWidget* window)
{
    return window->property(kClassProperty).toByteArray();
}

DWORD classStyle(const QByteArray& className)
{
    return classStyles().value(className, 0);
}

void setClassStyle(const QByteArray& className, DWORD style)
{
    classStyles().insert(className, style);
}

} // namespace velmora
