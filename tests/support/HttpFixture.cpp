/*
 * Runs a web server script over a temporary folder. The constructor makes the files subfolder and
 * starts the script, put() writes into that subfolder, and requests() parses the log kept beside
 * it.
 */
#include "tests/support/HttpFixture.h"

#include "tests/support/ScriptServer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

HttpFixture::HttpFixture()
{
    QDir(folder_.path()).mkdir(QStringLiteral("files"));
    port_ = startScriptServer(server_, {QStringLiteral(VELMORA_HTTP_SERVER_SCRIPT), QStringLiteral("--folder"), folder_.path()});
    if (port_ == 0)
        ADD_FAILURE() << "the web test server did not start";
}

HttpFixture::~HttpFixture()
{
    stopScriptServer(server_);
}

void HttpFixture::put(const QString& name, const QByteArray& contents)
{
    QFile file(QDir(folder_.path()).filePath(QStringLiteral("files/") + name));
    // A failed assertion leaves put() but not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QUrl HttpFixture::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(path));
}

QList<HttpFixture::Request> HttpFixture::requests() const
{
    QList<Request> requests;
    QFile log(QDir(folder_.path()).filePath(QStringLiteral("requests.log")));
    // No log to open counts as no requests.
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    while (!log.atEnd()) {
        const QJsonObject line = QJsonDocument::fromJson(log.readLine()).object();
        requests.append({line.value(QStringLiteral("path")).toString(), line.value(QStringLiteral("headers")).toObject()});
    }
    return requests;
}
