#include "platform/mail/HtmlBody.h"

#include <gtest/gtest.h>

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
