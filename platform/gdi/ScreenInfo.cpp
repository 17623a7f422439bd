#include "platform/gdi/ScreenInfo.h"

#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmora::gdi {

int logicalDpi()
{
    // Follows the twips conversion, so that a resolution pinned for tests holds here too.
    return roundHalfEven(1440.0 / twipsPerPixel());
}

int screenDepth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}

QRect screenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

bool screenCanBeSampled()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("windows") || platform == QLatin1String("cocoa");
}

} // namespace velmora::gdi
