/*
 * Checks how a font object stores its properties, announces changes through fontChanged and copies
 * them with assign. Bold is a view of the numeric weight, so writing either one changes what the
 * other reads.
 */
#include "platform/controls/FontObject.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(FontObjectTest, BoldAndWeightAreOneValue)
{
    FontObject font;
    EXPECT_EQ(font.weight(), 400);
    EXPECT_FALSE(font.bold());
    font.setBold(true);
    // Setting bold stores 700, but reading it uses a threshold: 600 counts as bold and 550 does
    // not.
    EXPECT_EQ(font.weight(), 700);
    font.setWeight(600);
    EXPECT_TRUE(font.bold());
    font.setWeight(550);
    EXPECT_FALSE(font.bold());
    // Bold already reads false at 550, yet this call must still reset the weight to 400.
    font.setBold(false);
    EXPECT_EQ(font.weight(), 400);
}

TEST(FontObjectTest, SizesKeepTenThousandthsOfAPoint)
{
    FontObject font;
    font.setSize(8.25);
    EXPECT_DOUBLE_EQ(font.size(), 8.25);
    font.setSize(9.123456);
    // 9.123456 is rounded, not truncated, to four decimals: 9.1235 rather than 9.1234.
    EXPECT_DOUBLE_EQ(font.size(), 9.1235);
}

TEST(FontObjectTest, EveryChangeIsAnnouncedOnceWithItsProperty)
{
    FontObject font;
    QSignalSpy spy(&font, &FontObject::fontChanged);
    font.setName(QStringLiteral("Tahoma"));
    // Repeating the current name must emit nothing, so the eight setter calls yield seven signals.
    font.setName(QStringLiteral("Tahoma"));
    font.setSize(8);
    font.setItalic(true);
    font.setUnderline(true);
    font.setStrikethrough(true);
    font.setCharset(1);
    // The change is reported as "Bold", although the weight changes with it.
    font.setBold(true);
    QStringList properties;
    for (const QList<QVariant>& call : spy)
        properties << call.at(0).toString();
    EXPECT_EQ(properties, QStringList({"Name", "Size", "Italic", "Underline", "Strikethrough", "Charset", "Bold"}));
}

TEST(FontObjectTest, AssignTakesEveryProperty)
{
    FontObject source;
    source.setName(QStringLiteral("Tahoma"));
    source.setSize(8.25);
    source.setWeight(800);
    source.setItalic(true);
    source.setUnderline(true);
    source.setStrikethrough(true);
    source.setCharset(2);
    FontObject copy;
    copy.assign(source);
    EXPECT_EQ(copy.name(), QStringLiteral("Tahoma"));
    EXPECT_DOUBLE_EQ(copy.size(), 8.25);
    EXPECT_EQ(copy.weight(), 800);
    EXPECT_TRUE(copy.italic() && copy.underline() && copy.strikethrough());
    EXPECT_EQ(copy.charset(), 2);
}

} // namespace
} // namespace velmora
