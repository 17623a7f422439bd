// Which pictures of a body live on the web, and the body pointing at local copies of some.
#include "platform/mail/WebPictures.h"

#include <gtest/gtest.h>

using namespace velmora::mail;

namespace {

// Each row gives a background address and a list of picture addresses, then the web addresses
// expected from them, in order. The background leads, and a picture with the same address adds
// nothing.
TEST(WebPictures, AreThePicturesAndBackgroundByHttpOrHttpsEachOnce)
{
    struct Case {
        const char* what;
        BodyReferences references;
        QStringList expected;
    };
    const Case cases[] = {
        {"none", {QString(), {QStringLiteral("file:///a.gif"), QString()}}, {}},
        {"the background first, then in order",
         {QStringLiteral("https://ejemplo.es/fondo.png"),
          {QStringLiteral("http://ejemplo.es/b.gif"), QStringLiteral("http://ejemplo.es/a.gif")}},
         {QStringLiteral("https://ejemplo.es/fondo.png"), QStringLiteral("http://ejemplo.es/b.gif"),
          QStringLiteral("http://ejemplo.es/a.gif")}},
        {"each address once", {QStringLiteral("http://e.es/a.gif"), {QStringLiteral("http://e.es/a.gif")}},
         {QStringLiteral("http://e.es/a.gif")}},
        {"the scheme in any case, blanks around", {QString(), {QStringLiteral(" HTTPS://e.es/a.gif ")}},
         {QStringLiteral("https://e.es/a.gif")}},
        {"other schemes and local paths are not the web",
         {QStringLiteral("C:\\fondo.gif"),
          {QStringLiteral("ftp://e.es/a.gif"), QStringLiteral("data:image/gif;base64,R0lG"), QStringLiteral("cid:x"),
           QStringLiteral("res://velmora/a.gif"), QStringLiteral("a.gif")}},
         {}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const QUrl& url : webPictures(c.references))
            got << url.toString();
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(WebPictures, LocalCopiesReplaceOnlyTheAddressesTheyWereFetchedFrom)
{
    // falta.gif has no copy and must keep its web address. The last picture spells the scheme in
    // capitals, yet QUrl lowers it, so it finds the same copy as the first.
    const QString markup = QStringLiteral(
        "<html><head></head><body background=\"http://e.es/fondo.png\"><p>Hola</p>"
        "<img src=\"http://e.es/a.gif\"><img src=\"http://e.es/falta.gif\"><img src=\"HTTP://e.es/a.gif\"></body></html>");
    // The blank in "a b.gif" shows the two ways a copy is written.
    const QHash<QUrl, QString> copies = {
        {QUrl(QStringLiteral("http://e.es/fondo.png")), QStringLiteral("/estado/0/fondo.png")},
        {QUrl(QStringLiteral("http://e.es/a.gif")), QStringLiteral("/estado/1/a b.gif")},
    };
    // The background takes the bare path, while pictures take a file URL, where the blank becomes
    // %20. The rest of the markup must come back unchanged.
    EXPECT_EQ(withLocalCopies(markup, copies),
              QStringLiteral("<html><head></head><body background=\"/estado/0/fondo.png\"><p>Hola</p>"
                             "<img src=\"file:///estado/1/a%20b.gif\"><img src=\"http://e.es/falta.gif\">"
                             "<img src=\"file:///estado/1/a%20b.gif\"></body></html>"));
}

} // namespace
