#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace velmora {

// Fetches pictures of the web that the user chose to put into a message: each within a time and a
// size limit, by http or https only, sending no cookie and no credential, its bytes accepted only
// when they are a picture of a kind mail readers show.
class PictureDownload : public QObject {
    Q_OBJECT
public:
    struct Limits {
        int seconds = 20;
        qint64 bytes = 10 * 1024 * 1024;
    };

    struct Result {
        QUrl url;
        QByteArray bytes;   // the picture; empty when it could not be had
        QString failure;    // why not, in a sentence's ending: "el servidor respondió «404 …»"
    };

    PictureDownload(const QList<QUrl>& urls, const Limits& limits, QObject* parent = nullptr);
    ~PictureDownload() override;

    // Fetches them all at once; finished() once every one has ended.
    void start();

    // In the order given.
    const QList<Result>& results() const { return m_results; }

Q_SIGNALS:
    void finished();

private:
    void fetch(int index);
    void ended(int index, QNetworkReply* reply);
    void conclude(int index, QNetworkReply* reply, const QString& failure);

    Limits m_limits;
    QNetworkAccessManager* m_manager;
    QList<Result> m_results;
    QList<QNetworkReply*> m_replies;
    int m_running = 0;
};

} // namespace velmora
