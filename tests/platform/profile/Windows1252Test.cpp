/*
 * Checks the conversion between Windows-1252 bytes and UTF-16 text in both directions: a round
 * trip over all 256 byte values, a table of single codes, and characters without a code, which
 * turn into a question mark.
 */
#include "platform/profile/Windows1252.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(Windows1252, EveryByteComesBackFromItsCharacter)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = fromWindows1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toWindows1252(text), all);
}

TEST(Windows1252, CharactersOfTheCodePage)
{
    struct Case {
        unsigned char code;
        char16_t character;
    };
    const Case cases[] = {
        {'A', u'A'}, {0x80, u'€'}, {0x81, 0x0081}, {0x8A, u'Š'}, {0x9D, 0x009D},
        {0x9F, u'Ÿ'}, {0xA0, 0x00A0}, {0xD1, u'Ñ'}, {0xF1, u'ñ'}, {0xFF, u'ÿ'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windows1252Character(c.code).unicode(), c.character) << int(c.code);
        EXPECT_EQ(windows1252Code(QChar(c.character)), c.code) << int(c.code);
    }
}

TEST(Windows1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // One byte per UTF-16 unit, so a character beyond the BMP gives two.
    EXPECT_EQ(toWindows1252(QStringLiteral("a\u0100b\u20ACc\U0001F600")), QByteArray("a?b\x80" "c??"));
    // U+0080 has no code of its own because byte 0x80 is taken by the euro sign, while the
    // unassigned 0x81 does map to U+0081 in the table above.
    EXPECT_EQ(windows1252Code(QChar(0x0080)), '?');
}
