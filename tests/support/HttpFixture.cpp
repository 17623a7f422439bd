#include "tests/support/HttpFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {
const QString kPython = QStringLiteral("/usr/bin/python3");
constexpr int kStartTimeoutMs = 15000;
} // namespace

HttpFixture::HttpFixture()
{
    QDir(folder_.path()).mkdir(QStringLiteral("files"));
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_.start(kPython, {QStringLiteral(VELMORA_HTTP_SERVER_SCRIPT), QStringLiteral("--folder"), folder_.path()});
    while (port_ == 0 && server_.waitForReadyRead(kStartTimeoutMs)) {
        if (!server_.canReadLine())
            continue;
        const QByteArray line = server_.readLine().trimmed();
        if (line.startsWith("PORT "))
            port_ = line.mid(5).toInt();
    }
    if (port_ == 0)
        ADD_FAILURE() << "the web test server did not start";
}

HttpFixture::~HttpFixture()
{
    server_.closeWriteChannel(); // the server stops at the end of its input
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

void HttpFixture::put(const QString& name, const QByteArray& contents)
{
    QFile file(QDir(folder_.path()).filePath(QStringLiteral("files/") + name));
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
    if (!log.open(QIODevice::ReadOnly))
        return requests;
    while (!log.atEnd()) {
        const QJsonObject line = QJsonDocument::fromJson(log.readLine()).object();
        requests.append({line.value(QStringLiteral("path")).toString(), line.value(QStringLiteral("headers")).toObject()});
    }
    return requests;
}
