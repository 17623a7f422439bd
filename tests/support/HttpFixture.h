#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// A real web server (Python's http.server) on 127.0.0.1 for the life of the object. It serves
// the files put(), and records every request it is sent.
class HttpFixture {
public:
    struct Request {
        QString path;
        QJsonObject headers;
    };

    HttpFixture();
    ~HttpFixture();

    // Serves contents at /name from now on.
    void put(const QString& name, const QByteArray& contents);
    QUrl url(const QString& path) const;
    QList<Request> requests() const;

private:
    QTemporaryDir folder_;
    QProcess server_;
    int port_ = 0;
};
