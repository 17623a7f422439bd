#include "platform/gdi/SoftShadow.h"

#include "platform/core/Color.h"
#include "platform/core/Rounding.h"
#include "platform/gdi/Raster.h"

#include <array>

namespace velmora::gdi {

namespace {

constexpr int kDepth = 3;

// The strength of shadow row or column j: 64, 42.67, 21.33.
double strength(int j)
{
    return 64.0 - 64.0 * j / 3.0;
}

// Fading in: quarters of full strength over positions 3 to 6.
double fadeIn(int position)
{
    return position <= 6 ? position - 2 : 4;
}

// Blends one RGB32 word towards black by weight a over 255.
uint32_t darken(uint32_t value, int a)
{
    return raster::rgb32(BlendColor(0, raster::fromRgb32(value), a));
}

} // namespace

int softShadowWeight(int right, int bottom, int x, int y, bool bottomRow)
{
    if (bottomRow) {
        const int j = y - bottom;
        if (j < 0 || j >= kDepth)
            return 0;
        const double fadeOut = x >= right ? right + 3 - x : 4;
        return roundHalfEven(fadeIn(x) / 4.0 * strength(j) * fadeOut / 4.0);
    }
    const int j = x - right;
    if (j < 0 || j >= kDepth)
        return 0;
    return roundHalfEven(fadeIn(y) / 4.0 * strength(j));
}

BOOL DrawSoftShadow(HDC hdc, int right, int bottom, int bottomFrom, int bottomTo)
{
    const DeviceContextObject* dc = raster::contextOf(hdc);
    if (!dc)
        return 0;
    const raster::Surface surface = raster::surfaceOf(*dc);
    if (!surface || surface.oneBit)
        return 0;
    QImage& image = *surface.image;
    const auto shade = [&](const QRect& area, bool bottomRow) {
        raster::forEachDrawable(*dc, surface, area, [&](const QRect& part) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
                for (int x = part.left(); x <= part.right(); ++x)
                    row[x] = darken(row[x], softShadowWeight(right, bottom, x, y, bottomRow));
            }
        });
    };
    // Right first, then bottom: the two never share a pixel.
    shade(QRect(QPoint(right, 3), QPoint(right + kDepth - 1, bottom - 1)), false);
    shade(QRect(QPoint(bottomFrom, bottom), QPoint(bottomTo, bottom + kDepth - 1)), true);
    return 1;
}

} // namespace velmora::gdi
