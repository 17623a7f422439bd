#include "platform/gdi/SoftShadow.h"

#include "platform/core/Color.h"
#include "platform/core/Rounding.h"
#include "platform/gdi/Raster.h"

#include <algorithm>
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

// What BlendColor(black, c, a) makes of a channel c, for every c of one weight a.
using Channel = std::array<uint8_t, 256>;

const Channel& darkening(int a)
{
    static std::array<Channel, 65> tables;
    static std::array<bool, 65> made{};
    const auto index = static_cast<size_t>(a);
    if (!made[index]) {
        for (int c = 0; c < 256; ++c)
            tables[index][static_cast<size_t>(c)] = static_cast<uint8_t>(redOf(BlendColor(0, rgbValue(c, 0, 0), a)));
        made[index] = true;
    }
    return tables[index];
}

uint32_t darken(uint32_t value, const Channel& table)
{
    return 0xFF000000u | (uint32_t(table[(value >> 16) & 0xFF]) << 16) | (uint32_t(table[(value >> 8) & 0xFF]) << 8)
           | table[value & 0xFF];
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
    // The weight changes only where the shadow fades (positions up to 6, the last three
    // columns of the bottom); elsewhere each row of the bottom and each column of the right
    // has one strength, looked up once.
    const auto tableAt = [&](int x, int y, bool bottomRow) -> const Channel& {
        return darkening(softShadowWeight(right, bottom, x, y, bottomRow));
    };
    const QRect rightStrip(QPoint(right, 3), QPoint(right + kDepth - 1, bottom - 1));
    raster::forEachDrawable(*dc, surface, rightStrip, [&](const QRect& part) {
        std::array<const Channel*, kDepth> full{};
        for (int j = 0; j < kDepth; ++j)
            full[static_cast<size_t>(j)] = &tableAt(right + j, 7, false);
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            for (int x = part.left(); x <= part.right(); ++x)
                row[x] = darken(row[x], y <= 6 ? tableAt(x, y, false) : *full[static_cast<size_t>(x - right)]);
        }
    });
    const QRect bottomStrip(QPoint(bottomFrom, bottom), QPoint(bottomTo, bottom + kDepth - 1));
    raster::forEachDrawable(*dc, surface, bottomStrip, [&](const QRect& part) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
            const Channel& full = tableAt(7, y, true);
            for (int x = part.left(); x <= part.right(); ++x)
                row[x] = darken(row[x], x <= 6 || x >= right ? tableAt(x, y, true) : full);
        }
    });
    return 1;
}

} // namespace velmora::gdi
