/*
 * Converts between twips and pixels through one resolution, looked up on each call unless an
 * override above 0 is set.
 */
#include "platform/core/Twips.h"

#include "platform/core/Rounding.h"

#include <QGuiApplication>
#include <QScreen>

namespace velmora {

namespace {
double g_dpiOverride = 0;

double logicalDpi()
{
    if (g_dpiOverride > 0)
        return g_dpiOverride;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, 96 DPI applies, which makes 15 twips per pixel.
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}
} // namespace

double twipsPerPixel()
{
    return 1440.0 / logicalDpi();
}

int twipsToPixels(double twips)
{
    return roundHalfEven(twips / twipsPerPixel());
}

double pixelsToTwips(int pixels)
{
    return pixels * twipsPerPixel();
}

void setLogicalDpiForTests(double dpi)
{
    g_dpiOverride = dpi;
}

} // namespace velmora
