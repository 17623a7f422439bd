// Fetching the web pictures of a message from a real web server on 127.0.0.1.
#include "platform/net/PictureDownload.h"
#include "tests/support/HttpFixture.h"
#include "tests/support/PictureBytes.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using velmora::PictureDownload;

namespace {

// The same bytes are served and expected back, so a picture altered on the way would fail.
const QByteArray kGif = QByteArray::fromHex("4749463839610100010080000000ffffff00000021f90401000000002c00000000010001000002024401003b");

// Runs one download to its end and returns its results. The checks in it are EXPECT because a
// GoogleTest ASSERT can't be used in a function that returns a value.
QList<PictureDownload::Result> fetchAll(const QList<QUrl>& urls, const PictureDownload::Limits& limits)
{
    PictureDownload download(urls, limits);
    // The spy is connected before start, so that a finish signalled during start is counted too.
    QSignalSpy finished(&download, &PictureDownload::finished);
    download.start();
    // wait only sees signals that come after it is called, hence the count first. The 20 extra
    // seconds make this a guard against hanging: with a limit of 2 seconds it gives up after
    // 22,000 ms.
    EXPECT_TRUE(finished.count() == 1 || finished.wait((limits.seconds + 20) * 1000));
    return download.results();
}

TEST(PictureDownload, KeepsPicturesAndNamesWhyTheOthersCouldNotBeHad)
{
    HttpFixture web;
    const QByteArray png = pngBytes();
    web.put(QStringLiteral("sol.gif"), kGif);
    web.put(QStringLiteral("luna.png"), png);
    web.put(QStringLiteral("nota.gif"), "esto no es una imagen");
    // Starts as a real PNG and runs past 2 MB, so only its size can be the reason for refusing it.
    web.put(QStringLiteral("grande.png"), png + QByteArray(2 * 1024 * 1024, 'x'));
    // The address of a picture that is served without trouble; the user and password in it are all
    // that differs.
    QUrl withLogin = web.url(QStringLiteral("sol.gif"));
    withLogin.setUserInfo(QStringLiteral("ana:secreta"));

    struct Case {
        QUrl url;
        QByteArray bytes;
        QString failure;
    };
    // A row expects either bytes or a failure text, with the other left empty. One failed address
    // must not stop those after it.
    const QList<Case> cases = {
        {web.url(QStringLiteral("sol.gif")), kGif, {}},
        {web.url(QStringLiteral("luna.png?tamano=grande")), png, {}},
        {web.url(QStringLiteral("redirect-to/sol.gif")), kGif, {}},
        {web.url(QStringLiteral("falta.gif")), {}, QStringLiteral("el servidor respondió «404 Not Found»")},
        {web.url(QStringLiteral("nota.gif")), {}, QStringLiteral("no es una imagen")},
        {web.url(QStringLiteral("grande.png")), {}, QStringLiteral("ocupa más de 1 MB")},
        {web.url(QStringLiteral("endless")), {}, QStringLiteral("ocupa más de 1 MB")},
        {web.url(QStringLiteral("slow")), {}, QStringLiteral("no llegó en 2 segundos")},
        {web.url(QStringLiteral("redirect-to-file")), {}, QStringLiteral("su servidor la envía a una dirección que no se puede seguir")},
        {web.url(QStringLiteral("needs-login")), {}, QStringLiteral("el servidor respondió «401 Unauthorized»")},
        {withLogin, {}, QStringLiteral("su dirección lleva un usuario o una contraseña")},
        {QUrl(QStringLiteral("ftp://127.0.0.1/sol.gif")), {}, QStringLiteral("su dirección no es de la web (http o https)")},
    };
    QList<QUrl> urls;
    for (const Case& c : cases)
        urls << c.url;

    // Two seconds and 1 MB (1,048,576 bytes), the figures named in the failure texts above.
    const QList<PictureDownload::Result> results = fetchAll(urls, {2, 1024 * 1024});

    // Stops the test here if the sizes differ, since the loop pairs results with cases by index.
    ASSERT_EQ(results.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].url.toString().toStdString());
        EXPECT_EQ(results[i].url, cases[i].url);
        EXPECT_EQ(results[i].bytes, cases[i].bytes);
        EXPECT_EQ(results[i].failure, cases[i].failure);
    }
    // The site never learns who the user is: no cookie it set comes back, no credential goes, and
    // an address naming a user is never asked at all.
    const QList<HttpFixture::Request> requests = web.requests();
    // Without a request on record the loop below would pass without checking anything.
    EXPECT_FALSE(requests.isEmpty());
    for (const HttpFixture::Request& request : requests) {
        SCOPED_TRACE(request.path.toStdString());
        EXPECT_FALSE(request.headers.contains(QStringLiteral("Cookie")));
        EXPECT_FALSE(request.headers.contains(QStringLiteral("Authorization")));
    }
    const qsizetype askedForSun = std::count_if(requests.begin(), requests.end(),
                                                [](const HttpFixture::Request& r) { return r.path == QLatin1String("/sol.gif"); });
    EXPECT_EQ(askedForSun, 2); // directly and after the redirect; not with the login
}

TEST(PictureDownload, NothingToFetchEndsAtOnce)
{
    // With no address there is no reply to wait for, yet finished must still be signalled or
    // fetchAll reports a failure.
    EXPECT_TRUE(fetchAll({}, {}).isEmpty());
}

} // namespace
