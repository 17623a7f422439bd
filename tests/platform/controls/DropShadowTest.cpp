/*
 * Renders a shadow for a 20 by 10 panel over a gradient and compares twelve sampled pixels with
 * the same background pixels darkened by an expected alpha. Samples with alpha 0 check that the
 * picture leaves the rest of the background unchanged.
 */
#include "platform/controls/DropShadow.h"
#include "platform/core/Color.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace velmora;

namespace {

// Each channel c becomes (255 - a) * c / 255 to the nearest integer.
QRgb darkened(QRgb c, int a)
{
    // Blue 200 under alpha 48 gives 207 * 200 / 255 = 162.35, so 162.
    const auto channel = [a](int v) { return static_cast<int>(std::lround((255.0 - a) * v / 255.0)); };
    return qRgb(channel(qRed(c)), channel(qGreen(c)), channel(qBlue(c)));
}

TEST(DropShadow, IsTheMenusSoftShadowOverTheScreenBeneath)
{
    QImage beneath(23, 13, QImage::Format_RGB32);
    // Colour varies with both coordinates, so sampling the wrong background pixel is noticed; the
    // maxima, 220 and 204, fit a channel.
    for (int y = 0; y < beneath.height(); ++y)
        for (int x = 0; x < beneath.width(); ++x)
            beneath.setPixel(x, y, qRgb(10 * x, 17 * y, 200));
    const QImage shadow = DropShadow::picture(beneath, QSize(20, 10));
    ASSERT_EQ(shadow.size(), beneath.size());
    struct Case {
        int x, y, a;
    };
    // Right: columns 20 to 22 from row 3; bottom: rows 10 to 12 from column 3 to 22.
    const Case cases[] = {
        {20, 5, 48}, {20, 7, 64}, {20, 3, 16}, {21, 9, 43}, {22, 3, 5}, {3, 10, 16}, {19, 12, 21},
        {21, 11, 21}, {22, 10, 16}, {2, 11, 0}, {20, 2, 0}, {5, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shadow.pixel(c.x, c.y), darkened(beneath.pixel(c.x, c.y), c.a)) << c.x << ", " << c.y;
}

} // namespace
