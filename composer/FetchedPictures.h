#pragma once

#include "platform/net/PictureDownload.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>

class QTemporaryDir;

namespace velmora {

// The web pictures fetched for one send, kept as files of the user's alone (0600, in a 0700
// folder of the state folder) so that they are embedded the way pictures put in from files are.
// The files go with the object.
class FetchedPictures {
public:
    explicit FetchedPictures(const QList<PictureDownload::Result>& results);
    ~FetchedPictures();

    // Address → file, for each picture that was had and kept.
    const QHash<QUrl, QString>& files() const { return m_files; }
    // What the user is told of those that could not be had; empty when none.
    QString failures() const;

private:
    QString keep(int index, const PictureDownload::Result& result);

    std::unique_ptr<QTemporaryDir> m_folder;
    QHash<QUrl, QString> m_files;
    QStringList m_failures;
};

} // namespace velmora
