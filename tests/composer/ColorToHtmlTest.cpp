/*
 * Checks ColorToHTML against a table of values with red in the lowest byte: 0x0080FF gives
 * "#FF8000", and 0x000005 gives "#050000", with each byte padded to two digits.
 */
#include "composer/ColorToHtml.h"
#include "tests/platform/editing/QtPrinters.h"

#include <gtest/gtest.h>

using velmora::ColorToHTML;

TEST(ColorToHtmlTest, RedGreenBlueFromTheLowByteUpInUpperCaseHex)
{
    const struct {
        velmora::ColorValue value;
        const char* text;
    } cases[] = {
        {0x0000FF, "#FF0000"}, {0x0080FF, "#FF8000"}, {0x000000, "#000000"}, {0x000005, "#050000"},
        {0xF8E4D8, "#D8E4F8"}, {0xFFFFFF, "#FFFFFF"}, {0x0A0B0C, "#0C0B0A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToHTML(c.value), QString::fromLatin1(c.text)) << std::hex << c.value;
}
