/*
 * Runs a table of plain texts through flowedText and compares each result whole, so a lost or
 * added blank fails the case by name. The rows cover trimming, wrapping, and the extra leading
 * blank that protects quote marks, "From " and lines that already start with a blank.
 */
#include "platform/mail/TextBody.h"

#include <gtest/gtest.h>

using velmora::mail::flowedText;

TEST(TextBody, BlanksGoAndLongLinesWrapAsFlowed)
{
    // With " palabra" the line would reach 78 characters, so it breaks after the blank, which
    // stays at the line's end.
    const QString word70 = QString(70, u'x');
    // 110 characters without a blank: longer than a line, yet expected in one piece.
    const QString address = QStringLiteral("https://ejemplo.com/") + QString(90, u'a');
    const struct {
        const char* name;
        QString text;
        QString expected;
    } cases[] = {
        {"trailing blanks and no-break spaces", QStringLiteral("Hola\u00a0 \t\nmundo \u00a0"), QStringLiteral("Hola\nmundo")},
        {"blank lines at both ends", QStringLiteral("\n\n uno\r\n\r\ndos\n\n"), QStringLiteral("  uno\n\ndos")},
        {"cells keep their tabs", QStringLiteral("Uno\tDos\nTres\tCuatro\t"), QStringLiteral("Uno\tDos\nTres\tCuatro")},
        {"a long line breaks after a blank", word70 + QStringLiteral(" palabra siguiente"),
         word70 + QStringLiteral(" \npalabra siguiente")},
        {"a long word is never cut", QStringLiteral("Ver ") + address + QStringLiteral(" hoy"),
         QStringLiteral("Ver \n") + address + QStringLiteral(" \nhoy")},
        {"quote and From lines are stuffed", QStringLiteral("> cita\nFrom Madrid\nFromage"),
         QStringLiteral(" > cita\n From Madrid\nFromage")},
        {"dots stay", QStringLiteral("..\n.\nfin"), QStringLiteral("..\n.\nfin")},
        {"object characters go", QStringLiteral("a\ufffcb"), QStringLiteral("ab")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(flowedText(c.text), c.expected) << c.name;
}
