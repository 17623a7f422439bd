// What a body's markup refers to, and the same markup with those references replaced.
#include "platform/mail/BodyMarkup.h"

#include <gtest/gtest.h>

using namespace velmora::mail;

namespace {

// The img inside the style comment is text, not an element: counted as a picture it would add an
// entry to every list below and shift the positions used for replacing. The odd CSS must also come
// back exactly as written.
const char* const kHead = "<html><head><style>p.{margin:0PX} /* <img src=\"estilo.gif\"> */</style></head>";

struct Case {
    const char* what;
    const char* body;          // after the head
    // Empty where the body has no background attribute.
    const char* background;
    // One entry for each img element in document order; an img without a source keeps its place
    // with an empty string, so that positions still match the elements.
    QStringList pictures;
};

TEST(BodyMarkup, ReadsTheBackgroundAndEveryPictureAsWritten)
{
    // Character references are decoded but URL escapes are not: "&amp;" is read as "&", while
    // "%20" stays as it is.
    const Case cases[] = {
        {"nothing", "<body><p>Hola</p></body></html>", "", {}},
        {"as written, escapes read", "<body background=\"C:\\fondo &amp; más.gif\"><img src=\"FILE:///a%20b.gif\"></body></html>",
         "C:\\fondo & más.gif", {QStringLiteral("FILE:///a%20b.gif")}},
        {"a picture without a source counts", "<body><img><img src=\"file:///b.gif\"></body></html>", "",
         {QString(), QStringLiteral("file:///b.gif")}},
        {"comments and scripts are not pictures",
         "<body><!-- <img src=\"file:///c.gif\"> --><script>'<img src=x>'</script><img src=\"d.gif\"></body></html>", "",
         {QStringLiteral("d.gif")}},
        {"a template's content is not in the document",
         "<body><template><img src=\"file:///t.gif\"></template><img src=\"file:///u.gif\"></body></html>", "",
         {QStringLiteral("file:///u.gif")}},
        // Read again, the parser would move the table's picture before the table: the order is
        // still the order written, which is the document's.
        {"in document order", "<body><table><tbody><tr><td><img src=\"1.gif\"></td></tr><img src=\"2.gif\"></tbody></table></body></html>",
         "", {QStringLiteral("1.gif"), QStringLiteral("2.gif")}},
        {"an SVG image is no picture", "<body><svg><image href=\"s.gif\"></image></svg><img src=\"p.gif\"></body></html>", "",
         {QStringLiteral("p.gif")}},
    };
    for (const Case& c : cases) {
        const BodyReferences references = bodyReferences(QString::fromUtf8(kHead) + QString::fromUtf8(c.body));
        EXPECT_EQ(references.background, QString::fromUtf8(c.background)) << c.what;
        EXPECT_EQ(references.pictures, c.pictures) << c.what;
    }
}

// Compares the whole markup, so a change in spacing, quoting, letter case or entities outside the
// replaced values fails the test.
TEST(BodyMarkup, ReplacesOnlyTheReferencesGiven)
{
    const QString markup = QString::fromUtf8(kHead)
        + QStringLiteral("<body bgcolor=\"#ffeecc\" background=\"C:\\fondo.gif\">\n<p>Año &amp; <b>día</b></p>"
                         "<img src=\"file:///a.gif\" alt=\"a\"><img src=\"http://ejemplo.org/b.gif\"><img src=\"file:///a.gif\"></body></html>");
    const QString expectedHead = QString::fromUtf8(kHead);
    EXPECT_EQ(BodyMarkup(markup).withReferences(std::nullopt, {}), markup) << "nothing asked, nothing changed";
    // The keys are positions among the pictures, counted from 0. Pictures 0 and 2 share one source
    // yet get different values, so replacing goes by position and not by the old text; picture 1
    // has no key and keeps its address.
    EXPECT_EQ(BodyMarkup(markup).withReferences(QStringLiteral("cid:BackGround"), {{0, QStringLiteral("cid:a.gif0")}, {2, QStringLiteral("cid:a.gif2")}}),
              expectedHead
                  + QStringLiteral("<body bgcolor=\"#ffeecc\" background=\"cid:BackGround\">\n<p>Año &amp; <b>día</b></p>"
                                   "<img src=\"cid:a.gif0\" alt=\"a\"><img src=\"http://ejemplo.org/b.gif\"><img src=\"cid:a.gif2\"></body></html>"));
    // Without a value for the background the old one stays. Key 1 is the middle picture, while key
    // 7 lies beyond the last position, 2, and must change nothing.
    EXPECT_EQ(BodyMarkup(markup).withReferences(std::nullopt, {{1, QStringLiteral("a\"b&c")}, {7, QStringLiteral("x")}}),
              expectedHead
                  + QStringLiteral("<body bgcolor=\"#ffeecc\" background=\"C:\\fondo.gif\">\n<p>Año &amp; <b>día</b></p>"
                                   "<img src=\"file:///a.gif\" alt=\"a\"><img src=\"a&quot;b&amp;c\"><img src=\"file:///a.gif\"></body></html>"))
        << "values written escaped; a picture that is not there is left alone";
}

} // namespace
