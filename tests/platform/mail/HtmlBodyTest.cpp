/*
 * Checks two conversions of an HTML body, both from string to string: one makes its declared
 * charset UTF-8, the other derives the plain text for readers that don't show HTML. Each table row
 * gives the markup and the exact result expected.
 */
#include "platform/mail/HtmlBody.h"

#include <gtest/gtest.h>

using velmora::mail::plainTextFromHtml;
using velmora::mail::withUtf8Charset;

TEST(HtmlBody, EveryMetaCharsetSaysUtf8)
{
    // Only the charset value changes: the case of the tags and the kind of quotes stay. A head
    // without a declaration gains one at its start, and markup without a head is left as it is.
    const struct {
        const char* html;
        const char* expected;
    } cases[] = {
        {"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head><body>é</body></html>",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head><body>é</body></html>"},
        {"<HTML><HEAD><META charset='ISO-8859-1'></HEAD></HTML>", "<HTML><HEAD><META charset='utf-8'></HEAD></HTML>"},
        {"<html><head><title>t</title></head><body></body></html>",
         "<html><head><meta charset=\"utf-8\"><title>t</title></head><body></body></html>"},
        {"<p>sin cabecera</p>", "<p>sin cabecera</p>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withUtf8Charset(QString::fromUtf8(c.html)), QString::fromUtf8(c.expected)) << c.html;
}

TEST(HtmlBody, PlainTextKeepsTheWordsAndLines)
{
    const QString text = plainTextFromHtml(QStringLiteral(
        "<html><head><style>p {margin:0}</style></head><body><p>Hola&nbsp;mundo</p><p>Año &amp; día</p></body></html>"));
    // The style rules leave no text, and two paragraphs are separated by a single line break.
    EXPECT_EQ(text, QStringLiteral("Hola mundo\nAño & día"));
}

TEST(HtmlBody, PicturesLeaveTheirAltTextAndNoObjectCharacter)
{
    // A ">" inside quotes must not end the tag, an unquoted alt ends at the space, and a title
    // doesn't stand in for a missing alt. In the last row the alt looks like markup but has to
    // come out as literal text.
    const struct {
        const char* html;
        const char* expected;
    } cases[] = {
        {"<p>Mira: <img src=\"cid:a0\" alt=\"Plano &amp; fachada\"></p>", "Mira: Plano & fachada"},
        {"<p><IMG SRC='cid:b1' ALT='Dos > uno'>.</p>", "Dos > uno."},
        {"<p>Sonrisa<img src=\"cid:smiley2\" title=\"a > b\"></p>", "Sonrisa"},
        {"<p><img alt=sin-comillas src=x.gif> fin</p>", "sin-comillas fin"},
        {"<p><img src=\"x.gif\" alt=\"<b>negrita</b>\"></p>", "<b>negrita</b>"},
    };
    for (const auto& c : cases) {
        const QString text = plainTextFromHtml(QString::fromUtf8(c.html));
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.html;
        EXPECT_FALSE(text.contains(QChar::ObjectReplacementCharacter)) << c.html;
    }
}
