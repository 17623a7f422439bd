#include "platform/core/Color.h"
#include "tests/support/Scopes.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct BlendCase {
    ColorValue first, second;
    int weight;
    ColorValue expected;
};

class BlendColorTable : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendColorTable, MixesEachComponent)
{
    const BlendCase& c = GetParam();
    EXPECT_EQ(BlendColor(c.first, c.second, c.weight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendColorTable, ::testing::Values(
    BlendCase{0x00FFFFFF, 0x00000000, 255, 0x00FFFFFF},   // all first
    BlendCase{0x00FFFFFF, 0x00000000, 0, 0x00000000},     // all second
    // 128 * 255 / 255 = 128 exactly; 127 * 255 / 255 = 127
    BlendCase{0x00FF00FF, 0x0000FF00, 128, 0x00807F80},
    // red: (120*0x6A + 135*0xF9)/255 = (12720+33615)/255 = 181.7 -> 182 (0xB6)
    BlendCase{0x00CB8C6A, 0x00FCFCF9, 120, 0x00E5C7B6},
    // weight 1 of 255 over 0: 0.0039 rounds down; 128 over 0: 128/255*1 = 0.502 rounds up
    BlendCase{0x00000001, 0x00000000, 128, 0x00000001},
    BlendCase{0x00000001, 0x00000000, 127, 0x00000000},
    // the top byte of the inputs never reaches the result
    BlendCase{0x00102030, 0x00102030, 77, 0x00102030}));

TEST(BlendColor, ResolvesSystemColoursThroughThePalette)
{
    const PaletteScope classic(classicPalette());
    // Highlight #316AC5 against 0x00F9FCFC at weight 120:
    // 120 * 0x31 + 135 * 0xFC = 5880 + 34020 = 39900 / 255 = 156.47 -> 156 (0x9C)
    // 120 * 0x6A + 135 * 0xFC = 12720 + 34020 = 46740 / 255 = 183.29 -> 183 (0xB7)
    // 120 * 0xC5 + 135 * 0xF9 = 23640 + 33615 = 57255 / 255 = 224.53 -> 225 (0xE1)
    EXPECT_EQ(BlendColor(0x8000000D, 0x00F9FCFC, 120), 0x00E1B79Cu);
}

TEST(Color, ComponentsAndQColorRoundTrip)
{
    const ColorValue value = rgbValue(0x12, 0x34, 0x56);
    EXPECT_EQ(value, 0x00563412u);
    EXPECT_EQ(redOf(value), 0x12);
    EXPECT_EQ(greenOf(value), 0x34);
    EXPECT_EQ(blueOf(value), 0x56);
    EXPECT_EQ(toQColor(value), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), value);
    EXPECT_FALSE(isSystemColor(kNoColor));
    EXPECT_TRUE(isSystemColor(0x8000000E));
}

TEST(Color, SystemColoursResolveToTheDesktopsColourOfTheSameRole)
{
    const PaletteScope classic(classicPalette());
    // The numbers are the system's own colour indexes; the colours are those of classicPalette().
    const struct {
        ColorValue value;
        ColorValue expected;
        const char* role;
    } cases[] = {
        {0x8000000D, 0x00C56A31, "highlight"},
        {0x8000000E, 0x00FEFFFF, "highlight text"},
        {0x80000008, 0x00030201, "window text"},
        {0x8000000F, 0x00C8D0D4, "button face"},
        {0x80000010, 0x00808080, "button shadow"},
        {0x80000014, 0x00FEFEFE, "3-D highlight"},
        {0x80000004, 0x00C9D1D5, "menu"},
        {0x80000011, 0x0099A8AC, "grey text, the colour of disabled text"},
        {0x80000063, 0x00000000, "an index the program does not know"},
        {0x00123456, 0x00123456, "a plain colour stays as it is"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translateColor(c.value), c.expected) << c.role;
}

} // namespace
