/*
 * Checks that halves round to the even neighbour and that twips convert to pixels and back at the
 * dpi in force.
 */
#include "platform/core/Rounding.h"
#include "platform/core/Twips.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour)
{
    const std::pair<double, int> table[] = {
        {6.5, 6}, {7.5, 8}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {6.49, 6}, {6.51, 7}, {7.0, 7}, {-7.2, -7},
    };
    for (auto [value, expected] : table)
        EXPECT_EQ(roundHalfEven(value), expected) << value;
}

TEST(Twips, ConvertAtTheScreensResolution)
{
    // There are 1440 twips to the inch, so a pixel is 1440 / 96 = 15 here and 1440 / 120 = 12
    // further down.
    setLogicalDpiForTests(96);
    EXPECT_DOUBLE_EQ(twipsPerPixel(), 15.0);
    EXPECT_EQ(twipsToPixels(12615), 841);
    EXPECT_EQ(twipsToPixels(495), 33);
    EXPECT_EQ(twipsToPixels(7.5 * 15), 8);   // 7.5 px rounds to even
    EXPECT_EQ(twipsToPixels(6.5 * 15), 6);
    EXPECT_DOUBLE_EQ(pixelsToTwips(33), 495.0);

    setLogicalDpiForTests(120);
    EXPECT_DOUBLE_EQ(twipsPerPixel(), 12.0);
    EXPECT_EQ(twipsToPixels(1200), 100);
    setLogicalDpiForTests(0);
}
