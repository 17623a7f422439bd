// Sizes in kilobytes with the user's thousands separator.
#include "platform/shell/FileSizeText.h"
#include "tests/support/Scopes.h"

#include <QLocale>
#include <gtest/gtest.h>

using velmora::groupedNumber;
using velmora::kilobyteText;

namespace {

// The text expected for bytes under US English and under the Spanish of Spain.
struct SizeCase {
    qint64 bytes;
    const char* withComma;
    const char* withDot;
};

class KilobyteTextTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(KilobyteTextTest, RoundsUpPastEveryStartedKilobyteAndGroupsThousands)
{
    {
        // The inner block ends the English scope before the Spanish one starts, so the two do not
        // overlap.
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(kilobyteText(GetParam().bytes), QString::fromUtf8(GetParam().withComma));
    }
    LocaleScope spanish(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(kilobyteText(GetParam().bytes), QString::fromUtf8(GetParam().withDot));
}

// The number is bytes / 1024 rounded down, plus one: 1023 gives 0 + 1 and 1024 gives 1 + 1.
// 1022976 is 999 * 1024, so it gives 1000, the smallest result with a separator. 5000000000 does
// not fit in 32 bits. A negative size gives an empty text.
INSTANTIATE_TEST_SUITE_P(Sizes, KilobyteTextTest,
                         ::testing::Values(SizeCase{0, "1 KB", "1 KB"}, SizeCase{1023, "1 KB", "1 KB"},
                                           SizeCase{1024, "2 KB", "2 KB"},
                                           SizeCase{1022976, "1,000 KB", "1.000 KB"},
                                           SizeCase{2000000, "1,954 KB", "1.954 KB"},
                                           SizeCase{5000000000LL, "4,882,813 KB", "4.882.813 KB"},
                                           SizeCase{-1, "", ""}));

TEST(GroupedNumberTest, GroupsEveryThreeDigitsFromTheRight)
{
    LocaleScope spanish(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(groupedNumber(0), QStringLiteral("0"));
    EXPECT_EQ(groupedNumber(999), QStringLiteral("999"));
    EXPECT_EQ(groupedNumber(1000), QStringLiteral("1.000"));
    EXPECT_EQ(groupedNumber(2000000), QStringLiteral("2.000.000"));
    // Six digits after a sign: counting the minus as a digit would put a separator right behind
    // it.
    EXPECT_EQ(groupedNumber(-123456), QStringLiteral("-123.456"));
}

} // namespace
