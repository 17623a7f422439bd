/*
 * Pins down how Encriptar combines a text with a key. Action 1 adds a key code to the Windows-1252
 * code of each character and action 2 subtracts it, with 255 taken off or put back when the result
 * leaves 0 to 255. The key is used in a cycle that leaves out its last character if it has more
 * than one. The first tests fix single results; the later ones cover the round trip, short keys
 * and the length limit.
 */
#include "settings/clsIni.h"

#include "platform/profile/Windows1252.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace velmora;

namespace {

QString fromCodes(std::initializer_list<int> codes)
{
    QString text;
    for (int code : codes)
        text += windows1252Character(static_cast<unsigned char>(code));
    return text;
}

QString codeText(int code)
{
    return QString(windows1252Character(static_cast<unsigned char>(code)));
}

} // namespace

TEST(Encriptar, Cases)
{
    struct Case {
        QString key;
        QString text;
        // A float, so that 1.5 can be tried: it gives an empty text, as do 0, 3 and -1.
        float action;
        QString expected;
    };
    const clsIni ini;
    const Case cases[] = {
        {"KorvTund", "abc", 1, fromCodes({75 + 97, 111 + 98, 114 + 99})},
        {"KorvTund", fromCodes({172, 209, 213}), 2, "abc"},
        // Positions 1 to 7 of the eight-character key, then 1 and 2 again: "d" is never used.
        {"KorvTund", "aaaaaaaaa", 1, fromCodes({172, 208, 211, 215, 181, 214, 207, 172, 208})},
        // Sums above 255 lose 255; differences below 0 gain 255.
        {"z", QStringLiteral("È"), 1, "C"},
        {"z", "C", 2, QStringLiteral("È")},
        // Windows-1252 codes, and "?" for what the code page lacks.
        {QStringLiteral("€"), "A", 1, QStringLiteral("Á")},
        {"a", QStringLiteral("ā"), 1, fromCodes({97 + 63})},
        {"", "abc", 1, ""},
        {"KorvTund", "", 1, ""},
        {"KorvTund", "abc", 0, ""},
        {"KorvTund", "abc", 3, ""},
        {"KorvTund", "abc", 1.5f, ""},
        {"KorvTund", "abc", -1, ""},
        {"KorvTund", "", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.Encriptar(c.key, c.text, c.action), c.expected)
            << c.key.toStdString() << " / " << c.text.toStdString() << " / " << c.action;
}

TEST(Encriptar, PrintableAsciiGivesCodes64To252WithoutReduction)
{
    const clsIni ini;
    // The corners and the middle of the printable range: the sum is never reduced.
    const struct {
        char key, text;
        int code;
    } cases[] = {
        {' ', ' ', 64},   // 32 + 32, the lowest
        {'~', '~', 252},  // 126 + 126, the highest
        {' ', '~', 158},
        {'~', ' ', 158},
        {'K', 'a', 172},  // 75 + 97
        {'z', 'z', 244},  // 122 + 122
        {'0', '9', 105},  // 48 + 57
    };
    for (const auto& c : cases) {
        const QString result = ini.Encriptar(QString(QLatin1Char(c.key)), QString(QLatin1Char(c.text)), 1);
        // The code has to go through the code page: 158 is "ž" there, which is U+017E and not the
        // character numbered 158.
        EXPECT_EQ(result, codeText(c.code)) << c.key << " + " << c.text;
        // Action 2 takes the key off again: 172 - 75 = 97 gives back "a".
        EXPECT_EQ(ini.Encriptar(QString(QLatin1Char(c.key)), result, 2), QString(QLatin1Char(c.text)));
    }
}

TEST(Encriptar, DecipheringInvertsEncipheringForEveryCodeTo254)
{
    const clsIni ini;
    QString every;
    for (int t = 0; t <= 254; ++t)
        every += codeText(t);
    for (int k = 0; k <= 255; ++k) {
        // The second of two key characters is not used, so k alone enciphers the text.
        const QString key = codeText(k) + QStringLiteral("x");
        EXPECT_EQ(ini.Encriptar(key, ini.Encriptar(key, every, 1), 2), every) << k;
    }
}

TEST(Encriptar, Code255WithANonZeroKeyComesBackAsZero)
{
    const clsIni ini;
    // With "K", 255 + 75 - 255 = 75 and then 75 - 75 = 0, the same as for a text code of 0. Key 0
    // is left out because it changes nothing and 255 would come back as 255.
    for (int k = 1; k <= 255; ++k)
        EXPECT_EQ(ini.Encriptar(codeText(k), ini.Encriptar(codeText(k), codeText(255), 1), 2), codeText(0)) << k;
}

TEST(Encriptar, KeysOfOneOrTwoCharactersUseTheFirstOnly)
{
    const clsIni ini;
    const QString text = QStringLiteral("contraseña");
    const QString withA = ini.Encriptar("a", text, 1);
    EXPECT_EQ(ini.Encriptar("ab", text, 1), withA);
    EXPECT_EQ(ini.Encriptar("aZ", text, 1), withA);
    EXPECT_NE(ini.Encriptar("b", text, 1), withA);
    // Three characters bring the second into use: "o" becomes 111 + 98 = 209 instead of 208.
    EXPECT_NE(ini.Encriptar("abc", text, 1), withA);
}

TEST(Encriptar, MoreThan32767CharactersOverflow)
{
    const clsIni ini;
    const QString longest(32767, u'x');
    const QString tooLong(32768, u'x');
    EXPECT_EQ(ini.Encriptar("KorvTund", longest, 1).size(), 32767);
    EXPECT_THROW(ini.Encriptar("KorvTund", tooLong, 1), std::overflow_error);
    // The key is measured as well as the text, whichever the action.
    EXPECT_THROW(ini.Encriptar(tooLong, "abc", 2), std::overflow_error);
    // The lengths are taken before Action is looked at.
    EXPECT_THROW(ini.Encriptar("KorvTund", tooLong, 0), std::overflow_error);
}
